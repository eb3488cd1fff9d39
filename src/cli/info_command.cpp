#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "session/files.h"

namespace zet::cli {

const std::string InfoHelpText =
    std::string(
        "Usage: zet-batch info FILE... [-o OUT.ecsv|OUT.csv [--format ecsv|csv|fits]] [--threads N]\n"
        "Says what the files hold: the row and channel counts, the time range, each channel's\n"
        "caption with its counts of present and absent cells, what the load left out, and the time\n"
        "scale where the files say it. The files are loaded as the window's \"&Open\" does: several\n"
        "files joined by time, their \".log\" flag files, \"zet.ini\" beside the first.\n"
        "  -o OUT       also write the table as loaded, for other programs (no default)\n"
        "  --threads N  threads for the sort by time, 1 to 1024 (default: every core)\n") +
    ImportOptionsHelp;
const char* const InfoHelp = InfoHelpText.c_str();

int RunInfo(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const base::Parallelism threads = TakeThreads(arguments);
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const std::optional<formats::TableFormat> format = TakeTableFormat(arguments);
  std::vector<std::string> files = arguments.Operands();
  if (files.empty()) throw UsageError("no data file given");
  if (format && !output) throw UsageError("--format: no output file given (-o OUT)");
  if (output && format.value_or(formats::TableFormatOfName(*output)) == formats::TableFormat::Dat)
    throw UsageError("-o: info writes ECSV, CSV or FITS; `save` writes data files");

  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  session::Outcome outcome = session::Info(work, files);
  if (output) {
    session::Outcome written = session::WriteTable(work.Table, work.Settings, work.Document,
                                                   TableOutput(*output, format), work.Threads);
    for (std::string& message : written.Messages) outcome.Messages.push_back(std::move(message));
    outcome.FilesWritten = std::move(written.FilesWritten);
  }
  return Present(outcome, "info", out, err);
}

}  // namespace zet::cli
