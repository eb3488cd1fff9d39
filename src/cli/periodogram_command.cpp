// "periodogram" from a shell: analysis/periodogram, as app/period_commands runs it.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>

#include "analysis/fit_settings.h"
#include "analysis/method_report.h"
#include "analysis/method_scan.h"
#include "analysis/periodogram.h"
#include "analysis/periodogram_settings.h"
#include "analysis/periodogram_summary.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"
#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "table/document.h"

namespace zet::cli {

const char* const PeriodogramHelp =
    "Usage: zet-batch periodogram FILE... [--pmin A --pmax B --trend S --harmonics M\n"
    "                 --frequencies NF] [--use-sigma] [--all-channels] [--threads N]\n"
    "                 [--summary OUT] [--shard K/N] [--progress SECONDS]\n"
    "                 [--method ls|pdm|bls|aov] [--bins B] [--covers C]\n"
    "                 [--durations D1,D2,...] [--fluxes]\n"
    "       zet-batch periodogram --batch LIST [options as above]\n"
    "Loads FILE as \"&Open\" does and scans the trial frequencies 1/B .. 1/A in NF steps as\n"
    "\"periodogram\" does: at each one a trend of degree S plus M harmonics is fitted and\n"
    "theta = 1 - S/S0 written. Options not given keep the values of \"zet.ini\" beside the first\n"
    "FILE. Writes STEMpStM.p (the parameters) and STEMpStM.dat (frequency and theta per channel)\n"
    "where STEM is FILE without its extension. A file is refused, as the dialog refuses \"OK\",\n"
    "when D_phi = (its time span) (1/A - 1/B) M / NF exceeds 0.1, when S + 1 + 2 M exceeds 52 or\n"
    "NF exceeds 10000000. A channel whose trend-only fit fails is named on stderr and written as\n"
    "\"r\" (exit code 1 when a file could not be computed).\n"
    "The highest peak of channel 1 is printed on stderr with its false-alarm probability\n"
    "(Baluev 2008, for trend 0 and one harmonic only: the chance that noise alone gives a peak\n"
    "so high somewhere below the frequency 1/A).\n"
    "Many files are scanned with the same settings, spread over the cores (one thread each when\n"
    "there are more files than threads).\n"
    "  --use-sigma     the even channels are the errors of the odd ones; weights 1/sigma^2\n"
    "  --all-channels  one theta column per channel, not channel 1 only\n"
    "  --summary OUT   one line per file computed, in file order: its index in the list, the\n"
    "                  best period, its theta, the next best peak more than 1/(time span) away\n"
    "                  in frequency (period, theta), the number of points, the false-alarm\n"
    "                  probability of the best peak, the file name; \"r\" where there is none\n"
    "  --shard K/N     only the files K, K + N, K + 2N, ... of the list (1 <= K <= N), so that\n"
    "                  N runs share a survey; join their summaries with `zet-batch summary-merge`\n"
    "  --progress S    files done, elapsed and remaining time on stderr every S seconds\n"
    "                  (default 10) when several files are scanned\n"
    "  --batch LIST    every line of LIST names a night: its first word STEM, STEM.dat holding\n"
    "                  time and value per line; one scan each, then the summary \"period.dat\"\n"
    "                  in the current directory\n"
    "  --threads N     threads for the scan (default: every core)\n"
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
    "and the summary holds them (exit code 130). The elapsed time is printed on stderr.\n";

namespace {

// Ctrl+C or SIGTERM while files are scanned: the run stops after the scans under way are
// dropped, and the summary of the files finished is written.
std::atomic<bool> StopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void RequestStop(int) {
  StopRequested.store(true);
}

// The handlers are the run's own while it lasts; a second Ctrl+C ends the process at once.
class StopOnSignals {
 public:
  StopOnSignals() {
    StopRequested = false;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i) ::sigaction(Signals[i], &action, &old_[i]);
  }
  ~StopOnSignals() {
    for (int i = 0; i < 2; ++i) ::sigaction(Signals[i], &old_[i], nullptr);
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

 private:
  static constexpr int Signals[2] = {SIGINT, SIGTERM};
  struct sigaction old_[2]{};
};

// "K/N" with 1 <= K <= N.
std::pair<int, int> ShardArgument(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) throw UsageError("--shard: K/N, for example 1/4");
  const int k = IntegerArgument("--shard", text.substr(0, slash));
  const int n = IntegerArgument("--shard", text.substr(slash + 1));
  if (n < 1 || k < 1 || k > n) throw UsageError("--shard: K/N with 1 <= K <= N");
  return {k, n};
}

// H:MM:SS.
std::string Clock(double seconds) {
  const long long s = std::llround(seconds);
  auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return std::to_string(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
}

// What the dialog refuses is a usage error: the fields always, D_phi when `span` says so.
std::string DPhiRefusal(const analysis::PeriodogramCheck& check) {
  return check.DeltaTText + " " + check.DPhiText + ": " + check.Hint;
}

void Require(const analysis::PeriodogramCheck& check, bool span) {
  if (!check.Stored)
    throw UsageError(check.Refusal.empty()
                         ? "the periods must be numbers, the degrees and NF integers"
                         : check.Refusal);
  if (span && !check.OkEnabled) throw UsageError(DPhiRefusal(check));
}

// What the scan of one file leaves for the report.
struct FileOutcome {
  bool Done = false;  // scanned (not stopped, not refused, not failed)
  bool Computed = false;
  std::vector<std::string> Written;
  std::string Notes;  // for stderr
  std::optional<analysis::SummaryRow> Row;
  std::optional<std::string> MethodLine;  // the summary line of a method other than ls
};

}  // namespace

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
  const auto summaryFile = arguments.TakeValue("--summary");
  const auto shardText = arguments.TakeValue("--shard");
  const auto progressText = arguments.TakeValue("--progress");
  analysis::MethodFields methodFields;
  for (auto [option, field] : {std::pair{"--method", &methodFields.Method},
                               {"--bins", &methodFields.Bins},
                               {"--covers", &methodFields.Covers},
                               {"--durations", &methodFields.Durations}})
    if (const auto value = arguments.TakeValue(option)) *field = *value;
  methodFields.Fluxes = arguments.TakeFlag("--fluxes");
  std::string methodRefusal;
  const std::optional<analysis::MethodSettings> method =
      analysis::ParseMethodFields(methodFields, methodRefusal);
  if (!method) throw UsageError(methodRefusal);
  const bool leastSquares = method->Method == analysis::PeriodMethod::LeastSquares;
  if (!leastSquares && (batch || allChannels))
    throw UsageError("--method " + methodFields.Method + " scans channel 1 of data files only");
  const std::vector<std::string> listed = arguments.Operands();
  if (batch ? listed.size() > 1 : listed.empty())
    throw UsageError(batch ? "--batch takes at most one data file for its settings"
                           : "at least one data file is needed");
  if (batch && (summaryFile || shardText))
    throw UsageError("--summary and --shard are for data files, not --batch");
  const int threads = threadsText ? IntegerArgument("--threads", *threadsText) : base::CoreCount();
  if (threads < 1) throw UsageError("--threads: at least 1");
  const double progressSeconds =
      progressText ? static_cast<double>(NumberArgument("--progress", *progressText)) : 10;
  if (!(progressSeconds >= 0)) throw UsageError("--progress: seconds, at least 0");

