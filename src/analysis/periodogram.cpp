#include "analysis/periodogram.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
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

// Frequencies per window: theta is computed and handed on a window at a time, so that what a
// scan keeps does not grow with the number of frequencies.
constexpr int WindowPieces = 256;

// The trend-only fits and the channels' points into `head` (all but Theta and Frequency), then
// theta window by window in frequency order to `window`, which may stop the scan by returning
// false; `progress` (when given) is asked after every piece. False when stopped.
bool ScanWindows(const table::ObservationTable& table, RowRange rows, int channels,
                 const FitSettings& fit, const PeriodogramSettings& settings,
                 base::Parallelism threads, const ScanProgress* progress, PeriodogramResult& head,
                 const ThetaWindow& window) {
  channels = std::clamp(channels, 0, MaxChannels);
  head.S0.assign(channels, 0);
  head.Computed.assign(channels, false);
  auto notComputed = [&](int c, const std::string& reason) {
    head.NotComputed.push_back("channel " + std::to_string(c) +
                               ": periodogram not computed: " + reason);
  };
  if (const std::string refusal = PeriodogramRefusal(settings); !refusal.empty()) {
    for (int c = 1; c <= channels; ++c) notComputed(c, refusal);
    return true;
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
  head.DeltaOmega = deltaOmega;

  for (int c = 1; c <= channels; ++c) {
    const ChannelFitStatus status = trendOnly.Status[c];
    const bool fitted = status == ChannelFitStatus::Fitted;
    head.S0[c - 1] = fitted ? system.ResidualSum[c] : 0;
    // theta = 1 - S / S0 needs a residual to compare with.
    if (!fitted)
      notComputed(c, std::string("the trend-only fit failed: ") + NotFittedReason(status));
    else if (!(head.S0[c - 1] > 0))
      notComputed(c, "the trend-only fit leaves no residual");
    else
      head.Computed[c - 1] = true;
    head.ChannelsComputed += head.Computed[c - 1];
  }
  if (head.ChannelsComputed == 0) return true;
  std::vector<ScanPoints> points(channels);
  // Several channels are prepared side by side, a single one with its pages faulted in on
  // every thread.
  base::ParallelFor(channels, threads.Threads, [&](int index) {
    const int c = index + 1;
    points[index] =
        PrepareScanPoints(table, rows, c, fit, trendOnly.ChannelT_mean[c], trend, head.S0[index],
                          channels == 1 ? threads : base::Parallelism{1});
    points[index].Usable = head.Computed[index];
  });
  if (channels > 0) head.N = points[0].Usable ? points[0].Used : 0;

  std::vector<Rotations> rotations(channels);
  if (HasFastSums(harmonics, trend, fit.Symmetric))
    for (int c = 0; c < channels; ++c)
      if (points[c].Usable) rotations[c] = MakeRotations(points[c], deltaOmega, threads);
  const int pieces = (frequencies + 1 + PieceFrequencies - 1) / PieceFrequencies;
  std::atomic<bool> stop{progress && !(*progress)(0, pieces * channels)};
  std::atomic<int> done{0};
  // An unusable frequency keeps the previous residual sum: its theta repeats the previous one,
  // and before the first frequency stands the trend-only fit itself, theta 0.
  std::vector<Real> previous(channels, 0);
  std::vector<std::vector<Real>> theta(channels);
  for (int firstPiece = 0; firstPiece < pieces && !stop; firstPiece += WindowPieces) {
    const int windowPieces = std::min(WindowPieces, pieces - firstPiece);
    const int first = firstPiece * PieceFrequencies;
    const int count = std::min(frequencies + 1 - first, windowPieces * PieceFrequencies);
    for (auto& values : theta) values.assign(count, 0);
    base::ParallelFor(windowPieces * channels, threads.Threads, [&](int task) {
      if (stop.load(std::memory_order_relaxed)) return;
      const int c = task / windowPieces, piece = firstPiece + task % windowPieces;
      if (points[c].Usable) {
        const int from = piece * PieceFrequencies;
        const int last = std::min(frequencies, from + PieceFrequencies - 1);
        ScanPiece(points[c], &rotations[c], fit, trend, harmonics, omegaMin, deltaOmega, from, last,
                  theta[c].data() + (from - first));
      }
      if (progress && !(*progress)(++done, pieces * channels)) stop = true;
    });
    if (stop) break;
    for (int c = 0; c < channels; ++c)
      for (Real& value : theta[c]) {
        if (std::isnan(value)) value = previous[c];
        previous[c] = value;
      }
    if (!window(first, count, theta)) stop = true;
  }
  return !stop;
}

// The parameter line of the ".p" file.
std::string ParameterLine(const table::ObservationTable& table, const PeriodogramSettings& settings,
                          const PeriodogramResult& head) {
  const Real tFirst = FirstNonZeroTime(table), tLast = LastNonZeroTime(table);
  const int n = head.N;
  const Real span = 1 / settings.MinPeriod - 1 / settings.MaxPeriod;
  const Real r = n > 1 ? (tLast - tFirst) * n / (n - 1) * span : 1;
  return base::ExponentialText(settings.MinPeriod) + " " +
         base::ExponentialText(settings.MaxPeriod) + " " + std::to_string(settings.TrendDegree) +
         " " + std::to_string(settings.HarmonicDegree) + " " +
         std::to_string(settings.FrequencyCount) + " " +
         base::ExponentialText(head.S0.empty() ? 0 : head.S0[0]) + " " + std::to_string(n) + " " +
         base::ExponentialText(tFirst) + " " + base::ExponentialText(tLast) + " " +
         base::ExponentialText(r);
}

// The scan written as it goes; `night`, when given, also sees every window of theta. Nothing
// is written when no channel is computed.
std::optional<PeriodogramResult> ScanToFiles(const table::ObservationTable& table, RowRange rows,
                                             int channels, const FitSettings& fit,
                                             const PeriodogramSettings& settings, FitShown& shown,
                                             const std::string& stem, base::Parallelism threads,
                                             const ScanProgress& progress, const ThetaWindow* night,
                                             base::ReplacementBatch* batch = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  PeriodogramResult result;
  // The files of a long scan take their time too: while they are written the count stays
  // where the pieces left it.
  std::atomic<int> lastDone{0}, lastTotal{1};
  const ScanProgress counted = [&](int done, int total) {
    lastTotal = total;
    int seen = lastDone;
    while (done > seen && !lastDone.compare_exchange_weak(seen, done)) {
    }
    return progress(done, total);
  };
  auto goOn = [&] { return !progress || progress(lastDone, lastTotal); };
  const int trend = settings.TrendDegree, harmonics = settings.HarmonicDegree;
  const Real omegaMin = TwoPi / settings.MaxPeriod;
  std::optional<base::ReplacingFile> parameters, periodogram;
  std::string line;
  const ThetaWindow write = [&](int first, int count, const std::vector<std::vector<Real>>& theta) {
    if (!periodogram) {
      result.ParameterFile = PeriodogramFileName(stem, trend, harmonics, ".p");
      result.PeriodogramFile = PeriodogramFileName(stem, trend, harmonics, ".dat");
      parameters.emplace(result.ParameterFile, batch);
      parameters->WriteLine(ParameterLine(table, settings, result));
      periodogram.emplace(result.PeriodogramFile, batch);
    }
    for (int k = first; k < first + count; ++k) {
      // Stopped while writing: the unfinished files are removed, the old ones stay.
      if (k > 0 && k % 16384 == 0 && !goOn()) return false;
      // One line built in place: no text is made per number.
      line.resize((theta.size() + 1) * (base::ExponentialLength + 1) + 2);
      char* at = base::WriteExponential(line.data(), (omegaMin + k * result.DeltaOmega) / TwoPi);
      for (std::size_t c = 0; c < theta.size(); ++c) {
        *at++ = ' ';
        if (result.Computed[c])
          at = base::WriteExponential(at, theta[c][k - first]);
        else
          *at++ = 'r';
      }
      *at++ = '\r';
      *at++ = '\n';
      periodogram->Write(std::string_view(line.data(), static_cast<std::size_t>(at - line.data())));
    }
    return !night || (*night)(first, count, theta);
  };
  if (!ScanWindows(table, rows, channels, fit, settings, threads, progress ? &counted : nullptr,
                   result, write))
    return std::nullopt;
  for (const std::string& note : result.NotComputed) result.Message += note + "\n";
  if (periodogram) {
    // The last chance to stop before the old files are replaced.
    if (!goOn()) return std::nullopt;
    if (batch)
      batch->Add({&*parameters, &*periodogram});
    else
      base::CommitAll({&*parameters, &*periodogram});
    // The scan fitted copies of the settings, so they stand as they were; the fit is hidden.
    shown.On = false;
  } else {
    result.Message += "no periodogram was written\n";
  }
  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.Message += base::FixedText(static_cast<Real>(result.Seconds), 0, 4) + " seconds passed";
  return result;
}

}  // namespace

