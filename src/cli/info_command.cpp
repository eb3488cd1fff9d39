#include <ostream>

#include "base/number_text.h"
#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "table/document.h"

namespace zet::cli {

const char* const InfoHelp =
    "Usage: zet-batch info FILE... [--threads N]\n"
    "Loads the files as \"&Open\" does (several files joined by time, their \".log\" flag files,\n"
    "\"zet.ini\" beside the first) and prints the row and channel counts, the time range, each\n"
    "channel's caption with its counts of present and absent cells, and what the load left out.\n"
    "  --threads N  threads for the sort by time, 1 to 1024 (default: every core)\n";

int RunInfo(std::vector<std::string> args, std::ostream& out, std::ostream&) {
  Arguments arguments(std::move(args));
  const base::Parallelism threads = TakeThreads(arguments);
  std::vector<std::string> files = arguments.Operands();
  if (files.empty()) throw UsageError("no data file given");

  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings settings;
  table::LoadResult result = table::OpenDocument(table, document, settings, files, true, threads);

  out << "files:";
  for (const std::string& file : files) out << " " << file;
  out << "\nrows: " << table.RowCount << "\nchannels: " << table.ChannelCount << "\n";
  if (table.RowCount > 0)
    out << "time: " << base::GeneralText(result.FirstTime) << " .. "
        << base::GeneralText(result.LastTime) << "\n";
  for (int c = 1; c <= table.ChannelCount; ++c) {
    long long present = 0;
    const auto& flags = table.Channels[c].PointFlag;
    for (int r = 1; r <= table.RowCount; ++r) present += flags[r] != 0;
    out << "channel " << c << ": " << table.Caption(c) << "  present " << present << "  absent "
        << table.RowCount - present << (table.ChannelMark[c] ? "  marked" : "") << "\n";
  }
  out << "left out: " << (result.Report.Empty() ? "nothing" : "") << "\n";
  if (!result.Report.Empty()) out << result.Report.Text() << "\n";
  return 0;
}

}  // namespace zet::cli
