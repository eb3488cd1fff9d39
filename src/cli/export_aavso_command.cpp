// "Save AAVSO Report As" from a shell: the operation of session/aavso, as the window runs it.
#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/output_name.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/aavso.h"
#include "session/files.h"
#include "table/time_scale.h"

namespace zet::cli {

const std::string ExportAavsoHelpText =
    std::string(
        "Usage: zet-batch export-aavso FILE... --observer CODE --star NAME --filter F\n"
        "                              [--comparison NAME MAG] [--check NAME MAG] [--chart ID]\n"
        "                              [--transformed] [--channel C] [--time-scale S] -o OUT\n"
        "Writes the magnitudes of channel C (default 1) for submission to the AAVSO, in its\n"
        "Extended Format: one line per present point, its uncertainty from the error channel\n"
        "(value and error pairs) or \"na\", the air mass \"na\". The times must be JD or HJD on\n"
        "UTC: --time-scale says what they are (\"JD_UTC\", \"MJD\", \"HJD - 2400000\", ...) where\n"
        "the files do not.\n") +
    ImportOptionsHelp;
const char* const ExportAavsoHelp = ExportAavsoHelpText.c_str();

int RunExportAavso(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  formats::AavsoFieldTexts texts;
  texts.Transformed = arguments.TakeFlag("--transformed");
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const std::optional<std::string> observer = arguments.TakeValue("--observer");
  const std::optional<std::string> star = arguments.TakeValue("--star");
  const std::optional<std::string> filter = arguments.TakeValue("--filter");
  const std::optional<std::string> chart = arguments.TakeValue("--chart");
  const std::vector<std::string> comparison = arguments.TakeValues("--comparison", 2);
  const std::vector<std::string> check = arguments.TakeValues("--check", 2);
  const std::optional<std::string> channelText = arguments.TakeValue("--channel");
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.empty()) throw UsageError("no data file given");
  if (!output || output->empty()) throw UsageError("no output file given (-o OUT)");
  texts.Observer = observer.value_or("");
  texts.Star = star.value_or("");
  texts.Filter = filter.value_or("");
  texts.Chart = chart.value_or("");
  if (!comparison.empty()) {
    texts.ComparisonName = comparison[0];
    texts.ComparisonMagnitude = comparison[1];
  }
  if (!check.empty()) {
    texts.CheckName = check[0];
    texts.CheckMagnitude = check[1];
  }

  BatchWorkspace work;
  UseImport(work, import, files);
  if (const int status =
          Present(session::Open(work, files, session::LoadKind::Fresh), "export-aavso", out, err))
    return status;
  const int channel =
      channelText
          ? IntegerArgument("--channel", *channelText,
                            {1, work.Table.ChannelCount,
                             "--channel: there is no channel " + *channelText +
                                 "; the files give " + std::to_string(work.Table.ChannelCount)})
          : 1;
  auto request = session::AavsoRequestOf(texts, OutputName(*output, ".txt"), channel);
  if (const std::string* refusal = std::get_if<std::string>(&request)) throw UsageError(*refusal);
  return Present(session::ExportAavso(work, std::get<session::AavsoRequest>(request)),
                 "export-aavso", out, err);
}

}  // namespace zet::cli