  // The files of this run with their places in the whole list.
  std::vector<std::pair<int, std::string>> files;
  const auto [shard, shards] = shardText ? ShardArgument(*shardText) : std::pair{1, 1};
  for (std::size_t i = shard - 1; i < listed.size(); i += shards)
    files.emplace_back(static_cast<int>(i) + 1, listed[i]);

  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings session;
  if (!listed.empty()) {
    table::OpenDocument(table, document, session, {listed[0]}, true);
  } else {
    table::loadini("zet.ini", session);
  }
  // Without a "zet.ini" the dialogs' defaults stand.
  const bool saved = base::FileCanBeRead(listed.empty() ? "zet.ini" : document.SessionSettingsFile);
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

  if (batch) {
    std::vector<std::string> listLines;
    std::vector<std::string> messages;
    base::LineReader reader(*batch);
    std::string_view line;
    while (reader.Next(line)) listLines.emplace_back(line);
    const base::Real deltaT = analysis::BatchTimeSpan(listLines, messages);
    for (const std::string& message : messages) err << message << "\n";
    const analysis::PeriodogramCheck check = analysis::CheckPeriodogramFields(fields, deltaT, '.');
    Require(check, true);
    analysis::FitShown shown;
    const analysis::BatchResult result =
        analysis::ScanBatch(table, listLines, fit, check.Values, shown, "period.dat", threads);
    if (!result.Report.Empty()) err << result.Report.Text() << "\n";
    out << result.Nights << " nights\n";
    if (result.NightsComputed > 0) out << result.SummaryFile << "\n";
    err << base::FixedText(static_cast<base::Real>(result.Seconds), 0, 4) << " seconds passed\n";
    return result.NightsComputed > 0 ? 0 : 1;
  }

