#include <ostream>

#include "cli/arguments.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/files.h"

namespace zet::cli {

const char* const InfoHelp =
    "Usage: zet-batch info FILE... [--threads N]\n"
    "Loads the files as \"&Open\" does (several files joined by time, their \".log\" flag files,\n"
    "\"zet.ini\" beside the first) and prints the row and channel counts, the time range, each\n"
    "channel's caption with its counts of present and absent cells, and what the load left out.\n"
    "  --threads N  threads for the sort by time, 1 to 1024 (default: every core)\n";

int RunInfo(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const base::Parallelism threads = TakeThreads(arguments);
  const formats::ImportRequest import = TakeImportOptions(arguments);
  std::vector<std::string> files = arguments.Operands();
  if (files.empty()) throw UsageError("no data file given");

  session::Workspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  return Present(session::Info(work, files), "info", out, err);
}

}  // namespace zet::cli
