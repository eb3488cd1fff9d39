#include "analysis/polynomial_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zet::analysis {

RowRange FitRows(const table::ObservationTable& table, const FitSettings& settings, int firstRow,
                 int lastRow) {
  // The view's rows may reach past the table: with 40 rows, -3..50 becomes 1..40. A view wholly
  // beyond the end gives First > Last, an empty range.
  if (settings.VisibleRowsOnly) return {std::max(firstRow, 1), std::min(lastRow, table.RowCount)};
  return {1, table.RowCount};
}

int DistinctPointCount(const table::ObservationTable& table, int channel) {
  const int rows = table.RowCount;
  const int h = rows / 2;
  // An odd count cannot be two equal halves. For 6 rows h is 3, and the loop compares row 3 with 6
  // and row 2 with 5; one difference means the table is not doubled.
  if (2 * h != rows) return rows;
  const auto& value = table.Channels[channel].Value;
  // Rows count from 1, so the last index read is `rows` itself and the vector needs rows + 1
  // elements.
  if (value.size() <= static_cast<std::size_t>(rows)) return rows;
  for (int r = h; r >= 2; --r)
    if (value[r] != value[h + r]) return rows;
  return h;
}

namespace {

// Whether the times and the phases lie where the sines and the mantissa honour them: beyond,
// the sines lose their digits and their argument reduction takes thousands of times longer.
bool TimesWithinRange(const FitSettings& settings, const Real* time, int count, Real tMean) {
  if (!(std::fabs(tMean) <= MaxFitTime)) return false;
  Real frequency = 0;  // the largest j w of the model
  for (int p = 0; p < 3; ++p)
    frequency =
        std::max(frequency, settings.TrigDegree[p] * std::fabs(settings.AngularFrequency[p]));
  for (int i = 0; i < count; ++i) {
    if (!(std::fabs(time[i]) <= MaxFitTime)) return false;
    // The symmetric first period's argument is t itself, not t - T_mean.
    const Real span =
        std::max(std::fabs(time[i] - tMean), settings.Symmetric ? std::fabs(time[i]) : 0);
    if (!(frequency * span <= MaxFitPhase)) return false;
  }
  return true;
}

// One channel's fit from its gathered points; the outcome counts it or names why it failed.
void FitChannel(const table::ObservationTable& table, int c, const ChannelPoints& points,
                FitSettings& settings, NormalSystem& system, FitOutcome& outcome) {
  const int n = ParameterCount(settings);
  // One block of split columns (about 0.9 MB) per thread, kept from fit to fit.
  static thread_local std::unique_ptr<SplitBlock> storage = std::make_unique<SplitBlock>();
  SplitBlock* block = storage.get();
  settings.nse = DistinctPointCount(table, c);
  const Real* time = points.Time.data();
  const Real* value = points.Value.data();
  const Real* weight = points.Weight.data();

  Real timeSum = 0, weightSum = 0, weightedValueSum = 0;
  for (int i = 0; i < points.Count; ++i) {
    timeSum += time[i];
    weightSum += weight[i];
    weightedValueSum += weight[i] * value[i];
  }
  ChannelFitStatus status = ChannelFitStatus::Fitted;
  Real tMean = 0;
  if (points.Count == 0) {
    status =
        points.WithoutWeight > 0 ? ChannelFitStatus::NoUsableErrors : ChannelFitStatus::NoPoints;
  } else if (points.Count <= n) {
    status = ChannelFitStatus::NoDegreesOfFreedom;
  } else if (!TimesWithinRange(settings, time, points.Count,
                               settings.AutoMeanTime ? timeSum / points.Count : 0)) {
    status = ChannelFitStatus::TimesOutOfRange;
  } else {
    if (settings.AutoMeanTime) tMean = timeSum / points.Count;
    if (settings.RoundMeanTime) tMean = std::nearbyint(tMean);
    // The values enter less their weighted mean; as f_1 = 1 in every model this changes only
    // C_1, by exactly that mean, and keeps the sums small.
    const Real offset = weightedValueSum / weightSum;

    ClearSystem(system);
    Real squareSum = 0;
    block->Count = 0;
    for (int i = 0; i < points.Count; ++i) {
      const int at = block->Count;
      EvaluateBasisWith(settings, tMean, time[i],
                        [&](int j, Real f) { block->Column[j].Set(at, f); });
      const Real w = weight[i];
      const Real y = value[i] - offset;
      block->Weight[at] = w;
      block->Column[n + 1].Set(at, y);
      squareSum += w * y * y;
      if (++block->Count == BlockPoints) {
        AccumulateSplitBlock(system, *block);
        block->Count = 0;
      }
    }
    if (block->Count > 0) AccumulateSplitBlock(system, *block);

    // A fit whose numbers overflow must leave the channel's previous one whole, as an
    // unusable system does.
    std::optional<ChannelSystem> previous;
    if (const ChannelSystem* existing = FindChannel(system, c)) previous = *existing;
    if (!TestAndInvert(system, c)) {
      status = ChannelFitStatus::Singular;
    } else {
      // The inverse is committed; the coefficients follow it at once.
      Solve(system, c);
      ChannelSystem& fit = ChannelOf(system, c);
      const Real residualSum = ResidualSum(
          squareSum, fit.Coefficient.data(), system.RightSide.data(), n,
          ResidualShortcutAccurate(settings.PolynomialDegree, tMean, time, points.Count), [&] {
            ParameterVector uncentred = fit.Coefficient;
            uncentred[1] += offset;
            return PointResidualSum(settings, tMean, uncentred.data(), n, points.Count, time, value,
                                    weight);
          });
      fit.Coefficient[1] += offset;
      bool finite = std::isfinite(residualSum);
      for (int k = 1; k <= n; ++k) finite = finite && std::isfinite(fit.Coefficient[k]);
      if (!finite) {
        // Values near the end of the number range: nothing of this fit may be drawn or printed.
        status = ChannelFitStatus::NonFinite;
        if (previous)
          fit = *previous;
        else
          fit = ChannelSystem();
      } else {
        Residuals(system, c, residualSum, points.Count, weightSum);
        settings.ChannelT_mean[c] = tMean;
        settings.T_mean = tMean;
        ++outcome.ChannelsFitted;
      }
    }
  }
  settings.Status[c] = status;
  if (status != ChannelFitStatus::Fitted) {
    if (!outcome.Message.empty()) outcome.Message += "\n";
    outcome.Message += "channel " + std::to_string(c) + " not fitted: " + NotFittedReason(status);
  }
}

// Whatever path the model came by, one beyond the engine's capacity is not fitted.
bool RefusedModel(FitSettings& settings, int first, int last, FitOutcome& outcome) {
  if (ModelRefusal(settings.PolynomialDegree, settings.TrigDegree).empty()) return false;
  for (int c = first; c <= last; ++c) {
    settings.Status[c] = ChannelFitStatus::ModelRefused;
    if (!outcome.Message.empty()) outcome.Message += "\n";
    outcome.Message += "channel " + std::to_string(c) +
                       " not fitted: " + NotFittedReason(ChannelFitStatus::ModelRefused);
  }
  return true;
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
  if (RefusedModel(settings, 1, channels, outcome)) return outcome;
  for (int c = 1; c <= channels; ++c)
    FitChannel(table, c,
               GatherChannelPoints(table, rows, c, settings.UseSigma, base::Parallelism{1}),
               settings, system, outcome);
  return outcome;
}

FitOutcome RunChannelFit(const table::ObservationTable& table, int channel,
                         const ChannelPoints& points, FitSettings& settings, NormalSystem& system) {
  FitOutcome outcome;
  system.ParameterCount = ParameterCount(settings);
  if (!RefusedModel(settings, channel, channel, outcome))
    FitChannel(table, channel, points, settings, system, outcome);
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

FitSample SampleFit(const FitSettings& settings, const NormalSystem& system, int channel, Real t) {
  std::array<Real, BasisCapacity + 1> f{};
  EvaluateBasis(settings, settings.ChannelT_mean[channel], t, f.data());
  return {FitValue(system, channel, f.data()), FitSigma(system, channel, f.data())};
}

SampleGrid EvenSamples(Real from, Real to, int count) {
  count = std::max(count, 1);
  // Both ends are included: 0 to 2 in 5 samples gives a step of 0.5. A single sample has step 0,
  // which avoids dividing by zero.
  return {from, count > 1 ? (to - from) / (count - 1) : 0, count};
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
        // Coefficient k belongs to dt to the power k - 1. Starting at 2 leaves out the constant,
        // so the channel keeps its level: dt = 2, C_2 = 3 and C_3 = 1 subtract 6 + 4 = 10.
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
  // The coefficients still describe the data before subtraction. With the flag off, a second call
  // returns false instead of subtracting the same fit again.
  shown.On = false;
  return true;
}

TimeWindow TogglePhase0To2(PhaseRanges& ranges, const table::ObservationTable& table) {
  ranges.Phase0To2 = !ranges.Phase0To2;
  if (ranges.Phase0To2) return {0, 2};
  if (table.RowCount <= 0) return {0, 0};
  // The window runs from the first row's time to the last row's, which spans the data when the
  // rows are in time order.
  return {table.Time[1], table.Time[table.RowCount]};
}

void TogglePhaseMinusHalf(PhaseRanges& ranges) {
  ranges.PhaseMinusHalf = !ranges.PhaseMinusHalf;
}

}  // namespace zet::analysis
