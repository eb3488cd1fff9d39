#include <ostream>

#include "cli/arguments.h"
#include "cli/import_options.h"
#include "cli/subcommands.h"
#include "session/refine.h"
#include "table/document.h"

namespace zet::cli {

const char* const RefineHelp =
    "Usage: zet-batch refine FILE --period P [--period P2 [--period P3]] [--degree S]\n"
    "                 [--harmonics M]... [--use-sigma] [--bootstrap N | --monte-carlo N]\n"
    "                 [--seed S] [--threads N]\n"
    "Loads FILE as \"&Open\" does and refines the periods of channel 1 as the fit's boxes\n"
    "\"Period N corrections\" do: a trend of degree S plus M harmonics of each period is fitted,\n"
    "linearised in the frequencies, and the corrections are applied until |dw/w| <= 1e-9 (at most\n"
    "100 passes). --harmonics once applies to every period, or give it once per --period\n"
    "(default 1). S not given keeps the value of \"zet.ini\" beside FILE.\n"
    "  --use-sigma      the even channels are the errors of the odd ones; weights 1/sigma^2\n"
    "  --bootstrap N    errors from N refinements of the points drawn with replacement\n"
    "                   (default 0: the formal errors only)\n"
    "  --monte-carlo N  errors from N refinements of the fit plus Gaussian noise of the\n"
    "                   residual scatter (default 0)\n"
    "  --seed S         the seed of the refits (default 1): the same seed, the same errors\n"
    "  --threads N      threads for the sort by time and the refits, 1 to 1024 (default: every\n"
    "                   core)\n"
    "Prints each refined period with its error and writes \"periods_corrections.info\" in the\n"
    "current directory; with refits, both also give each period's error from the refits beside\n"
    "the formal one with their ratio, and the same for the fit's coefficients c1..cn. A period\n"
    "that could not be refined is named on stderr (exit code 1 when none was refined).\n"
    "Example: zet-batch refine examples/night.dat --period 0.071 --bootstrap 200\n";

int RunRefineCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::vector<std::string> periods = arguments.TakeRepeated("--period");
  const std::optional<std::string> degree = arguments.TakeValue("--degree");
  const std::vector<std::string> harmonics = arguments.TakeRepeated("--harmonics");
  const bool useSigma = arguments.TakeFlag("--use-sigma");
  analysis::PeriodResamplingFields resampling;
  const auto take = [&](const char* flag, std::string& field) {
    if (std::optional<std::string> value = arguments.TakeValue(flag)) field = *value;
  };
  take("--bootstrap", resampling.Bootstrap);
  take("--monte-carlo", resampling.MonteCarlo);
  take("--seed", resampling.Seed);
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");
  auto request = session::RefineRequestOf(periods, harmonics, degree);
  if (const auto* refusal = std::get_if<std::string>(&request)) throw UsageError(*refusal);
  std::get<session::RefineRequest>(request).UseSigma = useSigma;
  if (std::string refusal = analysis::ParsePeriodResamplingFields(
          resampling, std::get<session::RefineRequest>(request).Resampling);
      !refusal.empty())
    throw UsageError(refusal);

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
