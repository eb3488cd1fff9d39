// The save commands of the File menu from a shell: the window's save operations.
#include <ostream>
#include <string>
#include <tuple>

#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "session/files.h"

namespace zet::cli {

const std::string SaveHelpText =
    std::string(
        "Usage: zet-batch save FILE... -o OUT [--visible T1 T2] [--channel C] [--token r|99.9999]\n"
        "                      [--threads N]\n"
        "       zet-batch save FILE... --separate [--threads N]\n"
        "Writes the table the files make (several files joined by time, their \".log\" flag files,\n"
        "\"zet.ini\" beside the first, as the window's \"&Open\" loads them), whole or in part, as\n"
        "the window's save commands do:\n"
        "  (no option)      \"&Save Data As\": every row to OUT (\".dat\" added when the name has\n"
        "                   no extension), with OUT.log (presence flags) and OUT.lov (flags and\n"
        "                   edit marks)\n"
        "  --visible T1 T2  \"Save &Visible Data As\": only the rows whose time lies in [T1, T2]\n"
        "  --channel C      \"Save current channel \": channel C alone (the .log and .lov stay empty)\n"
        "  --separate       \"Save in separate files\": one file per channel beside its source file\n"
        "  --token T        absent cells written as \"r\" or \"99.9999\" (default: the token of\n"
        "                   \"zet.ini\", else \"r\")\n"
        "  --threads N      threads for the sort and the write, 1 to 1024 (default: every core)\n"
        "Rows with equal times are merged first; a row without any present value is not written.\n"
        "A file the command loaded is replaced only when it is OUT exactly: never by a name with\n"
        "\".dat\" added, by a companion, or by a separate file.\n"
        "Prints the names of the files written.\n"
        "--format ecsv|csv|fits (or OUT ending in .ecsv or .csv): the table for other programs,\n"
        "every digit kept (see the README, \"Writing\").\n") +
    ImportOptionsHelp;
const char* const SaveHelp = SaveHelpText.c_str();

int RunSave(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const bool separate = arguments.TakeFlag("--separate");
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const std::optional<formats::TableFormat> format = TakeTableFormat(arguments);
  const std::vector<std::string> visible = arguments.TakeValues("--visible", 2);
  const std::optional<std::string> channelText = arguments.TakeValue("--channel");
  const std::optional<std::string> token = arguments.TakeValue("--token");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();

  if (files.empty()) throw UsageError("no data file given");
  if (separate && (output || !visible.empty() || channelText || token || format))
    throw UsageError("--separate writes where the captions say and takes no other option");
  if (!separate && !output) throw UsageError("no output file given (-o OUT)");
  if (output && output->empty()) throw UsageError("-o: the output name is empty");
  if (token && *token != "r" && *token != "99.9999")
    throw UsageError("--token: \"" + *token + "\" is neither \"r\" nor \"99.9999\"");
  long double timeStart = 0, timeEnd = 0;
  if (!visible.empty()) {
    timeStart = NumberArgument("--visible", visible[0]);
    timeEnd = NumberArgument("--visible", visible[1]);
  }

  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  if (const int status =
          Present(session::Open(work, files, session::LoadKind::Fresh), "save", out, err))
    return status;
  if (separate) return Present(session::SaveSeparateFiles(work), "save", out, err);

  session::SaveRequest request = TableOutput(*output, format);
  request.LastRow = work.Table.RowCount;
  if (token) request.Token = *token;
  if (channelText) {
    request.CurrentChannelOnly = true;
    request.Channel =
        IntegerArgument("--channel", *channelText,
                        {1, work.Table.ChannelCount,
                         "--channel: there is no channel " + *channelText + "; the files give " +
                             std::to_string(work.Table.ChannelCount)});
  }
  if (!visible.empty())
    std::tie(request.FirstRow, request.LastRow) =
        session::RowsWithin(work.Table, timeStart, timeEnd);
  return Present(session::SaveTable(work, request), "save", out, err);
}

}  // namespace zet::cli