  // The fields that do not parse are refused for the whole run; D_phi is checked per file.
  {
    const analysis::PeriodogramCheck check =
        analysis::CheckPeriodogramFields(fields, analysis::TableTimeSpan(table), '.');
    Require(check, listed.size() == 1);
    if (const std::string refusal = analysis::MethodRefusal(*method, check.Values);
        !refusal.empty())
      throw UsageError(refusal);
  }

  const bool many = listed.size() > 1 || summaryFile;
  std::optional<StopOnSignals> signals;
  if (many) signals.emplace();
  const int count = static_cast<int>(files.size());
  // More files than threads: one file per thread, so that small files pay no piece overhead.
  const int outer = count > threads ? threads : 1;
  const int inner = count > threads ? 1 : threads;
  std::vector<FileOutcome> outcomes(count);
  const auto start = std::chrono::steady_clock::now();
  std::mutex reportMutex;
  int finished = 0;
  auto lastReport = start;
  // Many files are committed in groups; a file counts as finished once its files are in place.
  std::mutex commitMutex;
  std::map<std::string, std::string> commitErrors;  // by the ".p" file's name; "" when in place
  std::optional<base::ReplacementBatch> commits;
  if (many)
    commits.emplace([&](const std::vector<std::string>& names, const base::IoError* error) {
      std::lock_guard<std::mutex> lock(commitMutex);
      commitErrors[names.front()] = error ? error->what() : "";
    });

