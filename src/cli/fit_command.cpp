// "Polynomial" from a shell: analysis/polynomial_fit, as app/approximation_commands runs it.
#include <ostream>
#include <string>

#include "analysis/fit_report.h"
#include "analysis/fit_settings.h"
#include "analysis/polynomial_fit.h"
#include "cli/arguments.h"
#include "cli/fit_options.h"
#include "cli/subcommands.h"
#include "table/document.h"

namespace zet::cli {

namespace {

constexpr const char* FitUsage =
    "Usage: zet-batch fit FILE [--degree S] [--period P --harmonics M]... [--symmetric]\n"
    "                 [--no-mean-time] [--round-mean-time] [--use-sigma] [--all-channels]\n"
    "                 [--approximation OUT] [--threads N]\n"
    "Loads FILE as \"&Open\" does and fits it as \"Polynomial\" would: an algebraic trend of\n"
    "degree S plus trigonometric polynomials of up to three periods P with M harmonics\n"
    "each. Writes \"koef.info\" in the current directory and prints it; the channels that\n"
    "could not be fitted are named on stderr (exit code 1 when none could).\n"
    "  --use-sigma        the even channels are the errors of the odd ones (\"even channel is\n"
    "                     error\"); points are weighted by 1/sigma^2\n"
    "  --all-channels     fit every channel, not channel 1 only\n"
    "  --approximation OUT  also write the \"save approximation\" table to OUT\n"
    "  --threads N        threads for the sort by time, 1 to 1024 (default: every core)\n";

const std::string FitHelpText = std::string(FitUsage) + FitModelOptionsHelp;

}  // namespace

const char* const FitHelp = FitHelpText.c_str();

int RunFitCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const FitModelOptions model = TakeFitModelOptions(arguments);
  const bool useSigma = arguments.TakeFlag("--use-sigma");
  const bool allChannels = arguments.TakeFlag("--all-channels");
  const std::optional<std::string> approximation = arguments.TakeValue("--approximation");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");

  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings session;
  table::OpenDocument(table, document, session, files, true, threads);
  if (useSigma) table::ExtractErrorChannels(table);

  analysis::FitSettings settings = FitSettingsOf(model, document, session, err);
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