PeriodogramResult ComputePeriodogram(const table::ObservationTable& table, RowRange rows,
                                     int channels, const FitSettings& fit,
                                     const PeriodogramSettings& settings,
                                     base::Parallelism threads) {
  PeriodogramResult result;
  const int frequencies = settings.FrequencyCount;
  ScanWindows(table, rows, channels, fit, settings, threads, nullptr, result,
              [&](int first, int count, const std::vector<std::vector<Real>>& theta) {
                if (result.Theta.empty())
                  result.Theta.assign(theta.size(), std::vector<Real>(frequencies + 1, 0));
                for (std::size_t c = 0; c < theta.size(); ++c)
                  std::copy(theta[c].begin(), theta[c].begin() + count,
                            result.Theta[c].begin() + first);
                return true;
              });
  if (!result.Theta.empty()) {
    const Real omegaMin = TwoPi / settings.MaxPeriod;
    result.Frequency.resize(frequencies + 1);
    for (int k = 0; k <= frequencies; ++k)
      result.Frequency[k] = (omegaMin + k * result.DeltaOmega) / TwoPi;
  }
  return result;
}

PeriodogramResult ScanPeriodogram(const table::ObservationTable& table, RowRange rows, int channels,
                                  FitSettings& fit, const PeriodogramSettings& settings,
                                  FitShown& shown, const std::string& stem,
                                  base::Parallelism threads) {
  return *ScanToFiles(table, rows, channels, fit, settings, shown, stem, threads, ScanProgress(),
                      nullptr);
}

