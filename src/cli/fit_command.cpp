#include <array>
#include <ostream>
#include <variant>

#include "analysis/fit_report.h"
#include "analysis/fit_settings.h"
#include "analysis/polynomial_fit.h"
#include "base/text_file.h"
#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "table/document.h"

namespace zet::cli {

const char* const FitHelp =
    "Usage: zet-batch fit FILE [--degree S] [--period P --harmonics M]... [--symmetric]\n"
    "                 [--no-mean-time] [--round-mean-time] [--use-sigma] [--all-channels]\n"
    "                 [--approximation OUT]\n"
    "Loads FILE as \"&Open\" does and fits it as \"Polynomial\" would: an algebraic trend of\n"
    "degree S plus trigonometric polynomials of up to three periods P with M harmonics each\n"
    "(a --period without --harmonics has 1). Options not given keep the values of \"zet.ini\"\n"
    "beside FILE; periods given replace periods 1.. and the periods after them get no harmonics.\n"
    "  --symmetric        only cosine terms (\"use symmetric trigonometric polynomial\")\n"
    "  --no-mean-time     the time origin is 0 (\"Auto mean time subtraction\" off)\n"
    "  --round-mean-time  the mean time rounded to an integer\n"
    "  --use-sigma        the even channels are the errors of the odd ones (\"even channel is\n"
    "                     error\"); points are weighted by 1/sigma^2\n"
    "  --all-channels     fit every channel, not channel 1 only\n"
    "  --approximation OUT  also write the \"save approximation\" table to OUT\n"
    "Writes \"koef.info\" in the current directory and prints it; the channels that could not be\n"
    "fitted are named on stderr (exit code 1 when none could).\n";

int RunFitCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const std::optional<std::string> degree = arguments.TakeValue("--degree");
  const std::vector<std::string> periods = arguments.TakeRepeated("--period");
  const std::vector<std::string> harmonics = arguments.TakeRepeated("--harmonics");
  const bool symmetric = arguments.TakeFlag("--symmetric");
  const bool noMeanTime = arguments.TakeFlag("--no-mean-time");
  const bool roundMeanTime = arguments.TakeFlag("--round-mean-time");
  const bool useSigma = arguments.TakeFlag("--use-sigma");
  const bool allChannels = arguments.TakeFlag("--all-channels");
  const std::optional<std::string> approximation = arguments.TakeValue("--approximation");
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");
  if (periods.size() > 3) throw UsageError("at most three periods");
  if (!harmonics.empty() && harmonics.size() != periods.size())
    throw UsageError("give --harmonics once for every --period, or not at all");

  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings session;
  table::OpenDocument(table, document, session, files, true);
  if (useSigma) table::ExtractErrorChannels(table);

  // Without a "zet.ini" the dialog's defaults stand. The numbers are read as numbers; the
  // dialog's field normalisation is for what is typed into the dialog.
  analysis::FitSettings settings;
  if (base::FileCanBeRead(document.SessionSettingsFile))
    for (const std::string& note : analysis::LoadFitSettings(session, settings))
      err << note << "\n";
  const int degreeValue = degree ? IntegerArgument("--degree", *degree) : settings.PolynomialDegree;
  if (periods.empty()) {
    const std::string refusal = analysis::ModelRefusal(degreeValue, settings.TrigDegree);
    if (!refusal.empty()) throw UsageError(refusal);
    settings.PolynomialDegree = degreeValue;
  } else {
    std::array<base::Real, 3> periodValues{1, 1, 1};
    std::array<int, 3> harmonicValues{0, 0, 0};
    for (std::size_t p = 0; p < periods.size(); ++p) {
      periodValues[p] = NumberArgument("--period", periods[p]);
      harmonicValues[p] = harmonics.empty() ? 1 : IntegerArgument("--harmonics", harmonics[p]);
    }
    auto model = analysis::FitModelOf(settings, degreeValue, periodValues, harmonicValues);
    if (auto* refusal = std::get_if<std::string>(&model)) throw UsageError(*refusal);
    settings = std::get<analysis::FitSettings>(model);
  }
  settings.Symmetric = symmetric;
  settings.AutoMeanTime = !noMeanTime;
  settings.RoundMeanTime = roundMeanTime;
  settings.UseSigma = useSigma;
  settings.AllChannels = allChannels;

  analysis::NormalSystem system;
  const int channels = allChannels ? table.ShownChannels : 1;
  const analysis::FitOutcome outcome =
      analysis::RunFit(table, {1, table.RowCount}, channels, settings, system);
  if (!outcome.Message.empty()) err << outcome.Message << "\n";

  const analysis::FitShown shown{true};
  analysis::WriteCoefficientReport("koef.info", table, settings, system, shown);
  for (const std::string& line : analysis::CoefficientReportLines(table, settings, system))
    out << line << "\n";
  if (approximation)
    analysis::WriteApproximation(*approximation, table, settings, system, shown, channels,
                                 analysis::ApproximationGridOf(table, false, false));
  return outcome.ChannelsFitted > 0 ? 0 : 1;
}

}  // namespace zet::cli