  // A file scanned to its end counts for the progress report.
  auto countFinished = [&] {
    std::lock_guard<std::mutex> lock(reportMutex);
    ++finished;
    const auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration<double>(now - lastReport).count() >= progressSeconds ||
        finished == count) {
      lastReport = now;
      const double elapsed = std::chrono::duration<double>(now - start).count();
      err << finished << "/" << count << " files, " << Clock(elapsed) << " elapsed, about "
          << Clock(elapsed / finished * (count - finished)) << " left\n";
    }
  };

  auto scanFile = [&](int i) {
    FileOutcome& outcome = outcomes[i];
    if (StopRequested) return;
    const auto& [index, file] = files[i];
    try {
      table::ObservationTable own;
      table::DocumentState ownDocument;
      table::SessionSettings ownSession;
      table::OpenDocument(own, ownDocument, ownSession, {file}, true);
      if (useSigma) table::ExtractErrorChannels(own);
      const analysis::PeriodogramCheck check =
          analysis::CheckPeriodogramFields(fields, analysis::TableTimeSpan(own), '.');
      if (!check.OkEnabled) {
        outcome.Notes = file + ": " + DPhiRefusal(check) + "\n";
        return;
      }
      const analysis::PeriodogramSettings& grid = check.Values;
      const analysis::RowRange rows{1, own.RowCount};
      if (!leastSquares) {
        const analysis::MethodFileResult scanned = analysis::ScanMethodFile(
            own, rows, fit, grid, *method, analysis::PeriodogramStem(ownDocument.DocumentPath),
            index, file, {inner}, [](int, int) { return !StopRequested; },
            commits ? &*commits : nullptr);
        if (scanned.Scan.Stopped) return;
        outcome.Done = true;
        outcome.Computed = !scanned.File.empty();
        if (outcome.Computed) outcome.Written = {scanned.File};
        outcome.MethodLine = scanned.SummaryLine;
        outcome.Notes = (many ? file + ": " : std::string()) + scanned.Message + "\n";
        if (many) countFinished();
        return;
      }
      const analysis::TimeSpread spread = analysis::TimeSpreadOf(own, rows, fit);
      const base::Real omegaMin = analysis::TwoPi / grid.MaxPeriod;
      const base::Real deltaOmega =
          (analysis::TwoPi / grid.MinPeriod - omegaMin) / grid.FrequencyCount;
      analysis::PeakTracker peaks(analysis::PeakWidthSteps(spread.Span, deltaOmega));
      analysis::FitSettings ownFit = fit;
      analysis::FitShown shown;
      const int channels = allChannels ? own.ShownChannels : 1;
      const std::optional<analysis::PeriodogramResult> scanned = analysis::ScanPeriodogram(
          own, rows, channels, ownFit, grid, shown,
          analysis::PeriodogramStem(ownDocument.DocumentPath), inner,
          [](int, int) { return !StopRequested; },
          [&](int first, int n, const std::vector<std::vector<base::Real>>& theta) {
            if (!theta.empty()) peaks.Add(first, n, theta[0].data());
            return true;
          },
          commits ? &*commits : nullptr);
      if (!scanned) return;
      const analysis::PeriodogramResult& result = *scanned;
      outcome.Done = true;
      outcome.Notes = (many ? file + ": " : std::string()) + result.Message + "\n";
      if (result.ChannelsComputed == 0) return;
      outcome.Computed = true;
      outcome.Written = {result.ParameterFile, result.PeriodogramFile};
      if (!result.Computed[0]) return;
      std::optional<base::Real> falseAlarm;
      const analysis::PeakTracker::Peak best = peaks.Best();
      if (analysis::FalseAlarmCovers(grid, fit))
        falseAlarm =
            analysis::BaluevFalseAlarm(best.Theta, result.N, 1 / grid.MinPeriod, spread.Variance);
      outcome.Row =
          analysis::SummaryOf(index, file, peaks, grid, result.DeltaOmega, result.N, falseAlarm);
      const analysis::SummaryRow& row = *outcome.Row;
      outcome.Notes += (many ? file + ": " : std::string()) + "highest peak: period " +
                       base::GeneralText(row.BestPeriod) + ", theta " +
                       base::GeneralText(row.BestTheta) + ", false-alarm probability " +
                       (row.FalseAlarm ? base::GeneralText(*row.FalseAlarm)
                                       : std::string("not computed (trend 0, one harmonic only)")) +
                       "\n";
    } catch (const std::exception& error) {
      // One file that fails, for whatever reason, is named; the run goes on with the others.
      outcome.Notes = file + ": " + error.what() + "\n";
    }
    if (many) countFinished();
  };
  base::ParallelFor(count, outer, scanFile);
  // Stopped or not, the files scanned to the end are put in place.
  if (commits) commits->Commit();

  int computed = 0, failed = 0, done = 0;
  std::vector<analysis::SummaryRow> rows;
  std::vector<std::string> methodLines;
  for (int i = 0; i < count; ++i) {
    FileOutcome& outcome = outcomes[i];
    if (commits && outcome.Computed) {
      const std::string& error = commitErrors[outcome.Written.front()];
      if (!error.empty()) {
        outcome.Notes += error + "\n";
        outcome.Computed = false;
        outcome.Written.clear();
        outcome.Row.reset();
        outcome.MethodLine.reset();
      }
    }
    err << outcome.Notes;
    for (const std::string& name : outcome.Written) out << name << "\n";
    done += outcome.Done;
    computed += outcome.Computed;
    failed += !outcome.Computed && !outcome.Notes.empty();
    if (outcome.Row) rows.push_back(*outcome.Row);
    if (outcome.MethodLine) methodLines.push_back(*outcome.MethodLine);
  }
  if (summaryFile) {
    base::ReplacingFile summary(*summaryFile);
    summary.WriteLine(analysis::MethodSummaryHeader(method->Method));
    for (const analysis::SummaryRow& row : rows) summary.WriteLine(analysis::SummaryLine(row));
    for (const std::string& line : methodLines) summary.WriteLine(line);
    summary.Commit();
    out << *summaryFile << "\n";
  }
  const bool stopped = StopRequested.exchange(false);
  if (many) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    err << (stopped ? "stopped: " : "") << done << " of " << count << " files scanned, " << computed
        << " computed, " << base::FixedText(static_cast<base::Real>(elapsed), 0, 4)
        << " seconds passed\n";
  }
  if (stopped) return 130;
  return failed > 0 || computed == 0 ? 1 : 0;
}

}  // namespace zet::cli
