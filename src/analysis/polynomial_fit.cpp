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

// The weight of row r in channel c, or 0 when the point cannot be weighted.
Real WeightOf(const table::ObservationTable& table, const FitSettings& settings, int channel,
              int row) {
  if (!settings.UseSigma || !table.ErrorPairsOn) return 1;
  if (static_cast<std::size_t>(channel) >= table.ErrorValues.size()) return 1;
  const auto& errors = table.ErrorValues[channel];
  if (static_cast<std::size_t>(row) >= errors.size()) return 1;
  const Real sigma = errors[row];
  if (!std::isfinite(sigma) || sigma == 0) return 0;
  return 1 / (sigma * sigma);
}

const char* ReasonOf(ChannelFitStatus status) {
  switch (status) {
    case ChannelFitStatus::NoPoints:
      return "no present point";
    case ChannelFitStatus::Singular:
      return "the normal system is singular";
    case ChannelFitStatus::NoDegreesOfFreedom:
      return "not more points than parameters";
    default:
      return "";
  }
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

  std::vector<Real> columns(static_cast<std::size_t>(n + 1) * BlockPoints);
  std::array<Real, BlockPoints> weights{}, values{};
  Real* f = system.BasisVector.data();

  for (int c = 1; c <= channels; ++c) {
    settings.nse = DistinctPointCount(table, c);
    const auto& time = table.Time;
    const auto& value = table.Channels[c].Value;
    auto used = [&](int r) { return table.Present(r, c) && WeightOf(table, settings, c, r) > 0; };

    int points = 0;
    Real timeSum = 0;
    for (int r = rows.First; r <= rows.Last; ++r)
      if (used(r)) {
        ++points;
        timeSum += time[r];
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

      ClearSystem(system, c);
      int fill = 0;
      Real weightSum = 0;
      auto flush = [&] {
        AccumulateBlock(system, c, columns.data(), BlockPoints, weights.data(), values.data(),
                        fill);
        fill = 0;
      };
      for (int r = rows.First; r <= rows.Last; ++r) {
        if (!used(r)) continue;
        EvaluateBasis(settings, tMean, time[r], f);
        for (int j = 1; j <= n; ++j) columns[static_cast<std::size_t>(j) * BlockPoints + fill] = f[j];
        weights[fill] = WeightOf(table, settings, c, r);
        values[fill] = value[r];
        weightSum += weights[fill];
        if (++fill == BlockPoints) flush();
      }
      if (fill > 0) flush();

      if (!TestAndInvert(system, c)) {
        status = ChannelFitStatus::Singular;
      } else {
        // The inverse is committed; the coefficients follow it at once.
        Solve(system, c);
        const ChannelSystem& fit = *FindChannel(system, c);
        Real residualSum = 0;
        for (int r = rows.First; r <= rows.Last; ++r) {
          if (!used(r)) continue;
          EvaluateBasis(settings, tMean, time[r], f);
          Real fitted = 0;
          for (int k = 1; k <= n; ++k) fitted += fit.Coefficient[k] * f[k];
          const Real residual = value[r] - fitted;
          residualSum += WeightOf(table, settings, c, r) * residual * residual;
        }
        Residuals(system, c, residualSum, points, weightSum);
        settings.ChannelT_mean[c] = tMean;
        settings.T_mean = tMean;
        ++outcome.ChannelsFitted;
      }
    }
    settings.Status[c] = status;
    if (status != ChannelFitStatus::Fitted) {
      if (!outcome.Message.empty()) outcome.Message += "\n";
      outcome.Message += "channel " + std::to_string(c) + " not fitted: " + ReasonOf(status);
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

void TogglePhaseMinusHalf(PhaseRanges& ranges) { ranges.PhaseMinusHalf = !ranges.PhaseMinusHalf; }

}  // namespace zet::analysis
