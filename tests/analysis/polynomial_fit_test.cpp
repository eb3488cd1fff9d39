#include "analysis/polynomial_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "analysis/fit_report.h"
#include "fit_table.h"
#include "support/near.h"

namespace zet::analysis {
namespace {

using testing::Near;

// The frequencies are filled in here because the EvaluateBasis tests use them without calling
// RunFit. All three periods are divided by, so a slot with zero harmonics still needs a nonzero
// period; the tests put values such as 3 and 7 there.
FitSettings Model(int degree, std::array<Real, 3> periods, std::array<int, 3> harmonics) {
  FitSettings s;
  s.PolynomialDegree = degree;
  s.Period = periods;
  s.TrigDegree = harmonics;
  for (int p = 0; p < 3; ++p) s.AngularFrequency[p] = TwoPi / periods[p];
  return s;
}

TEST(EvaluateBasis, OrderPowersThenSineCosinePerHarmonic) {
  FitSettings s = Model(2, {0.7L, 2.5L, 7}, {3, 2, 0});
  // Degree 2 gives three powers (1, dt, dt squared), and each of the 3 + 2 harmonics gives a sine
  // and a cosine, so 3 + 10 = 13. The third period adds nothing.
  ASSERT_EQ(ParameterCount(s), 3 + 2 * 5);
  // The basis is filled from index 1, hence the extra element.
  Real f[BasisCapacity + 1];
  const Real tMean = 10.25L, t = 13.5L, dt = t - tMean;
  ASSERT_EQ(EvaluateBasis(s, tMean, t, f), 13);
  EXPECT_EQ(f[1], 1);
  EXPECT_TRUE(Near(f[2], dt, 1e-18L));
  EXPECT_TRUE(Near(f[3], dt * dt, 1e-17L));
  // The harmonics follow the three powers: the first period takes f[4] to f[9] and the second
  // f[10] to f[13], so q runs on across both periods.
  int q = 4;
  for (int p = 0; p < 2; ++p)
    for (int j = 1; j <= s.TrigDegree[p]; ++j, q += 2) {
      EXPECT_TRUE(Near(f[q], std::sin(j * s.AngularFrequency[p] * dt), 1e-17L)) << q;
      EXPECT_TRUE(Near(f[q + 1], std::cos(j * s.AngularFrequency[p] * dt), 1e-17L)) << q;
    }
}

// With Symmetric set, the harmonics give cosines only. Those of the first period are taken of t
// itself, the others still of t - tMean, so moving the mean time must not shift the first period's
// phase.
TEST(EvaluateBasis, SymmetricFirstPeriodUsesTheTimeItself) {
  FitSettings s = Model(0, {0.7L, 2.5L, 7}, {2, 1, 0});
  s.Symmetric = true;
  // One constant, two cosines of the first period and one of the second.
  ASSERT_EQ(ParameterCount(s), 1 + 3);
  Real f[BasisCapacity + 1];
  const Real tMean = 3.5L, t = 4.75L;
  ASSERT_EQ(EvaluateBasis(s, tMean, t, f), 4);
  EXPECT_TRUE(Near(f[2], std::cos(s.AngularFrequency[0] * t), 1e-17L));
  EXPECT_TRUE(Near(f[3], std::cos(2 * s.AngularFrequency[0] * t), 1e-17L));
  EXPECT_TRUE(Near(f[4], std::cos(s.AngularFrequency[1] * (t - tMean)), 1e-17L));
}

// The correction column is linear in a small change of frequency, but its size depends on the
// current sine and cosine coefficients. That is why EvaluateBasis gets a parameter vector here and
// in no other test.
TEST(EvaluateBasis, PeriodCorrectionTermIsTheDerivativeInFrequency) {
  FitSettings s = Model(1, {0.9L, 3, 7}, {2, 0, 0});
  s.PeriodCorrection = {true, false, false};
  ParameterVector c{};
  c[3] = 0.4L, c[4] = -0.3L, c[5] = 0.1L, c[6] = 0.05L;  // b1 a1 b2 a2
  Real f[BasisCapacity + 1];
  const Real tMean = 1, t = 2.3L, dt = t - tMean;
  // Two powers, four harmonic terms and one correction term, which comes last, at f[7].
  ASSERT_EQ(EvaluateBasis(s, tMean, t, f, &c), 7);
  // d/dw of sum b_j sin(j w dt) + a_j cos(j w dt), by a central difference.
  auto model = [&](Real w) {
    Real v = 0;
    // The sine coefficients sit at c[3] and c[5], the cosine ones at c[4] and c[6], right after
    // the two powers.
    for (int j = 1; j <= 2; ++j)
      v += c[1 + 2 * j] * std::sin(j * w * dt) + c[2 + 2 * j] * std::cos(j * w * dt);
    return v;
  };
  // The error of a central difference goes with h squared, here about 1e-12, well inside the
  // tolerance of 1e-9.
  const Real w = s.AngularFrequency[0], h = 1e-6L;
  EXPECT_TRUE(Near(f[7], (model(w + h) - model(w - h)) / (2 * h), 1e-9L));
}

// A noiseless sinusoid with a trend: the coefficients and the time of the maximum are exact.
TEST(RunFit, NoiselessSinusoidGivesItsCoefficientsAndMaximum) {
  const Real period = 0.37L, amplitude = 0.25L, tMax = 2.1L;
  auto curve = [&](Real t) {
    return 1.5L + 0.02L * t + amplitude * std::cos(TwoPi / period * (t - tMax));
  };
  // Noiseless data lie on the model exactly, so any positive weights must lead to the same
  // coefficients; only the weight sum differs between the two passes.
  for (bool weighted : {false, true}) {
    SCOPED_TRACE(weighted ? "weighted" : "unweighted");
    auto table = MakeTable(EvenTimes(500, 0, 0.0123L), {curve});
    std::vector<double> errors;
    // The errors cycle through 0.003 to 0.011, so the weights are truly unequal.
    for (int i = 0; i < 500; ++i) errors.push_back(0.003 + 0.002 * (i % 5));
    SetErrors(table, errors);
    FitSettings s = Model(1, {period, 3, 7}, {1, 0, 0});
    s.UseSigma = weighted;
    NormalSystem system;
    FitOutcome outcome = RunFit(table, {1, table.RowCount}, 1, s, system);
    ASSERT_EQ(outcome.ChannelsFitted, 1);
    EXPECT_TRUE(outcome.Message.empty());
    Real timeSum = 0, weightSum = 0;
    for (int r = 1; r <= table.RowCount; ++r) {
      timeSum += table.Time[r];
      // Row r has its error at index r - 1. The cast comes before the product so that the square
      // is not rounded to double.
      weightSum += weighted ? 1 / (static_cast<Real>(errors[r - 1]) * errors[r - 1]) : 1;
    }
    const Real tMean = timeSum / table.RowCount;  // the mean time is not weighted
    EXPECT_TRUE(Near(s.T_mean, tMean, 1e-17L));
    EXPECT_TRUE(Near(system.WeightSum, weightSum, 1e-12L));
    const ChannelSystem& fit = *FindChannel(system, 1);
    // Coefficients refer to dt = t - tMean, so the cosine about tMax is rewritten with this phase.
    // The trend's constant moves likewise: 1.5 + 0.02 t = (1.5 + 0.02 tMean) + 0.02 dt.
    const Real phase = TwoPi / period * (tMean - tMax);
    // 0.25 cos(w dt + phase) = -0.25 sin(phase) sin(w dt) + 0.25 cos(phase) cos(w dt)
    EXPECT_TRUE(Near(fit.Coefficient[1], 1.5L + 0.02L * tMean, 1e-15L));
    EXPECT_TRUE(Near(fit.Coefficient[2], 0.02L, 1e-15L));
    EXPECT_TRUE(Near(fit.Coefficient[3], -amplitude * std::sin(phase), 1e-15L));
    EXPECT_TRUE(Near(fit.Coefficient[4], amplitude * std::cos(phase), 1e-15L));
    EXPECT_TRUE(Near(system.sigma_0, 0, 1e-12L));

    const HarmonicTiming h = HarmonicOf(s, system, 0, 1);
    // The maximum nearest T_mean: tMax shifted by whole periods.
    const Real expected = tMax + std::nearbyint((tMean - tMax) / period) * period;
    // The mean of the 500 times is 0.0123 * 249.5 = 3.06885, which is 2.62 periods after tMax.
    // That rounds to 3, so the expected maximum is 2.1 + 3 * 0.37 = 3.21.
    EXPECT_TRUE(Near(h.T_Maxm, expected, 1e-13L));
    // The minimum may lie on either side of the maximum, so only the distance is checked.
    EXPECT_TRUE(Near(std::fabs(h.T_minm - h.T_Maxm), period / 2, 1e-13L));
    EXPECT_TRUE(Near(h.Amplitude, amplitude, 1e-15L));
  }
}

// Integer weights k are the same as k copies of the point in an unweighted fit.
TEST(RunFit, WeightsActLikeRepeatedPoints) {
  const std::vector<Real> times = EvenTimes(60, 0.5L, 0.05L);
  auto noisy = [](Real t) { return 0.3L * std::sin(5 * t) + 0.1L * std::cos(17 * t * t); };
  auto weighted = MakeTable(times, {noisy});
  std::vector<double> errors;
  std::vector<Real> repeatedTimes;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const int k = i % 2 == 0 ? 1 : 4;  // errors 1 and 0.5 are exact doubles
    // A weight is one over the squared error, so an error of 1 / sqrt(k) weighs k: error 0.5 gives
    // weight 4.
    errors.push_back(1 / std::sqrt(static_cast<double>(k)));
    for (int copy = 0; copy < k; ++copy) repeatedTimes.push_back(times[i]);
  }
  SetErrors(weighted, errors);
  auto repeated = MakeTable(repeatedTimes, {noisy});

