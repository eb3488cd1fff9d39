#include "cli/import_options.h"

#include "formats/import.h"
#include "table/time_scale.h"

namespace zet::cli {

formats::ImportRequest TakeImportOptions(Arguments& arguments) {
  formats::ImportRequest request;
  if (auto time = arguments.TakeValue("--time")) request.TimeColumn = *time;
  if (auto columns = arguments.TakeValue("--columns")) {
    std::string rest = *columns;
    for (std::size_t comma; (comma = rest.find(',')) != std::string::npos;) {
      request.Columns.push_back(rest.substr(0, comma));
      rest.erase(0, comma + 1);
    }
    request.Columns.push_back(rest);
    for (const std::string& column : request.Columns)
      if (column.empty()) throw UsageError("--columns: an empty column name");
  }
  if (auto band = arguments.TakeValue("--band")) request.BandColumn = *band;
  if (auto object = arguments.TakeValue("--object")) request.ObjectColumn = *object;
  if (auto flux = arguments.TakeValue("--flux")) {
    if (*flux == "pdcsap")
      request.Flux = formats::FluxColumn::Pdcsap;
    else if (*flux == "sap")
      request.Flux = formats::FluxColumn::Sap;
    else
      throw UsageError("--flux: pdcsap or sap");
  }
  if (auto mask = arguments.TakeValue("--quality-mask"))
    request.QualityMask =
        static_cast<std::uint32_t>(IntegerArgument("--quality-mask", *mask, {0, MaxInteger, ""}));
  request.Errors = arguments.TakeFlag("--errors");
  request.Delimited = arguments.TakeFlag("--delimited");
  if (auto scale = arguments.TakeValue("--time-scale")) {
    request.Scale = table::ParseTimeScale(*scale);
    if (!request.Scale)
      throw UsageError(
          "--time-scale: JD, HJD or BJD with _UTC, _TT or _TDB and \"-OFFSET\", "
          "or MJD, RJD, BTJD, BKJD");
  }
  return request;
}

void UseImport(session::Workspace& work, const formats::ImportRequest& request,
               const std::vector<std::string>& files) {
  if (!request.Delimited)
    for (const std::string& file : files)
      if (formats::LooksDelimitedDat(file))
        throw UsageError(file +
                         ": a table of names and fields separated by commas or semicolons; "
                         "--delimited reads it as one");
  work.Document.ChannelReader = formats::ChannelReaderFor(request);
}

}  // namespace zet::cli
