#include "cli/table_output.h"

namespace zet::cli {

std::optional<formats::TableFormat> TakeTableFormat(Arguments& arguments) {
  const std::optional<std::string> text = arguments.TakeValue("--format");
  if (!text) return std::nullopt;
  const auto format = formats::ParseTableFormat(*text);
  if (!format) throw UsageError("--format: \"" + *text + "\" is none of ecsv, csv, fits, dat");
  return format;
}

session::SaveRequest TableOutput(const std::string& file,
                                 const std::optional<formats::TableFormat>& format) {
  session::SaveRequest request(file);
  request.Format = format;
  return request;
}

}  // namespace zet::cli