  FitSettings a = Model(2, {1.3L, 3, 7}, {2, 0, 0});
  a.AutoMeanTime = false;  // the weighted and the repeated mean time differ by design
  a.UseSigma = true;
  // Copied after AutoMeanTime is switched off, so both fits use the origin 0 and their
  // coefficients can be compared one by one.
  FitSettings b = a;
  b.UseSigma = false;
  NormalSystem sa, sb;
  ASSERT_EQ(RunFit(weighted, {1, weighted.RowCount}, 1, a, sa).ChannelsFitted, 1);
  ASSERT_EQ(RunFit(repeated, {1, repeated.RowCount}, 1, b, sb).ChannelsFitted, 1);
  for (int k = 1; k <= ParameterCount(a); ++k)
    EXPECT_TRUE(
        Near(FindChannel(sa, 1)->Coefficient[k], FindChannel(sb, 1)->Coefficient[k], 1e-14L))
        << k;
  EXPECT_TRUE(Near(sa.ResidualSum[1], sb.ResidualSum[1], 1e-15L));
  // 30 points of weight 1 and 30 of weight 4 make 150, the number of repeated rows.
  EXPECT_TRUE(Near(sa.WeightSum, static_cast<Real>(repeatedTimes.size()), 1e-15L));
  // This counts points, not weights, so it stays at 60.
  EXPECT_EQ(sa.ns2, 60);
  // Unweighted, the same data give other coefficients.
  FitSettings c = a;
  c.UseSigma = false;
  NormalSystem sc;
  RunFit(weighted, {1, weighted.RowCount}, 1, c, sc);
  // Guards the comparison above: if the weights made no difference for this curve, the agreement
  // would prove nothing.
  EXPECT_FALSE(Near(FindChannel(sc, 1)->Coefficient[2], FindChannel(sa, 1)->Coefficient[2], 1e-6L));
}

// The residual sum equals the point-by-point sum of the squared residuals, for scattered data
// (taken from the normal equations) as for an exact fit (summed point by point).
TEST(RunFit, ResidualSumIsThePointByPointSum) {
  // With scatter the model cannot follow the data and the sum is sizeable. Without it the curve
  // lies within the model and the residuals are pure rounding, where a sum obtained by subtracting
  // large totals would lose all its digits.
  for (Real scatter : {0.05L, 0.0L}) {
    auto curve = [&](Real t) {
      return 7 + 0.2L * std::cos(TwoPi / 0.61L * t) + scatter * std::sin(t * t * 91);
    };
    auto table = MakeTable(EvenTimes(3000, 2450000, 0.0071L), {curve});
    FitSettings s = Model(2, {0.61L, 3, 7}, {2, 0, 0});
    NormalSystem system;
    ASSERT_EQ(RunFit(table, {1, 3000}, 1, s, system).ChannelsFitted, 1);
    Real sum = 0;
    for (int r = 1; r <= 3000; ++r) {
      const Real residual = table.Channels[1].Value[r] - FitValue(s, system, 1, table.Time[r]);
      sum += residual * residual;
    }
    // The relative part serves the scattered case. The absolute 1e-24 is needed for the exact fit,
    // whose sum is itself close to zero.
    EXPECT_TRUE(Near(system.ResidualSum[1], sum, 1e-12L * sum + 1e-24L)) << scatter;
    if (scatter == 0) {
      EXPECT_LT(system.ResidualSum[1], 1e-22L);
    }
  }
}

TEST(RunFit, PointWithZeroErrorIsLeftOut) {
  auto table = MakeTable(EvenTimes(10, 0, 1), {[](Real t) { return t; }});
  std::vector<double> errors(10, 0.5);
  // Index 3 is row 4. An error of 0 would mean an infinite weight, so the point has to drop out of
  // the count and of the weight sum.
  errors[3] = 0;
  SetErrors(table, errors);
  FitSettings s = Model(1, {1, 3, 7}, {0, 0, 0});
  s.UseSigma = true;
  NormalSystem system;
  ASSERT_EQ(RunFit(table, {1, 10}, 1, s, system).ChannelsFitted, 1);
  EXPECT_EQ(system.ns2, 9);
  // Each of the nine remaining points has error 0.5 and so weight 4, in total 36.
  EXPECT_TRUE(Near(system.WeightSum, 9 * 4, 1e-16L));
}

// One way for a channel to end without a fit, with the status RunFit must report for it. The
// degree is 0 in each case.
struct UnfittedCase {
  const char* Name;
  int Rows;
  std::array<Real, 3> Periods;
  std::array<int, 3> Harmonics;
  bool DeleteAll;
  ChannelFitStatus Status;
};

// Equal periods give identical sine and cosine columns, so the normal equations have no unique
// solution. In the last case one constant, one sine and one cosine make 3 parameters for 3 rows,
// which leaves zero degrees of freedom.
const UnfittedCase UnfittedCases[] = {
    {"two equal periods", 50, {0.5L, 0.5L, 7}, {1, 1, 0}, false, ChannelFitStatus::Singular},
    {"no present point", 50, {0.5L, 3, 7}, {1, 0, 0}, true, ChannelFitStatus::NoPoints},
    {"as many points as parameters",
     3,
     {0.5L, 3, 7},
     {1, 0, 0},
     false,
     ChannelFitStatus::NoDegreesOfFreedom},
};

TEST(RunFit, UnusableChannelKeepsItsPreviousFitAndIsNamed) {
  for (const UnfittedCase& c : UnfittedCases) {
    SCOPED_TRACE(c.Name);
    auto table = MakeTable(EvenTimes(c.Rows, 0, 0.1L), {[](Real t) { return std::sin(3 * t); }});
    NormalSystem system;
    FitSettings first = Model(0, {0.5L, 3, 7}, {1, 0, 0});
    // A first, successful fit fills the system, so that there is something to keep when the second
    // one fails.
    ASSERT_EQ(RunFit(MakeTable(EvenTimes(40, 0, 0.1L), {[](Real t) { return 1 + t; }}), {1, 40}, 1,
                     first, system)
                  .ChannelsFitted,
              1);
    const ParameterVector before = FindChannel(system, 1)->Coefficient;
    const Real origin = first.ChannelT_mean[1];
    if (c.DeleteAll)
      for (int r = 1; r <= table.RowCount; ++r) table.SetPresent(r, 1, false);
    FitSettings s = Model(0, c.Periods, c.Harmonics);
    // The kept coefficients are only meaningful about the origin they were fitted with, so that
    // origin is carried into the new settings and must come through the failed run unchanged.
    s.ChannelT_mean = first.ChannelT_mean;
    FitOutcome outcome = RunFit(table, {1, table.RowCount}, 1, s, system);
    EXPECT_EQ(outcome.ChannelsFitted, 0);
    EXPECT_EQ(s.Status[1], c.Status);
    EXPECT_NE(outcome.Message.find("channel 1 not fitted"), std::string::npos);
    EXPECT_EQ(FindChannel(system, 1)->Coefficient, before);
    EXPECT_EQ(s.ChannelT_mean[1], origin);
    const auto lines = CoefficientReportLines(table, s, system);
    ASSERT_GE(lines.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[1].rfind("channel 1 not fitted: ", 0), 0u);
  }
}

// Values whose squares overflow the extended type: the fit has no numbers to show.
TEST(RunFit, NonFiniteResultIsNotAFit) {
  // The values themselves are finite, as the type reaches about 1.2e4932. Their squares are not:
  // 1e2470 squared is already 1e4940.
  const struct {
    const char* Name;
    std::function<Real(Real)> Value;
    int Degree;
  } cases[] = {
      {"alternating 1e4900", [](Real t) { return std::fmod(t * 10, 2) < 1 ? 1e4900L : -1e4900L; },
       0},
      {"a line at 1e2470 per unit", [](Real t) { return 1e2470L * t * std::sin(40 * t); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto table = MakeTable(EvenTimes(30, 0, 0.1L), {c.Value});
    NormalSystem system;
    FitSettings s = Model(c.Degree, {0.5L, 3, 7}, {0, 0, 0});
    const FitOutcome outcome = RunFit(table, {1, table.RowCount}, 1, s, system);
    EXPECT_EQ(outcome.ChannelsFitted, 0);
    EXPECT_EQ(s.Status[1], ChannelFitStatus::NonFinite);
    EXPECT_EQ(outcome.Message, "channel 1 not fitted: non-finite result");
    const auto lines = CoefficientReportLines(table, s, system);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "channel 1 not fitted: non-finite result");
  }
}

TEST(RunFit, ResidualSumIsThePointByPointSumWithoutMeanTimeSubtraction) {
  // About the origin 0 the trend's powers of t ~ 2459000 are nearly dependent: the sum the
  // report prints must still be the sum of the squared residuals of the coefficients it prints.
  auto curve = [](Real t) {
    const Real d = t - 2459000;
    // The model has no term for the fast 0.001 cosine, so residuals remain however good the
    // solution is.
    return 12 + 0.3L * d + 0.05L * std::sin(40 * d) + 0.001L * std::cos(977 * d);
  };
  auto table = MakeTable(EvenTimes(500, 2459000, 0.01L), {curve});
  for (bool autoMean : {true, false}) {
    FitSettings s = Model(1, {0.157L, 3, 7}, {1, 0, 0});
    s.AutoMeanTime = autoMean;
    NormalSystem system;
    ASSERT_EQ(RunFit(table, {1, 500}, 1, s, system).ChannelsFitted, 1);
    // Without the automatic mean the origin is 0, not the first time of the table.
    if (!autoMean) {
      EXPECT_EQ(s.T_mean, 0);
    }
    Real sum = 0;
    for (int r = 1; r <= 500; ++r) {
      const Real residual = table.Channels[1].Value[r] - FitValue(s, system, 1, table.Time[r]);
      sum += residual * residual;
    }
    // The unmodelled cosine alone leaves about 500 * 0.001 * 0.001 / 2 = 2.5e-4. A sum well above
    // rounding is needed because the tolerance below is purely relative.
    EXPECT_GT(sum, 1e-4L);
    EXPECT_TRUE(Near(system.ResidualSum[1], sum, 1e-12L * sum)) << autoMean;
  }
}

TEST(RunFit, AModelBeyondTheEngineFromAnyPathIsNotFitted) {
  auto table = MakeTable(EvenTimes(200, 0, 0.1L), {[](Real t) { return std::sin(t); }});
  NormalSystem system;
  FitSettings first = Model(1, {1, 3, 7}, {1, 0, 0});
  ASSERT_EQ(RunFit(table, {1, 200}, 1, first, system).ChannelsFitted, 1);
  const ParameterVector before = FindChannel(system, 1)->Coefficient;
  // The limit is 52 parameters. Degree 99 with one harmonic needs 102, 26 harmonics need 1 + 52 =
  // 53, and degree 4 with three times 8 harmonics needs 5 + 48 = 53, so two cases exceed it by
  // just one. The last has a negative degree.
  for (auto [degree, harmonics] : {std::pair<int, std::array<int, 3>>{99, {1, 0, 0}},
                                   {0, {26, 0, 0}},
                                   {4, {8, 8, 8}},
                                   {-1, {1, 0, 0}}}) {
    FitSettings s = Model(degree, {1, 3, 7}, harmonics);
    const FitOutcome outcome = RunFit(table, {1, 200}, 1, s, system);
    EXPECT_EQ(outcome.ChannelsFitted, 0) << degree;
    EXPECT_EQ(s.Status[1], ChannelFitStatus::ModelRefused) << degree;
    EXPECT_EQ(outcome.Message, "channel 1 not fitted: a negative degree or more than 52 parameters")
        << degree;
    EXPECT_EQ(FindChannel(system, 1)->Coefficient, before);
  }
}

// Times and phases beyond what the sines and the mantissa honour are not fitted ("not fitted"
// here means only this reason); at the edges they are.
TEST(RunFit, TimesAndPhasesBeyondTheirRangeAreNotFitted) {
  const struct {
    Real Start, Step, Period;
    int Harmonics;
    bool Symmetric, AutoMeanTime, Fitted;
  } cases[] = {
      {0, 0.1L, 1, 1, false, true, true},
      {1e12L - 30, 0.1L, 1, 1, false, true, true},
      {1e12L - 10, 0.1L, 1, 1, false, true, false},   // the last times pass 1E12
      {-1e100L, 1e97L, 1, 1, false, true, false},     // plot --fit's slow case
      {0, 1e9L, 1e-6L, 1, false, true, false},        // w |t - T_mean| near 6E17
      {0, 0.1L, 1e-6L, 1, false, true, true},         // 20 days at w = 6.3E6: 6E7 rad
      {2.4e6L, 0.1L, 1e-6L, 2, false, false, false},  // from t = 0: 2 w t near 3E13 rad ...
      {2.4e6L, 0.1L, 1e-6L, 2, false, true, true},    // ... from the mean time: 1.3E8 rad
      {1e9L, 0.1L, 1e-4L, 1, true, true, false},      // the symmetric period's argument is t
      {1e9L, 0.1L, 1e-4L, 1, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.Start));
    auto table = MakeTable(EvenTimes(200, c.Start, c.Step), {[](Real t) { return std::sin(t); }});
    NormalSystem system;
    FitSettings s = Model(1, {c.Period, 3, 7}, {c.Harmonics, 0, 0});
    s.Symmetric = c.Symmetric;
    s.AutoMeanTime = c.AutoMeanTime;
    const FitOutcome outcome = RunFit(table, {1, 200}, 1, s, system);
    EXPECT_EQ(s.Status[1] == ChannelFitStatus::TimesOutOfRange, !c.Fitted) << outcome.Message;
    if (!c.Fitted) {
      EXPECT_EQ(outcome.Message, std::string("channel 1 not fitted: ") +
                                     NotFittedReason(ChannelFitStatus::TimesOutOfRange));
    }
  }
}

TEST(RunFit, NonFiniteResultIsNotFittedAndKeepsThePreviousFit) {
  auto table = MakeTable(EvenTimes(100, 0, 0.1L), {[](Real t) { return 2 + std::sin(t); }});
  NormalSystem system;
  FitSettings first = Model(1, {1, 3, 7}, {0, 0, 0});
  ASSERT_EQ(RunFit(table, {1, 100}, 1, first, system).ChannelsFitted, 1);
  const ParameterVector before = FindChannel(system, 1)->Coefficient;
  const Real sigma = system.sigma_0;
  // The values lie between 1 and 3, so scaled they stay finite at up to 3e4931, while their
  // squares overflow. The failure therefore arises inside the fit and not in the data.
  for (int r = 1; r <= 100; ++r) table.Channels[1].Value[r] *= 1e4931L * (r % 2 ? 1 : -1);
  FitSettings s = Model(1, {1, 3, 7}, {0, 0, 0});
  const FitOutcome outcome = RunFit(table, {1, 100}, 1, s, system);
  EXPECT_EQ(outcome.ChannelsFitted, 0);
  EXPECT_EQ(s.Status[1], ChannelFitStatus::NonFinite);
  EXPECT_EQ(outcome.Message, "channel 1 not fitted: non-finite result");
  EXPECT_EQ(FindChannel(system, 1)->Coefficient, before);
  // A failed run must leave the scatter estimate alone as well, since it belongs to the kept
  // coefficients.
  EXPECT_EQ(system.sigma_0, sigma);
  const auto lines = CoefficientReportLines(table, s, system);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "channel 1 not fitted: non-finite result");
}