std::optional<PeriodogramResult> ScanPeriodogram(
    const table::ObservationTable& table, RowRange rows, int channels, FitSettings& fit,
    const PeriodogramSettings& settings, FitShown& shown, const std::string& stem,
    base::Parallelism threads, const ScanProgress& progress, const ThetaWindow& watch,
    base::ReplacementBatch* batch) {
  return ScanToFiles(table, rows, channels, fit, settings, shown, stem, threads, progress,
                     watch ? &watch : nullptr, batch);
}

BatchResult ScanBatch(table::ObservationTable& table, const std::vector<std::string>& listLines,
                      FitSettings& fit, const PeriodogramSettings& settings, FitShown& shown,
                      const std::string& summaryFile, base::Parallelism threads) {
  return *ScanBatch(table, listLines, fit, settings, shown, summaryFile, threads, ScanProgress());
}

std::optional<BatchResult> ScanBatch(table::ObservationTable& table,
                                     const std::vector<std::string>& listLines, FitSettings& fit,
                                     const PeriodogramSettings& settings, FitShown& shown,
                                     const std::string& summaryFile, base::Parallelism threads,
                                     const ScanProgress& progress) {
  const auto start = std::chrono::steady_clock::now();
  int nights = 0;
  for (const std::string& entry : listLines) nights += !table::NightStem(entry).empty();
  // Each night is one share of the whole; within it, its pieces.
  constexpr int Share = 1000;
  BatchResult batch;
  batch.SummaryFile = summaryFile;
  // The summary's sums are one per frequency: nothing is allocated for settings that are refused.
  if (const std::string refusal = PeriodogramRefusal(settings); !refusal.empty()) {
    batch.Report.Notes.push_back("periodogram not computed: " + refusal);
    return batch;
  }
  const int frequencies = settings.FrequencyCount;
  Real totalWeight = 0;
  std::vector<Real> sum(frequencies + 1, 0), squares(frequencies + 1, 0);
  std::vector<Real> minimum(frequencies + 1, 0), maximum(frequencies + 1, 0);
  std::vector<Real> nightTheta(frequencies + 1, 0);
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
    // Channel 1's theta of the night, for the summary.
    const ThetaWindow keep = [&](int first, int count,
                                 const std::vector<std::vector<Real>>& theta) {
      std::copy(theta[0].begin(), theta[0].begin() + count, nightTheta.begin() + first);
      return true;
    };
    const std::optional<PeriodogramResult> scanned = ScanToFiles(
        table, {1, table.RowCount}, 1, fit, settings, shown, stem, threads, share, &keep);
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
      const Real theta = nightTheta[k];
      sum[k] += s0 * theta;
      squares[k] += s0 * theta * theta;
      minimum[k] = batch.NightsComputed == 0 ? theta : std::min(minimum[k], theta);
      maximum[k] = batch.NightsComputed == 0 ? theta : std::max(maximum[k], theta);
    }
    deltaOmega = night.DeltaOmega;
    batch.LastPeriodogramFile = night.PeriodogramFile;
    ++batch.NightsComputed;
  }
  if (batch.NightsComputed > 0) {
    const Real omegaMin = TwoPi / settings.MaxPeriod;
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
      line = base::FixedText((omegaMin + k * deltaOmega) / TwoPi, decimals + 2, decimals);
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
