#include "analysis/polynomial_fit.h"

#include <algorithm>
#include <cmath>

namespace zet::analysis {

RowRange FitRows(const table::ObservationTable& table, const FitSettings& settings, int firstRow,
                 int lastRow) {
  if (settings.VisibleRowsOnly) return {std::max(firstRow, 1), std::min(lastRow, table.RowCount)};
  return {1, table.RowCount};
}

int DistinctPointCount(const table::ObservationTable& table, int channel) {
  const int rows = table.RowCount;
  const int h = rows / 2;
  if (2 * h != rows) return rows;
  const auto& value = table.Channels[channel].Value;
  if (value.size() <= static_cast<std::size_t>(rows)) return rows;
  for (int r = h; r >= 2; --r)
    if (value[r] != value[h + r]) return rows;
  return h;
}

namespace {

// The weights of channel c's points: 1, or 1/sigma^2 from the error values with UseSigma; 0
// for a point whose error is 0 or not finite, which cannot be weighted.
class PointWeights {
 public:
  PointWeights(const table::ObservationTable& table, const FitSettings& settings, int channel) {
    if (settings.UseSigma && table.ErrorPairsOn &&
        static_cast<std::size_t>(channel) < table.ErrorValues.size()) {
      errors_ = table.ErrorValues[channel].data();
      size_ = static_cast<int>(table.ErrorValues[channel].size());
    }
  }
  Real Of(int row) const {
    if (!errors_ || row >= size_) return 1;
    const Real sigma = errors_[row];
    if (!std::isfinite(sigma) || sigma == 0) return 0;
    return 1 / (sigma * sigma);
  }