TEST(RunFit, UseSigmaWithoutUsableErrorsSaysSo) {
  auto table = MakeTable(EvenTimes(20, 0, 1), {[](Real t) { return t; }});
  SetErrors(table, std::vector<double>(20, 0.0));  // the padding of a file without error columns
  FitSettings s = Model(1, {1, 3, 7}, {0, 0, 0});
  s.UseSigma = true;
  NormalSystem system;
  const FitOutcome outcome = RunFit(table, {1, 20}, 1, s, system);
  EXPECT_EQ(s.Status[1], ChannelFitStatus::NoUsableErrors);
  EXPECT_EQ(outcome.Message,
            "channel 1 not fitted: use sigma: no present point has an error above 0");
  // Now both reasons hold, no points and no usable errors; the missing points take precedence. The
  // settings are reused, so the status must be written anew by each run.
  for (int r = 1; r <= 20; ++r) table.SetPresent(r, 1, false);
  RunFit(table, {1, 20}, 1, s, system);
  EXPECT_EQ(s.Status[1], ChannelFitStatus::NoPoints);
}

TEST(RunFit, EveryChannelKeepsItsOwnOrigin) {
  auto table = MakeTable(EvenTimes(100, 10, 0.1L),
                         {[](Real t) { return 2 + 0.5L * t; }, [](Real t) { return -1 + 3 * t; }});
  for (int r = 1; r <= 50; ++r) table.SetPresent(r, 2, false);  // channel 2: the later half
  FitSettings s = Model(1, {1, 3, 7}, {0, 0, 0});
  NormalSystem system;
  ASSERT_EQ(RunFit(table, {1, 100}, 2, s, system).ChannelsFitted, 2);
  // The times run from 10 to 19.9, with mean 14.95. Channel 2 has only rows 51 to 100, from 15 to
  // 19.9, with mean 17.45.
  EXPECT_TRUE(Near(s.ChannelT_mean[1], 10 + 4.95L, 1e-15L));
  EXPECT_TRUE(Near(s.ChannelT_mean[2], 10 + 7.45L, 1e-15L));
  // T_mean ends up as the origin of channel 2, so it cannot serve to evaluate channel 1: with
  // slope 0.5, the wrong origin would shift its values by 0.5 * 2.5 = 1.25.
  EXPECT_EQ(s.T_mean, s.ChannelT_mean[2]);
  for (Real t : {9.0L, 12.5L, 30.0L}) {
    EXPECT_TRUE(Near(FitValue(s, system, 1, t), 2 + 0.5L * t, 1e-14L));
    EXPECT_TRUE(Near(FitValue(s, system, 2, t), -1 + 3 * t, 1e-13L));
  }
}

