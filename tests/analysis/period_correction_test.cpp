#include "analysis/period_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/polynomial_fit.h"
#include "fit_table.h"
#include "support/near.h"

namespace zet::analysis {
namespace {

using zet::testing::Near;

// The draws of period_correction_reference.py: x' = (1103515245 x + 12345) mod 2^31.
std::vector<std::uint64_t> Draws(int count) {
  std::vector<std::uint64_t> draws(count);
  // state is 64 bits wide and stays below 2^31, so the product stays below 2^62 and does not wrap.
  // The seed itself is not returned: the first draw is already one step on.
  std::uint64_t state = 12345;
  for (auto& d : draws) d = state = (1103515245u * state + 12345u) % (1ull << 31);
  return draws;
}

// Entry j - 1 of both vectors belongs to harmonic j, so they must have the same length.
struct Harmonics {
  Real Period;
  std::vector<Real> Amplitude, Phase;
};

// The light curve of the reference script: Julian dates, a trend, harmonics of each period and
// a uniform noise of the given width; error values from the third draw when `weighted`.
table::ObservationTable LightCurve(int count, const std::vector<Harmonics>& periods, Real noise,
                                   bool weighted = false) {
  const std::vector<std::uint64_t> draws = Draws(3 * count);
  std::vector<Real> times(count);
  // Points are 1/64 day apart. The shift is below 2^16 / 2^26 = 2^-10 day, so the times still rise
  // strictly. Three draws go to each point: time shift, noise and error value.
  for (int i = 0; i < count; ++i)
    times[i] = 2450000 + Real(i) / 64 + Real(draws[3 * i] >> 15) / (1 << 26);
  auto table = MakeTable(times, {[](Real) { return 0.0L; }});
  std::vector<double> errors(count);
  for (int i = 0; i < count; ++i) {
    const Real x = times[i] - 2450000;
    Real y = 12 + 0.01L * x;
    for (const Harmonics& h : periods)
      for (std::size_t j = 1; j <= h.Amplitude.size(); ++j)
        y += h.Amplitude[j - 1] * std::sin(TwoPi * j * x / h.Period + h.Phase[j - 1]);
    // The draw divided by 2^31 lies in [0, 1), so the noise reaches at most half its width to
    // either side of 0.
    y += noise * (Real(draws[3 * i + 1]) / (1ull << 31) - 0.5L);
    table.Channels[1].Value[i + 1] = y;
    // The errors run from 0.005 to 0.005 + 0.01 * 6 / 7, about 0.0136. They do not scale the
    // noise, so they matter only as weights.
    errors[i] = 0.005 + 0.01 * static_cast<double>(draws[3 * i + 2] % 7) / 7;
  }
  if (weighted) SetErrors(table, errors);
  return table;
}

FitSettings Model(int degree, std::array<Real, 3> periods, std::array<int, 3> harmonics) {
  FitSettings s;
  s.PolynomialDegree = degree;
  s.TrigDegree = harmonics;
  for (int p = 0; p < 3; ++p) {
    s.Period[p] = periods[p];
    // Refinement moves the frequency, not the period, so the two must agree at the start. A period
    // of 0 is not allowed here, as it is the divisor.
    s.AngularFrequency[p] = TwoPi / periods[p];
  }
  return s;
}

Real PeriodOf(const PeriodRefinement& r) {
  return TwoPi / r.AngularFrequency;
}

const Harmonics First{0.3721L, {0.3L, 0.1L}, {0.4L, 1.1L}};
const Harmonics Second{1.737L, {0.15L, 0.05L}, {2.0L, 0.3L}};

// Against scipy.optimize.curve_fit of the same model on the same data (values printed by
// period_correction_reference.py, scipy 1.10.1). Both scale the covariance by S / (N - n - k),
// each refined period a parameter of its own.
struct ReferenceCase {
  const char* Name;
  std::vector<Harmonics> Curve;
  bool Weighted;
  FitSettings Start;
  std::array<bool, 3> Refine;
  // Entries for periods that are not refined are left at 0 and not read.
  std::array<Real, 3> Period, Sigma;
};

TEST(RefinePeriods, AgreesWithANonLinearLeastSquaresFit) {
  const ReferenceCase cases[] = {
      {"one period, trend, two harmonics, noise",
       {First},
       false,
       Model(1, {0.375L, 3, 7}, {2, 0, 0}),
       {true, false, false},
       {0.3720992192221268L},
       {4.995772772676208e-06L}},
      {"two periods, quadratic trend",
       {First, Second},
       false,
       Model(2, {0.373L, 1.75L, 7}, {2, 2, 0}),
       {true, true, false},
       {0.37209914415267747L, 1.7374654142847468L},
       {4.9909996969654404e-06L, 0.00021433881614452225L}},
      {"weighted by the error values",
       {First},
       true,
       Model(1, {0.375L, 3, 7}, {2, 0, 0}),
       {true, false, false},
       {0.37209735962283086L},
       {4.8838066843672327e-06L}},
  };
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto table = LightCurve(800, c.Curve, 0.02L, c.Weighted);
    FitSettings s = c.Start;
    s.UseSigma = c.Weighted;
    NormalSystem system;
    const PeriodCorrectionResult result =
        RefinePeriods(table, s, c.Refine, MenuCorrectionThreshold, system);
    EXPECT_EQ(result.Message, "");
    EXPECT_LT(result.Passes, MaxCorrectionPasses);
    for (int p = 0; p < 3; ++p) {
      if (!c.Refine[p]) continue;
      SCOPED_TRACE(p + 1);
      const PeriodRefinement& r = result.Periods[p];
      ASSERT_TRUE(r.Refined);
      // curve_fit's sum of squares is flat to double precision within about 1e-5 sigma.
      EXPECT_TRUE(Near(PeriodOf(r), c.Period[p], 1e-4L * c.Sigma[p]));
      EXPECT_TRUE(Near(r.PeriodError / c.Sigma[p], 1, 1e-5L));
      EXPECT_EQ(s.AngularFrequency[p], r.AngularFrequency);
      EXPECT_TRUE(Near(r.Correction / r.AngularFrequency, 0, MenuCorrectionThreshold));
    }
  }
}

// Exact data: from a start a few per cent off the refinement lands on the true period, with an
// error near 0; the periods not refined and the typed periods stay.
TEST(RefinePeriods, ConvergesFromAFewPerCentOnExactData) {
  const Real truePeriod = 0.5L;
  auto curve = [&](Real t) {
    return 3 + 0.2L * std::sin(TwoPi / truePeriod * t + 0.3L) +
           0.05L * std::cos(2 * TwoPi / truePeriod * t);
  };
  // The starts are 3 or 4 per cent off. The 400 points span 2 in time, or 4 cycles, so a 4 per
  // cent error shifts the phase by only about 0.16 cycle from end to end, near enough to converge.
  for (Real start : {0.48L, 0.515L, 0.52L}) {
    SCOPED_TRACE(static_cast<double>(start));
    const auto table = MakeTable(EvenTimes(400, 2455000, 0.005L), {curve});
    FitSettings s = Model(0, {start, 3, 7}, {2, 0, 0});
    NormalSystem system;
    const PeriodCorrectionResult result =
        RefinePeriods(table, s, {true, false, false}, MenuCorrectionThreshold, system);
    ASSERT_TRUE(result.Periods[0].Refined) << result.Message;
    EXPECT_TRUE(Near(TwoPi / s.AngularFrequency[0], truePeriod, 1e-13L));
    EXPECT_TRUE(Near(result.Periods[0].PeriodError, 0, 1e-12L));
    EXPECT_EQ(s.Period[0], start);
    EXPECT_EQ(s.AngularFrequency[1], TwoPi / 3);
    // Asked stays false for a period outside the choice.
    EXPECT_FALSE(result.Periods[1].Asked);
  }
}

// The report as written: its lines, each ended by CR LF.
std::string Report(const PeriodCorrectionResult& result) {
  std::string text;
  for (const std::string& line : CorrectionReportLines(result)) text += line + "\r\n";
  return text;
}

TEST(CorrectPeriods, RefiningPeriodTwoAloneLeavesTheOthersAndReportsOnlyItsBlock) {
  const auto table = LightCurve(800, {First, Second}, 0.02L);
  FitSettings s = Model(2, {0.373L, 1.75L, 5}, {2, 2, 1});
  s.PeriodCorrection = {false, true, false};
  const auto before = s.AngularFrequency;
  NormalSystem system;
  const PeriodCorrectionResult result = CorrectPeriods(table, s, system);
  ASSERT_TRUE(result.Periods[1].Refined) << result.Message;
  EXPECT_EQ(s.AngularFrequency[0], before[0]);
  EXPECT_EQ(s.AngularFrequency[2], before[2]);
  EXPECT_NE(s.AngularFrequency[1], before[1]);
  EXPECT_TRUE(Near(TwoPi / s.AngularFrequency[1], 1.737L, 0.01L));
  const std::string report = Report(result);
  EXPECT_EQ(report, "\r\nperiods_corrections\r\n" + RefinementText(result, 1) + "\r\r\r\n");
  EXPECT_EQ(report.find("w1"), std::string::npos);
  EXPECT_EQ(report.find("w3"), std::string::npos);
  EXPECT_EQ(RefinementText(result, 1).substr(0, 5), "w2 = ");
  EXPECT_NE(RefinementText(result, 1).find("\rdw2="), std::string::npos);
  EXPECT_NE(RefinementText(result, 1).find("\rp2=1.73"), std::string::npos);
  EXPECT_NE(RefinementText(result, 1).find("\rsig_p2="), std::string::npos);
}

// What cannot be refined is said in words, the frequencies stay and nothing divides by zero.
TEST(CorrectPeriods, FailuresAreReportedAndKeepTheFrequencies) {
  struct Case {
    const char* Name;
    int Points;
    FitSettings Start;
    std::array<bool, 3> Refine;
    Real Threshold;
    std::string Message;
    bool UseSigma = false;
  };
  auto sine = [](Real t) { return 1 + 0.3L * std::sin(TwoPi / 0.7L * t); };
  const Case cases[] = {
      {"two refined periods coincide",
       300,
       Model(0, {0.7L, 0.7L, 7}, {1, 1, 0}),
       {true, true, false},
       FitCorrectionThreshold,
       "period 1 not refined: the normal system is singular\n"
       "period 2 not refined: the normal system is singular"},
      {"N = n + 1",
       4,
       Model(0, {0.7L, 3, 7}, {1, 0, 0}),
       {true, false, false},
       FitCorrectionThreshold,
       "period 1 not refined: 4 points are not more than the 3 parameters and the frequency"},
      {"two refined periods, N = n + k",
       7,
       Model(0, {0.7L, 3, 7}, {1, 1, 0}),
       {true, true, false},
       FitCorrectionThreshold,
       "period 1 not refined: 7 points are not more than the 5 parameters and the 2 frequencies\n"
       "period 2 not refined: 7 points are not more than the 5 parameters and the 2 "
       "frequencies"},
      {"use sigma without error values",
       300,
       Model(0, {0.7L, 3, 7}, {1, 0, 0}),
       {true, false, false},
       FitCorrectionThreshold,
       "period 1 not refined: use sigma: no present point has an error above 0",
       true},
      {"a period without harmonics",
       300,
       Model(0, {0.7L, 3, 7}, {1, 0, 0}),
       {false, true, false},
       FitCorrectionThreshold,
       "period 2 not refined: it has no harmonics"},
      {"no convergence within the bound",
       300,
       Model(0, {0.7L, 3, 7}, {1, 0, 0}),
       {true, false, false},
       -1,
       "period 1 not refined: no convergence after 100 passes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto table = MakeTable(EvenTimes(c.Points, 0, 0.031L), {sine});
    // Error values of 0 weight no point.
    if (c.UseSigma) SetErrors(table, std::vector<double>(c.Points, 0.0));
    FitSettings s = c.Start;
    s.UseSigma = c.UseSigma;
    const auto before = s.AngularFrequency;
    NormalSystem system;
    const PeriodCorrectionResult result = RefinePeriods(table, s, c.Refine, c.Threshold, system);
    EXPECT_EQ(result.Message, c.Message);
    EXPECT_EQ(s.AngularFrequency, before);
    for (const PeriodRefinement& r : result.Periods) {
      EXPECT_FALSE(r.Refined);
      EXPECT_TRUE(std::isfinite(r.PeriodError));
    }
  }
  // The report names the failure where the refined period's block would be.
  const auto table = MakeTable(EvenTimes(4, 0, 0.031L), {sine});
  FitSettings s = Model(0, {0.7L, 3, 7}, {1, 0, 0});
  s.PeriodCorrection = {true, false, false};
  NormalSystem system;
  EXPECT_EQ(Report(CorrectPeriods(table, s, system)),
            "\r\nperiods_corrections\r\nperiod 1 not refined: 4 points are not more than the 3 "
            "parameters and the frequency\r\n");
}

// The symmetric first period is a function of t itself: its correction term is d/dw of
// sum a_j cos(j w t).
TEST(EvaluateBasis, SymmetricCorrectionTermIsTheDerivativeInFrequency) {
  FitSettings s = Model(0, {0.9L, 2.5L, 7}, {2, 1, 0});
  s.Symmetric = true;
  s.PeriodCorrection = {true, true, false};
  // The correction columns depend on the current coefficients, so these are passed in. The
  // constant c[1] can stay 0, as it does not vary with frequency. The basis has 1 constant, 2 + 1
  // cosines and 2 correction columns, 6 in all.
  ParameterVector c{};
  c[2] = 0.4L, c[3] = -0.3L, c[4] = 0.2L;  // a1 a2 of period 1, a1 of period 2
  Real f[BasisCapacity + 1];
  const Real tMean = 1, t = 2.3L, dt = t - tMean;
  ASSERT_EQ(EvaluateBasis(s, tMean, t, f, &c), 6);
  auto first = [&](Real w) { return c[2] * std::cos(w * t) + c[3] * std::cos(2 * w * t); };
  auto second = [&](Real w) { return c[4] * std::cos(w * dt); };
  // A central difference errs by the order of h^2 = 1e-12 plus rounding, well inside the 1e-9
  // allowed below.
  const Real h = 1e-6L;
  const Real w1 = s.AngularFrequency[0], w2 = s.AngularFrequency[1];
  EXPECT_TRUE(Near(f[5], (first(w1 + h) - first(w1 - h)) / (2 * h), 1e-9L));
  EXPECT_TRUE(Near(f[6], (second(w2 + h) - second(w2 - h)) / (2 * h), 1e-9L));
}

TEST(PeriodCorrectionFields, EmptyFieldsArePrefilledAndOkNeedsPositiveValues) {
  const PeriodCorrectionFields prepared = PreparePeriodCorrectionFields({"", "", ""}, 0.25L, 2, 3);
  EXPECT_EQ(prepared.Period, "0.25");
  EXPECT_EQ(prepared.Degree, "2");
  EXPECT_EQ(prepared.Harmonics, "3");
  // A field that already has text keeps it: 1.5 is not replaced by the suggested 0.25.
  EXPECT_EQ(PreparePeriodCorrectionFields({"1.5", "0", "1"}, 0.25L, 2, 3).Period, "1.5");

  struct Case {
    PeriodCorrectionFields Fields;
    bool Accepted;
    Real Period;
  };
  // A minus sign is not stripped here as it is in the polynomial fields, so "-1" is refused.
  // Degree 0 is allowed, but at least one harmonic is needed. 26 harmonics with degree 0 make 1 +
  // 52 = 53 parameters and fail; 25 with degree 1 make 2 + 50 = 52 and pass.
  const Case cases[] = {
      {{"0,75", "1", "2"}, true, 0.75L}, {{"0.75", "0", "1"}, true, 0.75L},
      {{"0", "0", "1"}, false, 0},       {{"-1", "0", "1"}, false, 0},
      {{"0.5", "0", "0"}, false, 0},     {{"0.5", "-1", "1"}, false, 0},
      {{"x", "0", "1"}, false, 0},       {{"0.5", "1.5", "1"}, false, 0},
      {{"0.5", "0", "26"}, false, 0},    {{"0.5", "1", "25"}, true, 0.5L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fields.Period + " " + c.Fields.Degree + " " + c.Fields.Harmonics);
    const auto parsed = ParsePeriodCorrectionFields(c.Fields, '.');
    ASSERT_EQ(parsed.has_value(), c.Accepted);
    if (parsed) {
      EXPECT_EQ(parsed->Period, c.Period);
    }
  }
}

TEST(CorrectSinglePeriod, SetsTheModelRefinesPeriodOneAndSaysSo) {
  auto curve = [](Real t) { return 2 + 0.01L * t + 0.2L * std::sin(TwoPi / 0.61L * t); };
  const auto table = MakeTable(EvenTimes(300, 100, 0.01L), {curve});
  // The old model has harmonics on all three periods; the call must clear those of periods 2 and
  // 3, or they would be fitted along with the single period.
  FitSettings s = Model(0, {0.6L, 3, 7}, {1, 2, 1});
  NormalSystem system;
  const SinglePeriodOutcome outcome = CorrectSinglePeriod(table, s, {0.6L, 1, 1}, system);
  EXPECT_EQ(s.PolynomialDegree, 1);
  EXPECT_EQ(s.TrigDegree, (std::array<int, 3>{1, 0, 0}));
  // Period keeps the typed 0.6 although the frequency has moved to that of 0.61.
  EXPECT_EQ(s.Period[0], 0.6L);
  ASSERT_TRUE(outcome.Result.Periods[0].Refined);
  EXPECT_TRUE(Near(TwoPi / s.AngularFrequency[0], 0.61L, 1e-12L));
  EXPECT_EQ(outcome.Message, RefinementText(outcome.Result, 0));
  EXPECT_EQ(outcome.Message.substr(0, 5), "w1 = ");
}

}  // namespace
}  // namespace zet::analysis
