#include <ostream>

#include "cli/arguments.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/many_files.h"

namespace zet::cli {

const char* const SummaryMergeHelp =
    "Usage: zet-batch summary-merge OUT SHARD...\n"
    "Joins the period-search summaries of a survey split into shards, as\n"
    "`zet-batch periodogram FILE... --shard K/N --summary SHARD` wrote them,\n"
    "into OUT, one line per file in the order of the whole file list (by the index each line\n"
    "starts with), under the header they share. The summaries must be the shards 1..N of one\n"
    "list, each once: shards of different lists, a shard given twice or missing, a line that is\n"
    "not a summary line of its shard, a file under two indexes, or summaries of different\n"
    "methods are refused, naming which, and OUT is not written.\n";

int RunSummaryMerge(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> operands = Arguments(std::move(args)).Operands();
  if (operands.size() < 2) throw UsageError("the output file and at least one summary are needed");
  const session::Outcome outcome = session::MergeSummaries(
      operands[0], std::vector<std::string>(operands.begin() + 1, operands.end()));
  if (outcome.Refused()) return Present(outcome, "summary-merge", out, err);
  // The file first, then how many it holds.
  ListFiles(outcome.FilesWritten, out);
  for (const std::string& message : outcome.Messages) out << message << "\n";
  return 0;
}

}  // namespace zet::cli