TEST(RunFit, MeanTimeRounding) {
  auto table = MakeTable(EvenTimes(4, 1, 1), {[](Real t) { return t; }});  // mean 2.5
  // The mean 2.5 rounds to 2, not 3, so a tie goes to the even number. Without the automatic mean
  // the origin is 0 whether rounding is on or not.
  const struct {
    bool Auto, Round;
    Real Expected;
  } cases[] = {{true, false, 2.5L}, {true, true, 2}, {false, true, 0}, {false, false, 0}};
  for (const auto& c : cases) {
    FitSettings s = Model(0, {1, 3, 7}, {0, 0, 0});
    s.AutoMeanTime = c.Auto;
    s.RoundMeanTime = c.Round;
    NormalSystem system;
    RunFit(table, {1, 4}, 1, s, system);
    EXPECT_EQ(s.T_mean, c.Expected) << c.Auto << c.Round;
  }
}

TEST(DistinctPointCount, DoubledTableCountsHalf) {
  // The values run 0 to 4 twice, so row r and row r + 5 are twins. Their times differ, which does
  // not keep the table from counting as doubled.
  auto doubled = MakeTable(EvenTimes(10, 0, 1), {[](Real t) { return std::fmod(t, 5); }});
  EXPECT_EQ(DistinctPointCount(doubled, 1), 5);
  doubled.Channels[1].Value[1] = 99;  // row 1 is not compared with its twin
  EXPECT_EQ(DistinctPointCount(doubled, 1), 5);
  // Row 9 is the twin of row 4. One differing pair is enough for all 10 rows to count.
  doubled.Channels[1].Value[9] = 42;
  EXPECT_EQ(DistinctPointCount(doubled, 1), 10);
  // Nine rows cannot split into two equal halves, so equal values alone do not halve the count.
  auto odd = MakeTable(EvenTimes(9, 0, 1), {[](Real) { return 1.0L; }});
  EXPECT_EQ(DistinctPointCount(odd, 1), 9);
}

