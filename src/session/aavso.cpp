#include "session/aavso.h"

#include "base/replacing_file.h"
#include "table/data_file_writer.h"

namespace zet::session {

std::variant<AavsoRequest, std::string> AavsoRequestOf(const formats::AavsoFieldTexts& texts,
                                                       const std::string& file, int channel) {
  auto fields = formats::ParseAavsoFields(texts);
  if (auto* refusal = std::get_if<std::string>(&fields)) return *refusal;
  if (file.empty()) return std::string("no output file given");
  return AavsoRequest{file, channel, std::get<formats::AavsoFields>(std::move(fields))};
}

Outcome ExportAavso(const Workspace& work, const AavsoRequest& request) {
  formats::AavsoSources sources;
  if (work.AirMass.Computed()) {
    sources.AirMass = &work.AirMass.Value;
    sources.AirMassPresent = &work.AirMass.Present;
  }
  const int c = request.Channel;
  if (work.Comparison.ComparisonCount > 0 && c >= 1 && c <= base::MaxChannels)
    sources.ComparisonSigma = static_cast<double>(work.Comparison.ChannelSigma[c]);
  const formats::AavsoReport report =
      formats::AavsoText(work.Table, request.Channel, request.Fields, sources);
  if (!report.Refusal.empty()) return Outcome::Refuse(report.Refusal);
  table::RefuseLoadedFile(request.File, work.Document.LoadedFiles);
  base::ReplacingFile file(request.File);
  file.Write(report.Text);
  file.Commit();
  Outcome outcome;
  outcome.FilesWritten.push_back(request.File);
  return outcome;
}

}  // namespace zet::session
