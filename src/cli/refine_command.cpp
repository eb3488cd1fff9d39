#include <ostream>

#include "analysis/fit_settings.h"
#include "analysis/period_correction.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "table/document.h"

namespace zet::cli {

const char* const RefineHelp =
    "Usage: zet-batch refine FILE --period P [--period P2 [--period P3]] [--degree S]\n"
    "                 [--harmonics M]... [--use-sigma] [--threads N]\n"
    "Loads FILE as \"&Open\" does and refines the periods of channel 1 as the fit's boxes\n"
    "\"Period N corrections\" do: a trend of degree S plus M harmonics of each period is fitted,\n"
    "linearised in the frequencies, and the corrections are applied until |dw/w| <= 1e-9 (at most\n"
    "100 passes). --harmonics once applies to every period, or give it once per --period\n"
    "(default 1). S not given keeps the value of \"zet.ini\" beside FILE.\n"
    "  --use-sigma  the even channels are the errors of the odd ones; weights 1/sigma^2\n"
    "  --threads N  threads for the sort by time, 1 to 1024 (default: every core)\n"
    "Prints each refined period with its error and writes \"periods_corrections.info\" in the\n"
    "current directory; a period that could not be refined is named on stderr (exit code 1\n"
    "when none was refined).\n";

int RunRefineCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const std::vector<std::string> periods = arguments.TakeRepeated("--period");
  const std::optional<std::string> degree = arguments.TakeValue("--degree");
  const std::vector<std::string> harmonics = arguments.TakeRepeated("--harmonics");
  const bool useSigma = arguments.TakeFlag("--use-sigma");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");
  if (periods.empty() || periods.size() > 3) throw UsageError("one to three --period are needed");
  if (harmonics.size() > 1 && harmonics.size() != periods.size())
    throw UsageError("give --harmonics once, or once for every --period");

  analysis::FitSettings settings;
  if (degree) {
    settings.PolynomialDegree = IntegerArgument("--degree", *degree);
    if (settings.PolynomialDegree < 0) throw UsageError("--degree: at least 0");
  }
  for (int p = 0; p < 3; ++p) {
    const bool given = p < static_cast<int>(periods.size());
    settings.Period[p] = given ? NumberArgument("--period", periods[p]) : 1;
    if (!(settings.Period[p] > 0)) throw UsageError("--period: a period must be positive");
    settings.AngularFrequency[p] = analysis::TwoPi / settings.Period[p];
    settings.TrigDegree[p] = 0;
    if (given) {
      const std::string& m = harmonics.empty() ? "1" : harmonics[harmonics.size() == 1 ? 0 : p];
      settings.TrigDegree[p] = IntegerArgument("--harmonics", m);
      if (settings.TrigDegree[p] < 1) throw UsageError("--harmonics: at least 1");
    }
    settings.PeriodCorrection[p] = given;
  }
  if (analysis::ParameterCount(settings) > analysis::MaxParameters)
    throw UsageError("Decrease the number of parameters from " +
                     std::to_string(analysis::ParameterCount(settings)) +
                     " to <=" + std::to_string(analysis::MaxParameters));
  settings.UseSigma = useSigma;

  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings session;
  table::OpenDocument(table, document, session, files, true, threads);
  if (useSigma) table::ExtractErrorChannels(table);
  // Without --degree the trend of the document's "zet.ini" stands, as the dialog would show it.
  if (!degree && base::FileCanBeRead(document.SessionSettingsFile))
    settings.PolynomialDegree = session.Fit.PolynomialDegree;

  analysis::NormalSystem system;
  const analysis::PeriodCorrectionResult result =
      analysis::CorrectPeriods(table, settings, system, "periods_corrections.info");
  int refined = 0;
  for (int p = 0; p < 3; ++p) {
    const analysis::PeriodRefinement& period = result.Periods[p];
    if (!period.Refined) continue;
    ++refined;
    out << "period " << p + 1 << " = "
        << base::GeneralText(analysis::TwoPi / period.AngularFrequency) << " +- "
        << base::GeneralText(period.PeriodError) << "\n";
    std::string text = analysis::RefinementText(result, p);
    for (char& ch : text)
      if (ch == '\r') ch = ' ';
    out << "  " << text << "\n";
  }
  out << "passes: " << result.Passes << "\n";
  if (!result.Message.empty()) err << result.Message << "\n";
  return refined > 0 ? 0 : 1;
}

}  // namespace zet::cli