TEST(Detrend, WholeFitAndTrendOnly) {
  auto curve = [](Real t) { return 3 + 0.5L * t + 0.2L * std::sin(TwoPi / 0.8L * t); };
  for (bool trendOnly : {false, true}) {
    auto table = MakeTable(EvenTimes(200, 0, 0.037L), {curve});
    // An absent point takes no part in the fit, and Detrend must leave its stored value as it is.
    table.SetPresent(7, 1, false);
    const Real absent = table.Channels[1].Value[7];
    FitSettings s = Model(1, {0.8L, 3, 7}, {1, 0, 0});
    NormalSystem system;
    RunFit(table, {1, 200}, 1, s, system);
    FitShown shown{true};
    ASSERT_TRUE(Detrend(table, 1, s, system, shown, trendOnly));
    EXPECT_FALSE(shown.On);
    EXPECT_EQ(table.Channels[1].Value[7], absent);
    for (int r : {1, 50, 200}) {
      const Real t = table.Time[r];
      // The trend is removed as 0.5 * (t - T_mean), without the constant. What remains is the
      // level at the mean time, 3 + 0.5 * T_mean, plus the sine; the whole fit leaves 0.
      const Real expected = trendOnly ? 3 + 0.5L * s.T_mean + 0.2L * std::sin(TwoPi / 0.8L * t) : 0;
      EXPECT_TRUE(Near(table.Channels[1].Value[r], expected, 1e-13L)) << r;
    }
    // The first call cleared shown.On, so a second one is refused and the same fit is not
    // subtracted twice.
    EXPECT_FALSE(Detrend(table, 1, s, system, shown, trendOnly));
  }
}