 private:
  const double* errors_ = nullptr;
  int size_ = 0;
};

// Below this share of the value scatter the residual sum is summed point by point.
constexpr Real ExactResidualShare = 1e-6L;

template <typename Used>
Real ResidualSumOf(const table::ObservationTable& table, RowRange rows, int c,
                   const FitSettings& settings, Real tMean, const ChannelSystem& fit, int n,
                   const PointWeights& weight, const Used& used) {
  std::array<Real, BasisCapacity + 1> f{};
  Real sum = 0;
  for (int r = rows.First; r <= rows.Last; ++r) {
    if (!used(r)) continue;
    EvaluateBasis(settings, tMean, table.Time[r], f.data());
    Real fitted = 0;
    for (int k = 1; k <= n; ++k) fitted += fit.Coefficient[k] * f[k];
    const Real residual = table.Channels[c].Value[r] - fitted;
    sum += weight.Of(r) * residual * residual;
  }
  return sum;
}

}  // namespace

FitOutcome RunFit(const table::ObservationTable& table, RowRange rows, int channels,
                  FitSettings& settings, NormalSystem& system) {
  FitOutcome outcome;
  const int n = ParameterCount(settings);
  system.ParameterCount = n;
  rows.First = std::max(rows.First, 1);
  rows.Last = std::min(rows.Last, table.RowCount);
  channels = std::clamp(channels, 0, MaxChannels);

  // One block of split columns (about 0.9 MB) per thread, kept from fit to fit.
  static thread_local std::unique_ptr<SplitBlock> storage = std::make_unique<SplitBlock>();
  SplitBlock* block = storage.get();

  for (int c = 1; c <= channels; ++c) {
    settings.nse = DistinctPointCount(table, c);
    const auto& time = table.Time;
    const auto& value = table.Channels[c].Value;
    const PointWeights weight(table, settings, c);
    const auto& flags = table.Channels[c].PointFlag;
    const int flagCount = static_cast<int>(flags.size());
    auto used = [&](int r) { return r < flagCount && flags[r] != 0 && weight.Of(r) > 0; };

    int points = 0;
    Real timeSum = 0, weightSum = 0, weightedValueSum = 0;
    for (int r = rows.First; r <= rows.Last; ++r)
      if (used(r)) {
        const Real w = weight.Of(r);
        ++points;
        timeSum += time[r];
        weightSum += w;
        weightedValueSum += w * value[r];
      }
    ChannelFitStatus status = ChannelFitStatus::Fitted;
    Real tMean = 0;
    if (points == 0) {
      status = ChannelFitStatus::NoPoints;
    } else if (points <= n) {
      status = ChannelFitStatus::NoDegreesOfFreedom;
    } else {
      if (settings.AutoMeanTime) tMean = timeSum / points;
      if (settings.RoundMeanTime) tMean = std::nearbyint(tMean);
      // The values enter less their weighted mean; as f_1 = 1 in every model this changes only
      // C_1, by exactly that mean, and keeps the sums small.
      const Real offset = weightedValueSum / weightSum;

      ClearSystem(system, c);
      Real squareSum = 0;
      block->Count = 0;
      for (int r = rows.First; r <= rows.Last; ++r) {
        if (!used(r)) continue;
        const int i = block->Count;
        EvaluateBasisWith(settings, tMean, time[r],
                          [&](int j, Real value) { block->Column[j].Set(i, value); });
        const Real w = weight.Of(r);
        const Real y = value[r] - offset;
        block->Weight[i] = w;
        block->Column[n + 1].Set(i, y);
        squareSum += w * y * y;
        if (++block->Count == BlockPoints) {
          AccumulateSplitBlock(system, c, *block);
          block->Count = 0;
        }
      }
      if (block->Count > 0) AccumulateSplitBlock(system, c, *block);

      if (!TestAndInvert(system, c)) {
        status = ChannelFitStatus::Singular;
      } else {
        // The inverse is committed; the coefficients follow it at once.
        Solve(system, c);
        ChannelSystem& fit = ChannelOf(system, c);
        // S = y'Wy - C'b at the solution, without a second pass over the points. When the fit
        // explains nearly everything that difference cancels too many digits, and the residuals
        // are summed point by point instead.
        Real residualSum = squareSum;
        for (int k = 1; k <= n; ++k) residualSum -= fit.Coefficient[k] * system.RightSide[k];
        fit.Coefficient[1] += offset;
        if (!(residualSum > ExactResidualShare * squareSum))
          residualSum = ResidualSumOf(table, rows, c, settings, tMean, fit, n, weight, used);
        Residuals(system, c, residualSum, points, weightSum);
        settings.ChannelT_mean[c] = tMean;
        settings.T_mean = tMean;
        ++outcome.ChannelsFitted;
      }
    }
    settings.Status[c] = status;
    if (status != ChannelFitStatus::Fitted) {
      if (!outcome.Message.empty()) outcome.Message += "\n";
      outcome.Message += "channel " + std::to_string(c) + " not fitted: " + NotFittedReason(status);
    }
  }
  return outcome;
}

Real FitValue(const FitSettings& settings, const NormalSystem& system, int channel, Real t) {
  std::array<Real, BasisCapacity + 1> f{};
  EvaluateBasis(settings, settings.ChannelT_mean[channel], t, f.data());
  return FitValue(system, channel, f.data());
}

Real FitSigma(const FitSettings& settings, const NormalSystem& system, int channel, Real t) {
  std::array<Real, BasisCapacity + 1> f{};
  EvaluateBasis(settings, settings.ChannelT_mean[channel], t, f.data());
  return FitSigma(system, channel, f.data());
}

FitSamples SampleFit(const FitSettings& settings, const NormalSystem& system, int channel,
                     Real from, Real to, int count) {
  FitSamples samples;
  if (count < 1) return samples;
  samples.Time.resize(count);
  samples.Value.resize(count);
  samples.Sigma.resize(count);
  const Real step = count > 1 ? (to - from) / (count - 1) : 0;
  std::array<Real, BasisCapacity + 1> f{};
  for (int g = 0; g < count; ++g) {
    const Real t = from + g * step;
    EvaluateBasis(settings, settings.ChannelT_mean[channel], t, f.data());
    samples.Time[g] = t;
    samples.Value[g] = FitValue(system, channel, f.data());
    samples.Sigma[g] = FitSigma(system, channel, f.data());
  }
  return samples;
}

bool Detrend(table::ObservationTable& table, int channels, const FitSettings& settings,
             const NormalSystem& system, FitShown& shown, bool trendOnly) {
  if (!shown.On || table.RowCount <= 0) return false;
  channels = std::clamp(channels, 0, MaxChannels);
  for (int c = 1; c <= channels; ++c) {
    const ChannelSystem* fit = FindChannel(system, c);
    if (!fit || settings.Status[c] != ChannelFitStatus::Fitted) continue;
    const Real tMean = settings.ChannelT_mean[c];
    auto& value = table.Channels[c].Value;
    for (int r = 1; r <= table.RowCount; ++r) {
      if (!table.Present(r, c)) continue;
      if (trendOnly) {
        const Real dt = table.Time[r] - tMean;
        Real power = 1, trend = 0;
        for (int k = 2; k <= settings.PolynomialDegree + 1; ++k) {
          power *= dt;
          trend += fit->Coefficient[k] * power;
        }
        value[r] -= trend;
      } else {
        value[r] -= FitValue(settings, system, c, table.Time[r]);
      }
    }
  }
  shown.On = false;
  return true;
}

TimeWindow TogglePhase0To2(PhaseRanges& ranges, const table::ObservationTable& table) {
  ranges.Phase0To2 = !ranges.Phase0To2;
  if (ranges.Phase0To2) return {0, 2};
  if (table.RowCount <= 0) return {0, 0};
  return {table.Time[1], table.Time[table.RowCount]};
}

void TogglePhaseMinusHalf(PhaseRanges& ranges) {
  ranges.PhaseMinusHalf = !ranges.PhaseMinusHalf;
}

}  // namespace zet::analysis
