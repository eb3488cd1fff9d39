#include <ostream>

#include "analysis/fit_settings.h"
#include "analysis/periodogram.h"
#include "analysis/periodogram_settings.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"
#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "table/document.h"

namespace zet::cli {

const char* const PeriodogramHelp =
    "Usage: zet-batch periodogram FILE [--pmin A --pmax B --trend S --harmonics M\n"
    "                 --frequencies NF] [--use-sigma] [--all-channels] [--threads N]\n"
    "       zet-batch periodogram --batch LIST [options as above]\n"
    "Loads FILE as \"&Open\" does and scans the trial frequencies 1/B .. 1/A in NF steps as\n"
    "\"periodogram\" does: at each one a trend of degree S plus M harmonics is fitted and\n"
    "theta = 1 - S/S0 written. Options not given keep the values of \"zet.ini\" beside FILE.\n"
    "Writes STEMpStM.p (the parameters) and STEMpStM.dat (frequency and theta per channel) where\n"
    "STEM is FILE without its extension. The scan is refused, as the dialog refuses \"OK\", when\n"
    "D_phi = (time span) (1/A - 1/B) M / NF exceeds 0.1, when S + 1 + 2 M exceeds 52 or NF\n"
    "exceeds 10000000. A channel whose trend-only fit fails is named on stderr and written as\n"
    "\"r\" (exit code 1 when no channel could be computed).\n"
    "  --use-sigma     the even channels are the errors of the odd ones; weights 1/sigma^2\n"
    "  --all-channels  one theta column per channel, not channel 1 only\n"
    "  --batch LIST    every line of LIST names a night: its first word STEM, STEM.dat holding\n"
    "                  time and value per line; one scan each, then the summary \"period.dat\"\n"
    "                  in the current directory\n"
    "  --threads N     threads for the scan (default: every core)\n"
    "The elapsed time is printed on stderr.\n";

int RunPeriodogramCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const auto pmin = arguments.TakeValue("--pmin");
  const auto pmax = arguments.TakeValue("--pmax");
  const auto trend = arguments.TakeValue("--trend");
  const auto harmonics = arguments.TakeValue("--harmonics");
  const auto frequencies = arguments.TakeValue("--frequencies");
  const bool useSigma = arguments.TakeFlag("--use-sigma");
  const bool allChannels = arguments.TakeFlag("--all-channels");
  const auto batch = arguments.TakeValue("--batch");
  const auto threadsText = arguments.TakeValue("--threads");
  const std::vector<std::string> files = arguments.Operands();
  if (batch ? files.size() > 1 : files.size() != 1)
    throw UsageError(batch ? "--batch takes at most one data file for its settings"
                           : "one data file is needed");
  const int threads = threadsText ? IntegerArgument("--threads", *threadsText) : base::CoreCount();
  if (threads < 1) throw UsageError("--threads: at least 1");

  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings session;
  if (!files.empty()) {
    table::OpenDocument(table, document, session, files, true);
    if (useSigma) table::ExtractErrorChannels(table);
  } else {
    table::loadini("zet.ini", session);
  }
  // Without a "zet.ini" the dialogs' defaults stand.
  const bool saved = base::FileCanBeRead(files.empty() ? "zet.ini" : document.SessionSettingsFile);
  analysis::FitSettings fit;
  analysis::PeriodogramSettings settings;
  if (saved) {
    for (const std::string& note : analysis::LoadFitSettings(session, fit)) err << note << "\n";
    for (const std::string& note : analysis::LoadPeriodogramSettings(session, settings))
      err << note << "\n";
  }
  fit.UseSigma = useSigma;
  fit.AllChannels = allChannels;
  analysis::PeriodogramFields fields = analysis::FieldsOf(settings);
  if (pmin) fields.MinPeriod = *pmin;
  if (pmax) fields.MaxPeriod = *pmax;
  if (trend) fields.TrendDegree = *trend;
  if (harmonics) fields.HarmonicDegree = *harmonics;
  if (frequencies) fields.FrequencyCount = *frequencies;
  fields.BatchMode = batch.has_value();

  std::vector<std::string> listLines;
  std::vector<std::string> messages;
  base::Real deltaT = 0;
  if (batch) {
    base::LineReader reader(*batch);
    std::string_view line;
    while (reader.Next(line)) listLines.emplace_back(line);
    deltaT = analysis::BatchTimeSpan(listLines, messages);
    for (const std::string& message : messages) err << message << "\n";
  } else {
    deltaT = analysis::TableTimeSpan(table);
  }
  const analysis::PeriodogramCheck check = analysis::CheckPeriodogramFields(fields, deltaT, '.');
  if (!check.Stored)
    throw UsageError(check.Refusal.empty()
                         ? "the periods must be numbers, the degrees and NF integers"
                         : check.Refusal);
  if (!check.OkEnabled)
    throw UsageError(check.DeltaTText + " " + check.DPhiText + ": " + check.Hint);
  settings = check.Values;

  analysis::FitShown shown;
  if (batch) {
    const analysis::BatchResult result =
        analysis::ScanBatch(table, listLines, fit, settings, shown, "period.dat", threads);
    if (!result.Report.Empty()) err << result.Report.Text() << "\n";
    out << result.Nights << " nights\n";
    if (result.NightsComputed > 0) out << result.SummaryFile << "\n";
    err << base::FixedText(static_cast<base::Real>(result.Seconds), 0, 4) << " seconds passed\n";
    return result.NightsComputed > 0 ? 0 : 1;
  }
  const int channels = allChannels ? table.ShownChannels : 1;
  const analysis::PeriodogramResult result =
      analysis::ScanPeriodogram(table, {1, table.RowCount}, channels, fit, settings, shown,
                                analysis::PeriodogramStem(document.DocumentPath), threads);
  if (result.ChannelsComputed > 0)
    out << result.ParameterFile << "\n" << result.PeriodogramFile << "\n";
  err << result.Message << "\n";
  return result.ChannelsComputed > 0 ? 0 : 1;
}

}  // namespace zet::cli
