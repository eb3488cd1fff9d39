#include "analysis/periodogram.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

#include "analysis/periodogram_scan.h"
#include "base/thread_pool.h"

namespace zet::analysis {
namespace {

// Frequencies per window: theta is computed and handed on a window at a time, so that what a
// scan keeps does not grow with the number of frequencies.
constexpr int WindowPieces = 256;

}  // namespace

bool ScanThetaWindows(const table::ObservationTable& table, RowRange rows, int channels,
                      const FitSettings& fit, const PeriodogramSettings& settings,
                      base::Parallelism threads, const ScanProgress& progress,
                      PeriodogramResult& head, const ThetaWindow& window) {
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
  std::atomic<bool> stop{progress && !progress(0, pieces * channels)};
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
      if (progress && !progress(++done, pieces * channels)) stop = true;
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

PeriodogramResult ComputePeriodogram(const table::ObservationTable& table, RowRange rows,
                                     int channels, const FitSettings& fit,
                                     const PeriodogramSettings& settings,
                                     base::Parallelism threads) {
  PeriodogramResult result;
  const int frequencies = settings.FrequencyCount;
  ScanThetaWindows(table, rows, channels, fit, settings, threads, ScanProgress(), result,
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

NightsSummary::NightsSummary(int frequencies)
    : sum_(frequencies + 1, 0),
      squares_(frequencies + 1, 0),
      minimum_(frequencies + 1, 0),
      maximum_(frequencies + 1, 0) {}

void NightsSummary::Add(Real s0, const std::vector<Real>& theta) {
  totalWeight_ += s0;
  for (std::size_t k = 0; k < sum_.size(); ++k) {
    const Real value = theta[k];
    sum_[k] += s0 * value;
    squares_[k] += s0 * value * value;
    minimum_[k] = nights_ == 0 ? value : std::min(minimum_[k], value);
    maximum_[k] = nights_ == 0 ? value : std::max(maximum_[k], value);
  }
  ++nights_;
}

NightsSummary::Values NightsSummary::At(int k) const {
  Values values;
  values.Mean = totalWeight_ > 0 ? sum_[k] / totalWeight_ : 0;
  const Real radicand =
      totalWeight_ > 0 ? squares_[k] / totalWeight_ - values.Mean * values.Mean : 0;
  values.Sigma = radicand > 0 ? std::sqrt(radicand) : 0;
  values.Minimum = minimum_[k];
  values.Maximum = maximum_[k];
  return values;
}

}  // namespace zet::analysis
