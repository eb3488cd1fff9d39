#include <ostream>

#include "analysis/periodogram_summary.h"
#include "base/errors.h"
#include "base/text_file.h"
#include "cli/arguments.h"
#include "cli/subcommands.h"

namespace zet::cli {

const char* const SummaryMergeHelp =
    "Usage: zet-batch summary-merge OUT SHARD...\n"
    "Joins the summaries that `zet-batch periodogram FILE... --shard K/N --summary SHARD` wrote\n"
    "into OUT, one line per file in the order of the whole file list (by the index each line\n"
    "starts with), under the header they share. A line that is not a summary line, a file that\n"
    "is in two summaries, or summaries of different methods are refused and OUT is not\n"
    "written.\n";

int RunSummaryMerge(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> operands = Arguments(std::move(args)).Operands();
  if (operands.size() < 2) throw UsageError("the output file and at least one summary are needed");
  std::vector<std::string> lines;
  for (std::size_t i = 1; i < operands.size(); ++i) {
    base::LineReader reader(operands[i]);
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
  }
  std::string error;
  const auto merged = analysis::MergeSummaryLines(lines, error);
  const auto header = merged ? analysis::MergedSummaryHeader(lines, error) : std::nullopt;
  if (!header) {
    err << "zet-batch summary-merge: " << error << "\n";
    return 1;
  }
  base::ReplacingFile file(operands[0]);
  file.WriteLine(*header);
  for (const std::string& line : *merged) file.WriteLine(line);
  file.Commit();
  out << operands[0] << "\n" << merged->size() << " files\n";
  return 0;
}

}  // namespace zet::cli
