#include "session/periodogram.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>

#include "analysis/aov.h"
#include "analysis/channel_points.h"
#include "analysis/method_report.h"
#include "analysis/multisine_fit.h"
#include "analysis/periodogram_report.h"
#include "analysis/permutation_false_alarm.h"
#include "analysis/polynomial_fit.h"
#include "base/number_text.h"
#include "session/report_file.h"
#include "table/data_file_writer.h"
#include "table/night_file.h"

namespace zet::session {
namespace {

// What one scan wrote.
struct FilesScan {
  analysis::PeriodogramResult Result;
  std::string ParameterFile;    // empty when no channel was computed: then nothing is written
  std::string PeriodogramFile;  // a channel not computed is written as "r" (absent); empty
                                // when only the parameters were asked for
  std::string AmplitudeFile;    // theta and the semi-amplitude, when asked for
  std::string Message;  // the channels not computed, then the elapsed time, "... seconds passed"
  double Seconds = 0;
};

// The scan written as it goes, as stem's two files (the ".p" only with `parametersOnly`);
// `watch`, when given, also sees every window of theta; `weightSums`, when given, adds the ".amp"
// file with the semi-amplitudes. Nothing is written when no channel is computed; nullopt when
// stopped, and then the unfinished files are removed and the old ones stay.
std::optional<FilesScan> ScanToFiles(
    const table::ObservationTable& table, analysis::RowRange rows, int channels,
    const analysis::FitSettings& fit, const analysis::PeriodogramSettings& settings,
    const std::string& stem, base::Parallelism threads, const analysis::ScanProgress& progress,
    const analysis::ThetaWindow& watch, base::ReplacementBatch* batch,
    const table::LoadedIdentities& loaded, bool parametersOnly = false,
    const std::vector<base::Real>* weightSums = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  FilesScan scan;
  analysis::PeriodogramResult& result = scan.Result;
  // The files of a long scan take their time too: while they are written the count stays
  // where the pieces left it.
  std::atomic<int> lastDone{0}, lastTotal{1};
  analysis::ScanProgress counted;
  if (progress)
    counted = [&](int done, int total) {
      lastTotal = total;
      int seen = lastDone;
      while (done > seen && !lastDone.compare_exchange_weak(seen, done)) {
      }
      return progress(done, total);
    };
  auto goOn = [&] { return !progress || progress(lastDone, lastTotal); };
  const int trend = settings.TrendDegree, harmonics = settings.HarmonicDegree;
  const base::Real omegaMin = analysis::TwoPi / settings.MaxPeriod;
  std::optional<base::ReplacingFile> parameters, periodogram, amplitude;
  std::string line;
  const analysis::ThetaWindow write = [&](int first, int count,
                                          const std::vector<std::vector<base::Real>>& theta) {
    if (!parameters) {
      scan.ParameterFile = analysis::PeriodogramFileName(stem, trend, harmonics, ".p");
      loaded.Refuse(scan.ParameterFile);
      parameters.emplace(scan.ParameterFile, batch);
      parameters->WriteLine(analysis::PeriodogramParameterLine(table, settings, result));
      if (!parametersOnly) {
        scan.PeriodogramFile = analysis::PeriodogramFileName(stem, trend, harmonics, ".dat");
        loaded.Refuse(scan.PeriodogramFile);
        periodogram.emplace(scan.PeriodogramFile, batch);
      }
      if (weightSums) {
        scan.AmplitudeFile = analysis::PeriodogramFileName(stem, trend, harmonics, ".amp");
        loaded.Refuse(scan.AmplitudeFile);
        amplitude.emplace(scan.AmplitudeFile, batch);
      }
    }
    if (amplitude)
      for (int k = first; k < first + count; ++k) {
        analysis::AmplitudeLine(line, (omegaMin + k * result.DeltaOmega) / analysis::TwoPi, theta,
                                k - first, result.Computed, result.S0, *weightSums);
        amplitude->Write(line);
      }
    if (!periodogram) return !watch || watch(first, count, theta);
    for (int k = first; k < first + count; ++k) {
      if (k > 0 && k % 16384 == 0 && !goOn()) return false;
      analysis::PeriodogramLine(line, (omegaMin + k * result.DeltaOmega) / analysis::TwoPi, theta,
                                k - first, result.Computed);
      periodogram->Write(line);
    }
    return !watch || watch(first, count, theta);
  };
  if (!analysis::ScanThetaWindows(table, rows, channels, fit, settings, threads, counted, result,
                                  write))
    return std::nullopt;
  for (const std::string& note : result.NotComputed) scan.Message += note + "\n";
  if (parameters) {
    // The last chance to stop before the old files are replaced.
    if (!goOn()) return std::nullopt;
    std::vector<base::ReplacingFile*> files = {&*parameters};
    if (periodogram) files.push_back(&*periodogram);
    if (amplitude) files.push_back(&*amplitude);
    if (batch)
      batch->Add(files);
    else
      base::CommitAll(files);
  } else {
    scan.Message += "no periodogram was written\n";
  }
  scan.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  scan.Message += base::FixedText(static_cast<base::Real>(scan.Seconds), 0, 4) + " seconds passed";
  return scan;
}

// The request's grid and switches into the workspace; the previous ones, for a stopped scan.
struct TakenSettings {
  analysis::PeriodogramSettings Periodogram;
  bool UseSigma = false, AllChannels = false;
};
TakenSettings Take(Workspace& work, const PeriodogramRequest& request) {
  const TakenSettings previous{work.Periodogram, work.Fit.UseSigma, work.Fit.AllChannels};
  work.Periodogram = request.Grid;
  work.Fit.UseSigma = request.UseSigma;
  work.Fit.AllChannels = request.AllChannels;
  return previous;
}
void GiveBack(Workspace& work, const TakenSettings& previous) {
  work.Periodogram = previous.Periodogram;
  work.Fit.UseSigma = previous.UseSigma;
  work.Fit.AllChannels = previous.AllChannels;
}

// Another method than least squares on channel 1 of the fit rows: its file is written only when
// it was computed, committed or handed to `batch`; the fit stays shown.
PeriodogramScan ScanByMethod(Workspace& work, const PeriodogramRequest& request,
                             const analysis::ScanProgress& progress, base::ReplacementBatch* batch,
                             const table::LoadedIdentities* runFiles) {
  const auto start = std::chrono::steady_clock::now();
  const TakenSettings previous = Take(work, request);
  const analysis::RowRange rows =
      analysis::FitRows(work.Table, work.Fit, work.View.FirstRow, work.View.LastRow);
  PeriodogramScan scan;
  analysis::MethodScanResult result = analysis::RunMethodScan(
      work.Table, rows, work.Fit, request.Grid, request.Method, work.Threads, progress);
  if (result.Stopped) {
    GiveBack(work, previous);
    scan.Stopped = true;
    return scan;
  }
  std::string message;
  if (!result.NotComputed.empty()) {
    message = "channel 1: not computed: " + result.NotComputed + "\n";
  } else {
    const std::string name = analysis::MethodFileName(
        analysis::PeriodogramStem(work.Document.DocumentPath), request.Method, request.Grid);
    if (runFiles)
      runFiles->Refuse(name);
    else
      table::RefuseLoadedFile(name, work.Document.LoadedFiles);
    base::ReplacingFile file(name, batch);
    analysis::WriteMethodFile(result, file);
    if (batch)
      batch->Add({&file});
    else
      file.Commit();
    scan.Outcome.FilesWritten = {name};
    work.LastPeriodogramFile = name;
    if (const std::string peak = analysis::MethodPeakText(result); !peak.empty())
      message = peak + "\n";
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  scan.Outcome.Messages.push_back(
      message + base::FixedText(static_cast<base::Real>(seconds), 0, 4) + " seconds passed");
  scan.Method = std::move(result);
  return scan;
}

// The spectral window over the grid's frequencies into `file` (frequency and window per line, in
// the 23-character form), checked against the loaded files before the scan; its highest peaks.
std::vector<analysis::WindowPeak> WriteSpectralWindow(const Workspace& work,
                                                      const analysis::PeriodogramSettings& grid,
                                                      const std::string& file,
                                                      base::ReplacementBatch* batch) {
  const base::Real fMin = 1 / grid.MaxPeriod;
  const base::Real df = (1 / grid.MinPeriod - fMin) / grid.FrequencyCount;
  double span = 0;
  const std::vector<double> window =
      SpectralWindowOf(work, fMin, df, grid.FrequencyCount + 1, &span);
  base::ReplacingFile out(file, batch);
  std::string line;
  for (int k = 0; k <= grid.FrequencyCount; ++k) {
    line = base::ExponentialText(fMin + k * df) + " " + base::ExponentialText(window[k]);
    out.WriteLine(line);
  }
  if (batch)
    batch->Add({&out});
  else
    out.Commit();
  return analysis::HighestWindowPeaks(window, static_cast<double>(fMin), static_cast<double>(df),
                                      span, ListedWindowPeaks);
}

}  // namespace

std::vector<double> SpectralWindowOf(const Workspace& work, base::Real fMin, base::Real df,
                                     int count, double* span) {
  const analysis::RowRange rows =
      analysis::FitRows(work.Table, work.Fit, work.View.FirstRow, work.View.LastRow);
  const analysis::ChannelPoints points =
      analysis::GatherChannelPoints(work.Table, rows, 1, work.Fit.UseSigma, work.Threads);
  std::vector<double> times(points.Count);
  // About the first time, so that the phases keep their digits in double.
  for (int i = 0; i < points.Count; ++i)
    times[i] = static_cast<double>(points.Time[i] - points.Time[0]);
  if (span) *span = times.empty() ? 0 : times.back() - times.front();
  return analysis::SpectralWindow(times, static_cast<double>(fMin), static_cast<double>(df), count,
                                  work.Threads);
}

std::string SpanRefusal(const analysis::PeriodogramCheck& check) {
  const std::string fewest = check.FewestFrequencies > 0
                                 ? "; --frequencies " + std::to_string(check.FewestFrequencies) +
                                       " is the fewest for D_phi <= 0.1"
                                 : "; not even --frequencies " +
                                       std::to_string(analysis::MaxFrequencyCount) +
                                       " gives D_phi <= 0.1: decrease the period interval";
  return check.DeltaTText + " " + check.DPhiText + ": " + check.Hint + fewest;
}

std::string ChosenCountNote(const analysis::PeriodogramCheck& check) {
  return std::to_string(check.Values.FrequencyCount) +
         " test frequencies, the fewest for D_phi <= "
         "0.1 over " +
         check.DeltaTText + " (--frequencies gives another count)";
}

std::string PeriodogramStemIn(const std::string& folder, const std::string& documentPath) {
  const std::string stem = analysis::PeriodogramStem(documentPath);
  if (folder.empty()) return stem;
  const std::size_t slash = stem.find_last_of('/');
  return (folder.back() == '/' ? folder : folder + "/") +
         (slash == std::string::npos ? stem : stem.substr(slash + 1));
}

PeriodogramScan ScanPeriodogram(Workspace& work, const PeriodogramRequest& request,
                                const analysis::ScanProgress& progress,
                                base::ReplacementBatch* batch,
                                const table::LoadedIdentities* runFiles) {
  if (request.Method.Method != analysis::PeriodMethod::LeastSquares)
    return ScanByMethod(work, request, progress, batch, runFiles);
  const TakenSettings previous = Take(work, request);
  const analysis::PeriodogramSettings& grid = request.Grid;
  const analysis::RowRange rows =
      analysis::FitRows(work.Table, work.Fit, work.View.FirstRow, work.View.LastRow);
  const int channels = work.Fit.AllChannels ? std::max(1, work.Table.ShownChannels) : 1;
  // The scan fits copies of the settings, so a stopped one leaves the fit as it was.
  const analysis::FitSettings fit = work.Fit;
  const analysis::TimeSpread spread = analysis::TimeSpreadOf(work.Table, rows, fit);
  // A grid the scan refuses computes nothing: its peaks are never asked for.
  const bool gridless = !analysis::PeriodogramRefusal(grid).empty();
  const base::Real deltaOmega =
      gridless ? 0
               : (analysis::TwoPi / grid.MinPeriod - analysis::TwoPi / grid.MaxPeriod) /
                     grid.FrequencyCount;
  analysis::PeakTracker peaks(analysis::PeakWidthSteps(spread.Span, deltaOmega));
  std::optional<table::LoadedIdentities> documentFiles;
  if (!runFiles) documentFiles.emplace(work.Document.LoadedFiles);
  const table::LoadedIdentities& loaded = runFiles ? *runFiles : *documentFiles;
  const std::string stem = PeriodogramStemIn(request.OutputFolder, work.Document.DocumentPath);
  // Checked with the others before any is written.
  if (request.Window) loaded.Refuse(stem + ".win");
  std::vector<base::Real> weightSums;
  if (request.Amplitude)
    for (int c = 1; c <= channels; ++c) {
      const analysis::ChannelPoints points =
          analysis::GatherChannelPoints(work.Table, rows, c, fit.UseSigma, work.Threads);
      base::Real sum = 0;
      for (int i = 0; i < points.Count; ++i) sum += points.Weight[i];
      weightSums.push_back(sum);
    }
  const std::optional<FilesScan> scanned = ScanToFiles(
      work.Table, rows, channels, fit, grid, stem, work.Threads, progress,
      [&](int first, int count, const std::vector<std::vector<base::Real>>& theta) {
        if (!theta.empty()) peaks.Add(first, count, theta[0].data());
        return true;
      },
      batch, loaded, request.ParametersOnly, request.Amplitude ? &weightSums : nullptr);
  PeriodogramScan scan;
  if (!scanned) {
    GiveBack(work, previous);
    scan.Stopped = true;
    return scan;
  }
  scan.Result = scanned->Result;
  scan.Outcome.Messages.push_back(scanned->Message);
  if (!scanned->ParameterFile.empty()) {
    scan.Outcome.FilesWritten = {scanned->ParameterFile};
    if (!scanned->PeriodogramFile.empty()) {
      scan.Outcome.FilesWritten.push_back(scanned->PeriodogramFile);
      work.LastPeriodogramFile = scanned->PeriodogramFile;
    }
    if (!scanned->AmplitudeFile.empty())
      scan.Outcome.FilesWritten.push_back(scanned->AmplitudeFile);
    if (request.Window) {
      const std::string file = stem + ".win";
      scan.WindowPeaks = WriteSpectralWindow(work, grid, file, batch);
      scan.Outcome.FilesWritten.push_back(file);
      for (const analysis::WindowPeak& peak : scan.WindowPeaks)
        scan.Outcome.Messages.push_back(analysis::WindowPeakText(peak));
    }
    if (work.FitShown.On) scan.Outcome.Add(View);
    work.FitShown.On = false;
  }
  if (scan.Result.ChannelsComputed > 0 && scan.Result.Computed[0]) {
    std::optional<base::Real> falseAlarm;
    const analysis::PeakTracker::Peak best = peaks.Best();
    std::optional<base::Real> independent;
    const analysis::AovFreedom freedom =
        analysis::AovFreedomOf(scan.Result.N, grid.TrendDegree, grid.HarmonicDegree);
    std::optional<int> permutations;
    if (analysis::FalseAlarmCovers(grid, fit)) {
      falseAlarm = analysis::BaluevFalseAlarm(best.Theta, scan.Result.N, 1 / grid.MinPeriod,
                                              spread.Variance);
    } else if (request.FalseAlarmTrials > 0) {
      falseAlarm = analysis::PermutationFalseAlarmOf(work.Table, rows, fit, grid, best.Theta,
                                                     request.FalseAlarmTrials,
                                                     request.FalseAlarmSeed, work.Threads)
                       .Probability;
      permutations = request.FalseAlarmTrials;
    } else if (!fit.Symmetric && freedom.Usable()) {
      // Baluev's form holds for the floating-mean sinusoid only; the multi-harmonic F test over
      // the grid's independent frequencies covers every trend and harmonic count.
      independent = analysis::IndependentFrequencies(analysis::GridOf(grid), spread.Span);
      falseAlarm = analysis::AovFalseAlarm(analysis::AovStatistic(best.Theta, freedom), freedom,
                                           *independent);
    }
    scan.Peaks = analysis::SummaryOf(0, work.Document.DocumentPath, peaks, grid,
                                     scan.Result.DeltaOmega, scan.Result.N, falseAlarm);
    scan.Peaks->FTestFrequencies = independent;
    scan.Peaks->PermutationTrials = permutations;
  }
  return scan;
}

bool TakeLastPeriodogram(Workspace& work) {
  if (!base::FileCanBeRead(work.LastPeriodogramFile)) return false;
  work.Document.DocumentFiles = {work.LastPeriodogramFile};
  return true;
}

std::string PeakText(const analysis::SummaryRow& peaks) {
  return "highest peak: period " + base::GeneralText(peaks.BestPeriod) + ", theta " +
         base::GeneralText(peaks.BestTheta) + ", false-alarm probability " +
         (peaks.FalseAlarm ? base::GeneralText(*peaks.FalseAlarm)
                           : std::string("not computed (the symmetric model, or too few points)")) +
         (peaks.FTestFrequencies
              ? " (F test of the model, Schwarzenberg-Czerny 1996, over " +
                    base::FixedText(*peaks.FTestFrequencies, 0, 1) + " independent frequencies)"
          : peaks.PermutationTrials ? " (the values shuffled over the times, " +
                                          std::to_string(*peaks.PermutationTrials) + " shuffles)"
                                    : std::string()) +
         (peaks.BestEdge == analysis::SummaryRow::Edge::First
              ? "; on the first frequency of the grid (the longest period): the true peak may "
                "lie outside"
          : peaks.BestEdge == analysis::SummaryRow::Edge::Last
              ? "; on the last frequency of the grid (the shortest period): the true peak may "
                "lie outside"
              : "");
}

std::optional<std::vector<std::string>> ReadNightList(const std::string& folder) {
  const std::string file = InFolder(folder, NightListFile);
  if (!base::FileCanBeRead(file)) return std::nullopt;
  std::vector<std::string> lines;
  base::LineReader reader(file);
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

NightsScan ScanNights(Workspace& work, const NightsRequest& request,
                      const analysis::ScanProgress& progress) {
  const auto start = std::chrono::steady_clock::now();
  const TakenSettings previous = Take(work, request.Scan);
  const analysis::PeriodogramSettings& grid = request.Scan.Grid;
  NightsScan batch;
  batch.SummaryFile = InFolder(request.Folder, BatchSummaryFile);
  auto finish = [&] {
    batch.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string message =
        base::FixedText(static_cast<base::Real>(batch.Seconds), 0, 4) + " seconds passed";
    if (!batch.Report.Empty()) message += "\n" + batch.Report.Text();
    batch.Outcome.Messages.push_back(message);
    return batch;
  };
  // The summary's sums are one per frequency: nothing is allocated for settings that are refused.
  if (const std::string refusal = analysis::PeriodogramRefusal(grid); !refusal.empty()) {
    batch.Report.Notes.push_back("periodogram not computed: " + refusal);
    return finish();
  }
  int nights = 0;
  // Every night's file is read by the run: no output of it may replace one.
  std::vector<std::string> read = work.Document.LoadedFiles;
  read.push_back(InFolder(request.Folder, NightListFile));
  for (const std::string& entry : request.ListLines)
    if (const std::string listed = table::NightStem(entry); !listed.empty()) {
      ++nights;
      read.push_back(InFolder(request.Folder, listed) + ".dat");
    }
  const table::LoadedIdentities readFiles(read);
  readFiles.Refuse(batch.SummaryFile);
  // Checked before the first night; written only when a night was computed.
  base::ReplacingFile summaryFile(batch.SummaryFile);
  // Each night is one share of the whole; within it, its pieces.
  constexpr int Share = 1000;
  const int frequencies = grid.FrequencyCount;
  analysis::NightsSummary summary(frequencies);
  std::vector<base::Real> nightTheta(frequencies + 1, 0);
  base::Real deltaOmega = 0;
  // The nights are read into a table of their own: the document stays as it is.
  table::ObservationTable night;
  const analysis::FitSettings fit = work.Fit;
  std::string lastPeriodogram;  // the ".dat" periodogram of the last night computed
  for (const std::string& entry : request.ListLines) {
    const std::string listed = table::NightStem(entry);
    if (listed.empty()) continue;
    const std::string stem = InFolder(request.Folder, listed);
    table::ReadNight(stem + ".dat", night, batch.Report);
    analysis::ScanProgress share;
    if (progress)
      share = [&progress, index = batch.Nights, nights](int done, int total) {
        const int part =
            total > 0 ? static_cast<int>(static_cast<long long>(done) * Share / total) : Share;
        return progress(index * Share + part, nights * Share);
      };
    // Channel 1's theta of the night, for the summary.
    const analysis::ThetaWindow keep = [&](int first, int count,
                                           const std::vector<std::vector<base::Real>>& theta) {
      std::copy(theta[0].begin(), theta[0].begin() + count, nightTheta.begin() + first);
      return true;
    };
    const std::optional<FilesScan> scanned =
        ScanToFiles(night, {1, night.RowCount}, 1, fit, grid, stem, work.Threads, share, keep,
                    nullptr, readFiles);
    if (!scanned) {
      GiveBack(work, previous);
      batch.Stopped = true;
      return batch;
    }
    const FilesScan& result = *scanned;
    ++batch.Nights;
    if (result.Result.ChannelsComputed == 0) {
      for (const std::string& note : result.Result.NotComputed)
        batch.Report.Notes.push_back(stem + ".dat: " + note);
      continue;
    }
    summary.Add(result.Result.S0[0], nightTheta);
    deltaOmega = result.Result.DeltaOmega;
    lastPeriodogram = result.PeriodogramFile;
    batch.Outcome.FilesWritten.push_back(result.ParameterFile);
    batch.Outcome.FilesWritten.push_back(result.PeriodogramFile);
    ++batch.NightsComputed;
  }
  if (!lastPeriodogram.empty()) {
    work.LastPeriodogramFile = lastPeriodogram;
    if (work.FitShown.On) batch.Outcome.Add(View);
    work.FitShown.On = false;
  }
  if (batch.NightsComputed > 0) {
    const base::Real omegaMin = analysis::TwoPi / grid.MaxPeriod;
    const int decimals = analysis::NightsSummaryDecimals(deltaOmega);
    for (int k = 0; k <= frequencies; ++k)
      summaryFile.WriteLine(analysis::NightsSummaryLine(
          (omegaMin + k * deltaOmega) / analysis::TwoPi, summary.At(k), decimals));
    summaryFile.Commit();
    batch.Outcome.FilesWritten.push_back(batch.SummaryFile);
  }
  return finish();
}

}  // namespace zet::session
