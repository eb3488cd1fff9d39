#include "session/import_choices.h"

#include "formats/import.h"

namespace zet::session {

Outcome ChooseImport(Workspace& work, const formats::ImportRequest& request) {
  work.Import = request;
  work.Document.ChannelReader = formats::ChannelReaderFor(request);
  work.Document.RowReader = formats::RowReaderFor(request);
  return {};
}

std::variant<table::TimeScale, std::string> TimeScaleOfField(const std::string& text) {
  if (const std::optional<table::TimeScale> scale = table::ParseTimeScale(text)) return *scale;
  return std::string(
      "a time scale is JD, HJD or BJD with _UTC, _TT or _TDB and \" - OFFSET\", or MJD, RJD, "
      "BTJD, BKJD, or unknown");
}

Outcome SetTimeScale(Workspace& work, const table::TimeScale& scale) {
  work.Table.Times = scale;
  Outcome outcome;
  outcome.Add(View);
  return outcome;
}

}  // namespace zet::session