// Degree 0 has no power above the constant, so there is no trend to remove. The call still
// succeeds and clears shown.On, and the values must match bit for bit.
TEST(Detrend, TrendOnlyWithDegreeZeroChangesNoValueButHidesTheFit) {
  auto table = MakeTable(EvenTimes(20, 0, 1), {[](Real t) { return t * t; }});
  FitSettings s = Model(0, {1, 3, 7}, {0, 0, 0});
  NormalSystem system;
  RunFit(table, {1, 20}, 1, s, system);
  FitShown shown{true};
  ASSERT_TRUE(Detrend(table, 1, s, system, shown, true));
  EXPECT_FALSE(shown.On);
  for (int r = 1; r <= 20; ++r)
    EXPECT_EQ(table.Channels[1].Value[r], table.Time[r] * table.Time[r]);
}

TEST(SampleFit, TenThousandAndOneSamplesOfValueAndBand) {
  auto table = MakeTable(EvenTimes(80, 0, 0.1L),
                         {[](Real t) { return std::sin(2 * t) + 0.01L * std::cos(31 * t); }});
  FitSettings s = Model(1, {3.14159L, 3, 7}, {1, 0, 0});
  NormalSystem system;
  RunFit(table, {1, 80}, 1, s, system);
  const SampleGrid grid = EvenSamples(0, 7.9L);
  // 10000 equal steps with both ends included.
  ASSERT_EQ(grid.Count, 10001);
  EXPECT_EQ(grid.TimeAt(0), 0);
  EXPECT_TRUE(Near(grid.TimeAt(grid.Count - 1), 7.9L, 1e-16L));
  for (int g : {0, 5000, 10000}) {
    const Real t = grid.TimeAt(g);
    const FitSample sample = SampleFit(s, system, 1, t);
    // Exact equality is intended: the combined call must give the same numbers as the two separate
    // ones.
    EXPECT_EQ(sample.Value, FitValue(s, system, 1, t));
    EXPECT_EQ(sample.Sigma, FitSigma(s, system, 1, t));
    // The 0.01 cosine is not in the model, so residuals remain and the band has a width above
    // zero.
    EXPECT_GT(sample.Sigma, 0);
  }
  // A single sample has no step, as dividing by Count - 1 would be dividing by zero; it sits at
  // the start of the range.
  const SampleGrid single = EvenSamples(3, 5, 1);
  EXPECT_EQ(single.Count, 1);
  EXPECT_EQ(single.TimeAt(0), 3);
}

