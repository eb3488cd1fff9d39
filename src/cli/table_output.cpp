#include "cli/table_output.h"

#include "cli/output_name.h"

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
  // The data file's writer applies the rule itself: only the exact name given may replace the
  // loaded file, never one it derived.
  const char* extension = "";
  switch (format.value_or(formats::TableFormat::Dat)) {
    case formats::TableFormat::Dat:
      break;
    case formats::TableFormat::Ecsv:
      extension = ".ecsv";
      break;
    case formats::TableFormat::Csv:
      extension = ".csv";
      break;
    case formats::TableFormat::Fits:
      extension = ".fits";
      break;
  }
  session::SaveRequest request(*extension == '\0' ? file : OutputName(file, extension));
  request.Format = format;
  request.NameAsGiven = true;
  return request;
}

}  // namespace zet::cli
