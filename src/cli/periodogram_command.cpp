// "periodogram" from a shell: analysis/periodogram, as app/period_commands runs it.

#include <optional>
#include <ostream>
#include <string>

#include "analysis/fit_settings.h"
#include "analysis/method_scan.h"
#include "analysis/periodogram_settings.h"
#include "analysis/permutation_false_alarm.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"
#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/stop_on_signals.h"
#include "cli/subcommands.h"
#include "formats/import.h"
#include "session/many_files.h"
#include "session/periodogram.h"
#include "table/document.h"

namespace zet::cli {

const std::string PeriodogramHelpText =
    std::string(
        "Usage: zet-batch periodogram FILE... [--pmin A --pmax B --trend S --harmonics M\n"
        "                 --frequencies NF] [--use-sigma] [--all-channels] [--threads N]\n"
        "                 [--summary OUT] [--no-files] [--shard K/N] [--output-dir D]\n"
        "                 [--progress SECONDS] [--amplitude] [--window]\n"
        "                 [--fap-bootstrap N [--seed S]]\n"
        "                 [--method ls|pdm|bls|aov] [--bins B] [--covers C]\n"
        "                 [--durations D1,D2,...] [--fluxes]\n"
        "       zet-batch periodogram --batch LIST [options as above]\n"
        "Searches the period of each light curve: at each of NF trial frequencies from 1/B to 1/A\n"
        "(periods A and B in days) a trend of degree S plus M harmonics is fitted by least squares\n"
        "and theta = 1 - S/S0, the share of the variance it explains, written (the window's\n"
        "\"periodogram\"). Options not given keep the values of \"zet.ini\" beside the first\n"
        "FILE (defaults: A 0.1, B 1, S 0, M 1, NF 1000). Writes STEMpStM.p (the parameters) and\n"
        "STEMpStM.dat (frequency and theta per channel) where STEM is FILE without its extension.\n"
        "D_phi = (time span) (1/A - 1/B) M / NF must not exceed 0.1: without --frequencies a file\n"
        "whose span needs more gets the fewest NF that passes (said on stderr); with it, the file\n"
        "is refused, as the dialog refuses \"OK\", and the message names the NF needed. A file is\n"
        "refused too when S + 1 + 2 M exceeds 52 or NF exceeds 10000000. A channel whose\n"
        "trend-only fit fails is named on stderr and written as \"r\" (exit code 1 when a file\n"
        "could not be computed).\n"
        "The highest peak of channel 1 is printed on stderr with its false-alarm probability\n"
        "(Baluev 2008, for trend 0 and one harmonic only: the chance that noise alone gives a peak\n"
        "so high somewhere below the frequency 1/A); for another trend or harmonics, from the F test\n"
        "of the model over the independent frequencies, or with --fap-bootstrap from shuffles.\n"
        "Many files are scanned with the same settings, spread over the cores (one thread each when\n"
        "there are more files than threads). A file that cannot be read is named with the reason and\n"
        "the run goes on; a file that is an output of the run, or is named as the run names its\n"
        "outputs in their folder, or is listed twice, is skipped with a note. The summary records the\n"
        "whole list (its count and a digest of the names) and the shard. A shard without files writes\n"
        "a summary without lines.\n"
        "  --use-sigma     the even channels are the errors of the odd ones; weights 1/sigma^2\n"
        "  --all-channels  one theta column per channel, not channel 1 only\n"
        "  --summary OUT   one line per file computed, in file order: its index in the list, the\n"
        "                  best period, its theta, the next best peak more than 1/(time span) away\n"
        "                  in frequency (period, theta), the number of points, the false-alarm\n"
        "                  probability of the best peak, the file name; \"r\" where there is none\n"
        "  --no-files      write STEMpStM.p only, not the periodogram STEMpStM.dat (least squares\n"
        "                  only): a survey that wants the summary and the peaks\n"
        "  --shard K/N     only the files K, K + N, K + 2N, ... of the list (1 <= K <= N), so that\n"
        "                  N runs share a survey; join their summaries with `zet-batch summary-merge`\n"
        "  --output-dir D  the periodograms go to the folder D (which must exist), not beside each\n"
        "                  file\n"
        "  --progress S    files done, elapsed and remaining time on stderr every S seconds\n"
        "                  (default 10) when several files are scanned\n"
        "  --batch LIST    every line of LIST names a night: its first word STEM, STEM.dat holding\n"
        "                  time and value per line; one scan each, then the summary \"period.dat\"\n"
        "                  in the current directory\n"
        "  --threads N     threads for the sort and the scan, 1 to 1024 (default: every core)\n"
        "  --fap-bootstrap N  where Baluev's form does not hold (trend above 0, several harmonics,\n"
        "                  the symmetric model), the false-alarm probability of the highest peak\n"
        "                  from N shuffles of the values over the times, each scanned as the data\n"
        "                  are: (1 + the shuffles whose highest theta reaches it) / (1 + N); the\n"
        "                  line and the summary give it in place of the F test's (default 0: none;\n"
        "                  the shuffles run on the threads)\n"
        "  --seed S        the seed of the shuffles (default 1): the same seed, the same number\n"
        "  --amplitude     also STEMpStM.amp: per line the frequency, then for each channel theta\n"
        "                  and the semi-amplitude in the data's unit, sqrt(2 theta S0 / W) with W\n"
        "                  the number of points (the sum of the weights with --use-sigma): for one\n"
        "                  harmonic the amplitude of the fitted sinusoid, as the amplitude spectra\n"
        "                  of prewhitening give it (one data file, least squares only)\n"
        "  --window        also STEM.win, the spectral window over the same frequencies: the\n"
        "                  amplitude spectrum of a constant signal at the times of channel 1,\n"
        "                  |sum exp(2 pi i f t)| / N, 1 at frequency 0 (frequency and window per\n"
        "                  line); its five highest peaks beyond the central one (1.5/(time span))\n"
        "                  are printed, the aliases a peak of the periodogram may be (one data\n"
        "                  file, least squares only)\n"
        "  --method M      ls (default): the scan above; pdm: phase dispersion minimisation\n"
        "                  (Stellingwerf), theta = s^2/sigma^2 over --bins B (default 10) phase bins\n"
        "                  shifted --covers C times (default 1), lowest best, STEMpdmBcC.dat;\n"
        "                  bls: box least squares as astropy's BoxLeastSquares (objective\n"
        "                  \"likelihood\") over the --durations, in magnitudes unless --fluxes,\n"
        "                  STEMbls.dat (frequency, log-likelihood, depth, its error, duration,\n"
        "                  mid-time, depth/error); aov: the F of trend plus M harmonics against the\n"
        "                  trend (Schwarzenberg-Czerny) and its false-alarm probability over the\n"
        "                  independent frequencies, STEMaovStM.dat. Channel 1 only; the summary\n"
        "                  keeps index, best period and the method's statistic first\n"
        "Ctrl+C stops a run of several files cleanly: the files finished keep their periodograms\n"
        "and the summary holds them (exit code 130). The elapsed time is printed on stderr.\n") +
    ImportOptionsHelp;
const char* const PeriodogramHelp = PeriodogramHelpText.c_str();

namespace {

// "K/N" with 1 <= K <= N.
std::pair<int, int> ShardArgument(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) throw UsageError("--shard: K/N, for example 1/4");
  const IntegerRange range{1, MaxInteger, "--shard: K/N with 1 <= K <= N"};
  const int k = IntegerArgument("--shard", text.substr(0, slash), range);
  const int n = IntegerArgument("--shard", text.substr(slash + 1), range);
  if (k > n) throw UsageError(range.Refusal);
  return {k, n};
}

// What the dialog refuses is a usage error: the fields always, D_phi when `span` says so.
void Require(const analysis::PeriodogramCheck& check, bool span) {
  if (!check.Stored)
    throw UsageError(check.Refusal.empty()
                         ? "the periods must be numbers, the degrees and NF integers"
                         : check.Refusal);
  if (span && !check.OkEnabled) throw UsageError(session::SpanRefusal(check));
}

// Without --frequencies the count is the fewest that pass the span, where the one kept fails it.
analysis::PeriodogramCheck CheckFields(const analysis::PeriodogramFields& fields,
                                       analysis::Real deltaT, bool countGiven) {
  return countGiven ? analysis::CheckPeriodogramFields(fields, deltaT, '.')
                    : analysis::CheckPeriodogramFieldsOverSpan(fields, deltaT, '.');
}

}  // namespace

int RunPeriodogramCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const auto pmin = arguments.TakeValue("--pmin");
  const auto pmax = arguments.TakeValue("--pmax");
  const auto trend = arguments.TakeValue("--trend");
  const auto harmonics = arguments.TakeValue("--harmonics");
  const auto frequencies = arguments.TakeValue("--frequencies");
  const bool useSigma = arguments.TakeFlag("--use-sigma");
  const bool allChannels = arguments.TakeFlag("--all-channels");
  const auto batch = arguments.TakeValue("--batch");
  const base::Parallelism threads = TakeThreads(arguments);
  const auto summaryFile = arguments.TakeValue("--summary");
  const auto shardText = arguments.TakeValue("--shard");
  const bool noFiles = arguments.TakeFlag("--no-files");
  const auto progressText = arguments.TakeValue("--progress");
  const auto outputDir = arguments.TakeValue("--output-dir");
  const bool amplitude = arguments.TakeFlag("--amplitude");
  const bool window = arguments.TakeFlag("--window");
  const auto fapTrials = arguments.TakeValue("--fap-bootstrap");
  const auto seedText = arguments.TakeValue("--seed");
  analysis::MethodFields methodFields;
  for (auto [option, field] : {std::pair{"--method", &methodFields.Method},
                               {"--bins", &methodFields.Bins},
                               {"--covers", &methodFields.Covers},
                               {"--durations", &methodFields.Durations}})
    if (const auto value = arguments.TakeValue(option)) *field = *value;
  methodFields.Fluxes = arguments.TakeFlag("--fluxes");
  // The method's options are refused as the dialog holds "OK" back for its fields.
  auto methodOf = [&](const analysis::PeriodogramSettings& grid) {
    std::string refusal;
    const std::optional<analysis::MethodSettings> method =
        analysis::CheckMethodFields(methodFields, grid, batch.has_value(), allChannels, refusal);
    if (!method) throw UsageError(refusal);
    return *method;
  };
  const std::vector<std::string> listed = arguments.Operands();
  if (batch ? listed.size() > 1 : listed.empty())
    throw UsageError(batch ? "--batch takes at most one data file for its settings"
                           : "at least one data file is needed");
  if (batch && (summaryFile || shardText || outputDir))
    throw UsageError("--summary, --shard and --output-dir are for data files, not --batch");
  // A run of many files loads each file on its own: the first one gives only its zet.ini.
  const bool many = listed.size() > 1 || summaryFile || shardText || outputDir;
  if (noFiles && batch) throw UsageError("--no-files is for data files, not --batch");
  if ((amplitude || window) && (batch || many))
    throw UsageError("--amplitude and --window are for one data file");
  // The nights of a list are the system's own files.
  if (batch && !(formats::ImportFieldsOf(import) == formats::ImportFields{}))
    throw UsageError("the import options are for data files, not --batch");
  RefuseDelimitedDat(import, listed);
  const double progressSeconds =
      progressText ? static_cast<double>(NumberArgument("--progress", *progressText)) : 10;
  if (!(progressSeconds >= 0)) throw UsageError("--progress: seconds, at least 0");

  const int falseAlarmTrials =
      fapTrials ? IntegerArgument("--fap-bootstrap", *fapTrials,
                                  {0, analysis::MaxFalseAlarmTrials,
                                   "--fap-bootstrap: an integer from 0 to 100000"})
                : 0;
  const int seed = seedText ? IntegerArgument("--seed", *seedText,
                                              {0, MaxInteger, "--seed: an integer, at least 0"})
                            : 1;
  if (seedText && !fapTrials) throw UsageError("--seed is for --fap-bootstrap");
  if (fapTrials && batch) throw UsageError("--fap-bootstrap is for data files, not --batch");
  const auto [shard, shards] = shardText ? ShardArgument(*shardText) : std::pair{1, 1};

  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings session;
  document.ChannelReader = formats::ChannelReaderFor(import);
  if (!listed.empty() && !many) {
    table::OpenDocument(table, document, session, {listed[0]}, true, threads);
  } else if (!listed.empty()) {
    document.SessionSettingsFile = table::SettingsPathOf(listed[0]);
    if (base::FileCanBeRead(document.SessionSettingsFile)) {
      // As the loader takes a damaged settings file: what it held before the fault applies.
      try {
        table::loadini(document.SessionSettingsFile, session);
      } catch (const base::ConversionError& error) {
        err << error.what() << "; the settings after it were not read.\n";
      }
    }
  } else {
    document.SessionSettingsFile = "zet.ini";
    table::loadini("zet.ini", session);
  }
  // Without a "zet.ini" the dialogs' defaults stand.
  const bool saved = base::FileCanBeRead(document.SessionSettingsFile);
  analysis::FitSettings fit;
  analysis::PeriodogramSettings settings;
  if (saved) {
    for (const std::string& note : analysis::LoadFitSettings(session, fit)) err << note << "\n";
    // Refused values of zet.ini matter only where no option gives the value in their place.
    analysis::PeriodogramSettings stored;
    static_cast<table::SessionSettings::PeriodogramValues&>(stored) = session.Periodogram;
    const analysis::PeriodogramFields kept = analysis::FieldsOf(settings);
    const analysis::PeriodogramFields refused = analysis::FieldsOf(stored);
    const bool used = (!pmin && refused.MinPeriod != kept.MinPeriod) ||
                      (!pmax && refused.MaxPeriod != kept.MaxPeriod) ||
                      (!trend && refused.TrendDegree != kept.TrendDegree) ||
                      (!harmonics && refused.HarmonicDegree != kept.HarmonicDegree) ||
                      (!frequencies && refused.FrequencyCount != kept.FrequencyCount);
    for (const std::string& note : analysis::LoadPeriodogramSettings(session, settings))
      if (used) err << note << "\n";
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

  if (batch) {
    std::vector<std::string> listLines;
    std::vector<std::string> messages;
    base::LineReader reader(*batch);
    std::string_view line;
    while (reader.Next(line)) listLines.emplace_back(line);
    const base::Real deltaT = analysis::BatchTimeSpan(listLines, messages);
    for (const std::string& message : messages) err << message << "\n";
    const analysis::PeriodogramCheck check = CheckFields(fields, deltaT, frequencies.has_value());
    Require(check, true);
    if (check.CountChosen) err << session::ChosenCountNote(check) << "\n";
    methodOf(check.Values);
    BatchWorkspace work;
    work.Fit = fit;
    work.Threads = threads;
    const session::NightsScan result =
        session::ScanNights(work, {{check.Values, useSigma, allChannels}, listLines, ""});
    if (!result.Report.Empty()) err << result.Report.Text() << "\n";
    out << result.Nights << " nights\n";
    ListFiles(result.Outcome.FilesWritten, out);
    err << base::FixedText(static_cast<base::Real>(result.Seconds), 0, 4) << " seconds passed\n";
    return result.NightsComputed > 0 ? 0 : 1;
  }

  // The fields that do not parse are refused for the whole run; D_phi is checked per file.
  const analysis::PeriodogramCheck check =
      CheckFields(fields, analysis::TableTimeSpan(table), frequencies.has_value());
  Require(check, !many);

  session::ManyFilesRequest request;
  request.Method = methodOf(check.Values);
  if (noFiles && request.Method.Method != analysis::PeriodMethod::LeastSquares)
    throw UsageError("--no-files is for the least-squares scan (--method ls)");
  request.ParametersOnly = noFiles;
  request.CountFromSpan = !frequencies;
  if ((amplitude || window) && request.Method.Method != analysis::PeriodMethod::LeastSquares)
    throw UsageError("--amplitude and --window are for the least-squares scan (--method ls)");
  request.Amplitude = amplitude;
  request.Window = window;
  if (falseAlarmTrials > 0 && request.Method.Method != analysis::PeriodMethod::LeastSquares)
    throw UsageError("--fap-bootstrap is for the least-squares scan (--method ls)");
  request.FalseAlarmTrials = falseAlarmTrials;
  request.FalseAlarmSeed = static_cast<std::uint64_t>(seed);
  request.Files = listed;
  request.Shard = shard;
  request.Shards = shards;
  request.Fields = fields;
  request.Fit = fit;
  request.UseSigma = useSigma;
  request.AllChannels = allChannels;
  request.SummaryFile = summaryFile.value_or("");
  request.OutputFolder = outputDir.value_or("");
  request.Threads = threads;
  request.Import = import;
  std::optional<StopOnSignals> signals;
  if (many) signals.emplace();
  double lastShown = 0;
  const session::ManyFilesRun run = session::ScanManyFiles(
      request, {[] { return !StopRequested; },
                [&](int finished, int count, double seconds) {
                  if (seconds - lastShown < progressSeconds && finished != count) return;
                  lastShown = seconds;
                  err << session::FilesProgressText(finished, count, seconds) << "\n";
                }});
  if (run.Outcome.Refused()) return Present(run.Outcome, "periodogram", out, err);
  for (const std::string& note : run.Outcome.Notes) err << note << "\n";
  ListFiles(run.Outcome.FilesWritten, out);
  StopRequested = false;
  if (run.Stopped) return 130;
  // A shard without files (more shards than files) did its part.
  return run.Failed > 0 || (run.Computed == 0 && run.Count > run.Skipped) ? 1 : 0;
}

}  // namespace zet::cli
