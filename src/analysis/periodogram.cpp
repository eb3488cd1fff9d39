#include "analysis/periodogram.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <utility>

#include "analysis/periodogram_scan.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"
#include "table/night_file.h"

namespace zet::analysis {
namespace {

// The time of the first and of the last row whose channel-1 value is not 0; 0 when none is.
Real FirstNonZeroTime(const table::ObservationTable& table) {
  const auto& value = table.Channels[1].Value;
  const int rows = std::min<int>(table.RowCount, static_cast<int>(value.size()) - 1);
  for (int r = 1; r <= rows; ++r)
    if (value[r] != 0) return table.Time[r];
  return 0;
}

Real LastNonZeroTime(const table::ObservationTable& table) {
  const auto& value = table.Channels[1].Value;
  const int rows = std::min<int>(table.RowCount, static_cast<int>(value.size()) - 1);
  for (int r = rows; r >= 1; --r)
    if (value[r] != 0) return table.Time[r];
  return 0;
}

// ComputePeriodogram asking `progress` (when given) after every piece; `stopped` tells whether
// it said to stop, and then the result is incomplete.
PeriodogramResult ComputeWithProgress(const table::ObservationTable& table, RowRange rows,
                                      int channels, const FitSettings& fit,
                                      const PeriodogramSettings& settings, int threads,
                                      const ScanProgress* progress, bool& stopped) {
  PeriodogramResult result;
  channels = std::clamp(channels, 0, MaxChannels);
  result.S0.assign(channels, 0);
  result.Computed.assign(channels, false);
  auto notComputed = [&](int c, const std::string& reason) {
    result.NotComputed.push_back("channel " + std::to_string(c) +
                                 ": periodogram not computed: " + reason);
  };
  if (const std::string refusal = PeriodogramRefusal(settings); !refusal.empty()) {
    for (int c = 1; c <= channels; ++c) notComputed(c, refusal);
    return result;
  }
  const int trend = settings.TrendDegree, harmonics = settings.HarmonicDegree;
  const int frequencies = settings.FrequencyCount;

  FitSettings trendOnly = ModelAt(fit, trend, 0, fit.AngularFrequency[0]);
  NormalSystem system;
  RunFit(table, rows, channels, trendOnly, system);
  rows.First = std::max(rows.First, 1);
  rows.Last = std::min(rows.Last, table.RowCount);

  const Real omegaMin = TwoPi / settings.MaxPeriod, omegaMax = TwoPi / settings.MinPeriod;
  const Real deltaOmega = (omegaMax - omegaMin) / frequencies;
  result.DeltaOmega = deltaOmega;
  result.Frequency.resize(frequencies + 1);
  for (int k = 0; k <= frequencies; ++k) result.Frequency[k] = (omegaMin + k * deltaOmega) / TwoPi;

  std::vector<ScanPoints> points(channels);
  result.Theta.assign(channels, std::vector<Real>(frequencies + 1, 0));
  for (int c = 1; c <= channels; ++c) {
    const ChannelFitStatus status = trendOnly.Status[c];
    const bool fitted = status == ChannelFitStatus::Fitted;
    result.S0[c - 1] = fitted ? system.ResidualSum[c] : 0;
    // theta = 1 - S / S0 needs a residual to compare with.
    if (!fitted)
      notComputed(c, std::string("the trend-only fit failed: ") + NotFittedReason(status));
    else if (!(result.S0[c - 1] > 0))
      notComputed(c, "the trend-only fit leaves no residual");
    else
      result.Computed[c - 1] = true;
    result.ChannelsComputed += result.Computed[c - 1];
  }
  // Several channels are prepared side by side, a single one with its pages faulted in on
  // every thread.
  base::ParallelFor(channels, threads, [&](int index) {
    const int c = index + 1;
    points[index] = PrepareScanPoints(table, rows, c, fit, trendOnly.ChannelT_mean[c], trend,
                                      result.S0[index], channels == 1 ? threads : 1);
    points[index].Usable = result.Computed[index];
  });
  if (channels > 0) result.N = points[0].Usable ? points[0].Used : 0;

  std::vector<Rotations> rotations(channels);
  if (HasFastSums(harmonics, trend, fit.Symmetric))
    for (int c = 0; c < channels; ++c)
      if (points[c].Usable) rotations[c] = MakeRotations(points[c], deltaOmega, threads);
  const int pieces = (frequencies + 1 + PieceFrequencies - 1) / PieceFrequencies;
  std::atomic<bool> stop{progress && !(*progress)(0, pieces * channels)};
  std::atomic<int> done{0};
  base::ParallelFor(pieces * channels, threads, [&](int task) {
    if (stop.load(std::memory_order_relaxed)) return;
    const int c = task / pieces, piece = task % pieces;
    if (points[c].Usable) {
      const int first = piece * PieceFrequencies;
      const int last = std::min(frequencies, first + PieceFrequencies - 1);
      ScanPiece(points[c], &rotations[c], fit, trend, harmonics, omegaMin, deltaOmega, first, last,
                result.Theta[c].data());
    }
    if (progress && !(*progress)(++done, pieces * channels)) stop = true;
  });
  stopped = stop;
  if (stopped) return result;
  // An unusable frequency keeps the previous residual sum: its theta repeats the previous one,
  // and before the first frequency stands the trend-only fit itself, theta 0.
  for (auto& theta : result.Theta) {
    Real previous = 0;
    for (Real& value : theta) {
      if (std::isnan(value)) value = previous;
      previous = value;
    }
  }
  return result;
}

}  // namespace

PeriodogramResult ComputePeriodogram(const table::ObservationTable& table, RowRange rows,
                                     int channels, const FitSettings& fit,
                                     const PeriodogramSettings& settings, int threads) {
  bool stopped = false;
  return ComputeWithProgress(table, rows, channels, fit, settings, threads, nullptr, stopped);
}

PeriodogramResult ScanPeriodogram(const table::ObservationTable& table, RowRange rows, int channels,
                                  FitSettings& fit, const PeriodogramSettings& settings,
                                  FitShown& shown, const std::string& stem, int threads) {
  return *ScanPeriodogram(table, rows, channels, fit, settings, shown, stem, threads,
                          ScanProgress());
}

std::optional<PeriodogramResult> ScanPeriodogram(const table::ObservationTable& table,
                                                 RowRange rows, int channels, FitSettings& fit,
                                                 const PeriodogramSettings& settings,
                                                 FitShown& shown, const std::string& stem,
                                                 int threads, const ScanProgress& progress) {
  const auto start = std::chrono::steady_clock::now();
  bool stopped = false;
  // The files of a long scan take their time too; while they are written the count stays full.
  std::atomic<int> lastTotal{1};
  const ScanProgress counted = [&](int done, int total) {
    lastTotal = total;
    return progress(done, total);
  };
  PeriodogramResult result = ComputeWithProgress(table, rows, channels, fit, settings, threads,
                                                 progress ? &counted : nullptr, stopped);
  if (stopped) return std::nullopt;
  for (const std::string& note : result.NotComputed) result.Message += note + "\n";
  if (result.ChannelsComputed == 0) {
    result.Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.Message += "no periodogram was written";
    return result;
  }
  const int trend = settings.TrendDegree, harmonics = settings.HarmonicDegree;
  result.ParameterFile = PeriodogramFileName(stem, trend, harmonics, ".p");
  result.PeriodogramFile = PeriodogramFileName(stem, trend, harmonics, ".dat");

  base::ReplacingFile parameters(result.ParameterFile);
  const Real tFirst = FirstNonZeroTime(table), tLast = LastNonZeroTime(table);
  const int n = result.N;
  const Real span = 1 / settings.MinPeriod - 1 / settings.MaxPeriod;
  const Real r = n > 1 ? (tLast - tFirst) * n / (n - 1) * span : 1;
  parameters.WriteLine(base::ExponentialText(settings.MinPeriod) + " " +
                       base::ExponentialText(settings.MaxPeriod) + " " + std::to_string(trend) +
                       " " + std::to_string(harmonics) + " " +
                       std::to_string(settings.FrequencyCount) + " " +
                       base::ExponentialText(result.S0.empty() ? 0 : result.S0[0]) + " " +
                       std::to_string(n) + " " + base::ExponentialText(tFirst) + " " +
                       base::ExponentialText(tLast) + " " + base::ExponentialText(r));

  base::ReplacingFile periodogram(result.PeriodogramFile);
  std::string line;
  for (std::size_t k = 0; k < result.Frequency.size(); ++k) {
    // Stopped while writing: the unfinished files are removed, the old ones stay.
    if (progress && k % 16384 == 0 && !progress(lastTotal, lastTotal)) return std::nullopt;
    line = base::ExponentialText(result.Frequency[k]);
    for (std::size_t c = 0; c < result.Theta.size(); ++c)
      line += result.Computed[c] ? " " + base::ExponentialText(result.Theta[c][k]) : " r";
    periodogram.WriteLine(line);
  }
  base::CommitAll({&parameters, &periodogram});
  // The scan fitted copies of the settings, so they stand as they were; the fit is hidden.
  shown.On = false;

  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.Message += base::FixedText(static_cast<Real>(result.Seconds), 0, 4) + " seconds passed";
  return result;
}

BatchResult ScanBatch(table::ObservationTable& table, const std::vector<std::string>& listLines,
                      FitSettings& fit, const PeriodogramSettings& settings, FitShown& shown,
                      const std::string& summaryFile, int threads) {
  return *ScanBatch(table, listLines, fit, settings, shown, summaryFile, threads, ScanProgress());
}

std::optional<BatchResult> ScanBatch(table::ObservationTable& table,
                                     const std::vector<std::string>& listLines, FitSettings& fit,
                                     const PeriodogramSettings& settings, FitShown& shown,
                                     const std::string& summaryFile, int threads,
                                     const ScanProgress& progress) {
  const auto start = std::chrono::steady_clock::now();
  int nights = 0;
  for (const std::string& entry : listLines) nights += !table::NightStem(entry).empty();
  // Each night is one share of the whole; within it, its pieces.
  constexpr int Share = 1000;
  BatchResult batch;
  batch.SummaryFile = summaryFile;
  const int frequencies = settings.FrequencyCount;
  Real totalWeight = 0;
  std::vector<Real> sum(frequencies + 1, 0), squares(frequencies + 1, 0);
  std::vector<Real> minimum(frequencies + 1, 0), maximum(frequencies + 1, 0);
  std::vector<Real> frequency;
  Real deltaOmega = 0;
  for (const std::string& entry : listLines) {
    const std::string stem = table::NightStem(entry);
    if (stem.empty()) continue;
    table::ReadNight(stem + ".dat", table, batch.Report);
    ScanProgress share;
    if (progress)
      share = [&progress, index = batch.Nights, nights](int done, int total) {
        const int part =
            total > 0 ? static_cast<int>(static_cast<long long>(done) * Share / total) : Share;
        return progress(index * Share + part, nights * Share);
      };
    const std::optional<PeriodogramResult> scanned =
        ScanPeriodogram(table, {1, table.RowCount}, 1, fit, settings, shown, stem, threads, share);
    if (!scanned) return std::nullopt;
    const PeriodogramResult& night = *scanned;
    ++batch.Nights;
    if (night.ChannelsComputed == 0) {
      for (const std::string& note : night.NotComputed)
        batch.Report.Notes.push_back(stem + ".dat: " + note);
      continue;
    }
    const Real s0 = night.S0[0];
    totalWeight += s0;
    for (int k = 0; k <= frequencies; ++k) {
      const Real theta = night.Theta[0][k];
      sum[k] += s0 * theta;
      squares[k] += s0 * theta * theta;
      minimum[k] = batch.NightsComputed == 0 ? theta : std::min(minimum[k], theta);
      maximum[k] = batch.NightsComputed == 0 ? theta : std::max(maximum[k], theta);
    }
    frequency = night.Frequency;
    deltaOmega = night.DeltaOmega;
    batch.LastPeriodogramFile = night.PeriodogramFile;
    ++batch.NightsComputed;
  }
  if (batch.NightsComputed > 0) {
    int decimals = static_cast<int>(std::trunc(std::log10(deltaOmega) + 1));
    // A grid finer than 1 gives no positive count: then enough decimals to tell neighbours apart.
    if (decimals <= 0)
      decimals = std::clamp(1 - static_cast<int>(std::floor(std::log10(deltaOmega))), 1, 18);
    base::ReplacingFile file(summaryFile);
    std::string line;
    for (int k = 0; k <= frequencies; ++k) {
      const Real mean = totalWeight > 0 ? sum[k] / totalWeight : 0;
      const Real radicand = totalWeight > 0 ? squares[k] / totalWeight - mean * mean : 0;
      const Real sigma = radicand > 0 ? std::sqrt(radicand) : 0;
      line = base::FixedText(frequency[k], decimals + 2, decimals);
      base::AppendFixed(line, sigma, 9, 6);
      base::AppendFixed(line, mean - sigma, 10, 6);
      base::AppendFixed(line, mean + sigma, 9, 6);
      base::AppendFixed(line, minimum[k], 9, 6);
      base::AppendFixed(line, maximum[k], 9, 6);
      base::AppendFixed(line, mean, 9, 6);
      file.WriteLine(line);
    }
    file.Commit();
  }
  batch.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return batch;
}

}  // namespace zet::analysis