TEST(PhaseRanges, ZeroToTwoAndBack) {
  auto table = MakeTable(EvenTimes(5, 100, 2), {[](Real) { return 0.0L; }});
  PhaseRanges ranges;
  TimeWindow w = TogglePhase0To2(ranges, table);
  EXPECT_TRUE(ranges.Phase0To2);
  EXPECT_EQ(w.TimeStart, 0);
  EXPECT_EQ(w.TimeEnd, 2);
  // Switching back takes the window from the table again: first time 100, last time 100 + 4 * 2 =
  // 108.
  w = TogglePhase0To2(ranges, table);
  EXPECT_FALSE(ranges.Phase0To2);
  EXPECT_EQ(w.TimeStart, 100);
  EXPECT_EQ(w.TimeEnd, 108);
  TogglePhaseMinusHalf(ranges);
  EXPECT_TRUE(ranges.PhaseMinusHalf);
}

// A caller that gathers the points once (refine does, on every pass) must get RunFit's own
// answer: the same coefficients, errors, origin, status and message, the refusals included.
TEST(RunChannelFit, MatchesRunFitOnTheSameRows) {
  struct Case {
    const char* Name;
    FitSettings Model;
    bool UseSigma;
    int Rows;
  };
  FitSettings refused = Model(1, {0.37L, 2, 7}, {MaxParameters, 0, 0});
  const Case cases[] = {
      {"trend and two periods", Model(2, {0.37L, 1.9L, 7}, {3, 1, 0}), false, 60},
      {"weighted by the errors", Model(1, {0.37L, 2, 7}, {2, 0, 0}), true, 60},
      {"no degrees of freedom", Model(2, {0.37L, 2, 7}, {3, 0, 0}), false, 8},
      {"model beyond the capacity", refused, false, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto table = MakeTable(EvenTimes(c.Rows, 2455000.1L, 0.0137L), {[](Real t) {
                             return 12 + 0.3L * std::sin(TwoPi / 0.37L * t) + 0.01L * (t - 2455000);
                           }});
    std::vector<double> errors(c.Rows);
    for (int i = 0; i < c.Rows; ++i) errors[i] = 0.01 + 0.002 * (i % 5);
    SetErrors(table, errors);
    FitSettings viaRows = c.Model, viaPoints = c.Model;
    viaRows.UseSigma = viaPoints.UseSigma = c.UseSigma;
    viaRows.AutoMeanTime = viaPoints.AutoMeanTime = true;
    NormalSystem rowsSystem, pointsSystem;
    const FitOutcome a = RunFit(table, {1, table.RowCount}, 1, viaRows, rowsSystem);
    const ChannelPoints points =
        GatherChannelPoints(table, {1, table.RowCount}, 1, c.UseSigma, base::Parallelism{1});
    const FitOutcome b = RunChannelFit(table, 1, points, viaPoints, pointsSystem);
    EXPECT_EQ(a.ChannelsFitted, b.ChannelsFitted);
    EXPECT_EQ(a.Message, b.Message);
    EXPECT_EQ(viaRows.Status[1], viaPoints.Status[1]);
    EXPECT_EQ(viaRows.ChannelT_mean[1], viaPoints.ChannelT_mean[1]);
    EXPECT_EQ(viaRows.nse, viaPoints.nse);
    EXPECT_EQ(rowsSystem.sigma_0, pointsSystem.sigma_0);
    const ChannelSystem* x = FindChannel(rowsSystem, 1);
    const ChannelSystem* y = FindChannel(pointsSystem, 1);
    ASSERT_EQ(x == nullptr, y == nullptr);
    if (x == nullptr) continue;
    for (int k = 1; k <= ParameterCount(c.Model); ++k) {
      EXPECT_EQ(x->Coefficient[k], y->Coefficient[k]) << k;
      EXPECT_EQ(x->CoefficientError[k], y->CoefficientError[k]) << k;
    }
  }
}

}  // namespace
}  // namespace zet::analysis
