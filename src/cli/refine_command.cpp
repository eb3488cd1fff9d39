#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/import_options.h"
#include "cli/subcommands.h"
#include "session/refine.h"
#include "table/document.h"

namespace zet::cli {

const std::string RefineHelpText =
    std::string(
        "Usage: zet-batch refine FILE --period P [--period P2 [--period P3]] [--degree S]\n"
        "                 [--harmonics M]... [--use-sigma] [--threads N]\n"
        "Loads FILE as \"&Open\" does and refines the periods of channel 1 as the fit's boxes\n"
        "\"Period N corrections\" do: a trend of degree S plus M harmonics of each period is "
        "fitted,\n"
        "linearised in the frequencies, and the corrections are applied until |dw/w| <= 1e-9 (at "
        "most\n"
        "100 passes). --harmonics once applies to every period, or give it once per --period\n"
        "(default 1). S not given keeps the value of \"zet.ini\" beside FILE.\n"
        "  --use-sigma  the even channels are the errors of the odd ones; weights 1/sigma^2\n"
        "  --threads N  threads for the sort by time, 1 to 1024 (default: every core)\n"
        "Prints each refined period with its error and writes \"periods_corrections.info\" in the\n"
        "current directory; a period that could not be refined is named on stderr (exit code 1\n"
        "when none was refined).\n") +
    ImportOptionsHelp;
const char* const RefineHelp = RefineHelpText.c_str();

int RunRefineCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::vector<std::string> periods = arguments.TakeRepeated("--period");
  const std::optional<std::string> degree = arguments.TakeValue("--degree");
  const std::vector<std::string> harmonics = arguments.TakeRepeated("--harmonics");
  const bool useSigma = arguments.TakeFlag("--use-sigma");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");
  auto request = session::RefineRequestOf(periods, harmonics, degree);
  if (const auto* refusal = std::get_if<std::string>(&request)) throw UsageError(*refusal);
  std::get<session::RefineRequest>(request).UseSigma = useSigma;

  session::Workspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  table::OpenDocument(work.Table, work.Document, work.Settings, files, true, work.Threads);
  const session::PeriodCorrection refined =
      session::RefinePeriods(work, std::get<session::RefineRequest>(request));
  for (const std::string& message : refined.Outcome.Messages) out << message << "\n";
  for (const std::string& note : refined.Outcome.Notes) err << note << "\n";
  return refined.Refined > 0 ? 0 : 1;
}

}  // namespace zet::cli
