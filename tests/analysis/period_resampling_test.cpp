#include "analysis/period_resampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "fit_table.h"

namespace zet::analysis {
namespace {

constexpr Real Period = 0.37L;

// Two harmonics of Period, a slope and Gaussian noise at unevenly spread times over about 20
// days: of `sigma`, or when `weighted` of sigma, 2 sigma and 3 sigma in turn, with those errors.
table::ObservationTable NoisyCurve(int count, double sigma, std::uint64_t seed, bool weighted) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> jitter(0, 0.05);
  std::normal_distribution<double> noise(0, 1);
  std::vector<Real> times(count);
  std::vector<double> errors(count);
  for (int i = 0; i < count; ++i) {
    times[i] = 2455000 + 20.0L * i / count + jitter(random);
    errors[i] = weighted ? sigma * (1 + i % 3) : sigma;
  }
  int row = 0;
  auto table = MakeTable(times, {[&](Real t) {
                           const Real x = t - 2455000;
                           return 10 + 0.002L * x + 0.3L * std::sin(TwoPi * x / Period) +
                                  0.1L * std::cos(2 * TwoPi * x / Period + 0.4L) +
                                  errors[row++] * noise(random);
                         }});
  if (weighted) SetErrors(table, errors);
  return table;
}

FitSettings TwoHarmonics(bool weighted) {
  FitSettings model;
  model.PolynomialDegree = 1;
  model.TrigDegree = {2, 0, 0};
  model.Period[0] = Period * (1 + 2e-5L);
  model.AngularFrequency[0] = TwoPi / model.Period[0];
  model.PeriodCorrection = {true, false, false};
  model.UseSigma = weighted;
  return model;
}

struct Refined {
  PeriodCorrectionResult Result;
  FitSettings Settings;
};

Refined Refine(const table::ObservationTable& table, bool weighted) {
  Refined refined{{}, TwoHarmonics(weighted)};
  auto system = std::make_unique<NormalSystem>();
  refined.Result = CorrectPeriods(table, refined.Settings, *system);
  return refined;
}

struct WhiteNoiseCase {
  PeriodResamplingMethod Method;
  bool Weighted;
};

// On white noise and the right model the refits' spread is the formal error: the bootstrap and
// the Monte Carlo refits must agree with it within 20% for the period and every coefficient.
TEST(PeriodResampling, SpreadMatchesFormalErrorsOnWhiteNoise) {
  const WhiteNoiseCase cases[] = {{PeriodResamplingMethod::Bootstrap, false},
                                  {PeriodResamplingMethod::MonteCarlo, false},
                                  {PeriodResamplingMethod::Bootstrap, true},
                                  {PeriodResamplingMethod::MonteCarlo, true}};
  for (const WhiteNoiseCase& c : cases) {
    SCOPED_TRACE(ResamplingMethodName(c.Method) + (c.Weighted ? ", weighted" : ""));
    const auto table = NoisyCurve(600, 0.02, 7, c.Weighted);
    const Refined refined = Refine(table, c.Weighted);
    ASSERT_TRUE(refined.Result.Periods[0].Refined);
    const PeriodResampling resampling = ResamplePeriods(table, refined.Settings, refined.Result,
                                                        {c.Method, 400, 11}, base::Parallelism{4});
    EXPECT_EQ(resampling.Trials, 400);
    EXPECT_EQ(resampling.Converged, 400);
    const Real ratio = resampling.PeriodSpread[0] / refined.Result.Periods[0].PeriodError;
    EXPECT_GT(ratio, 0.8L);
    EXPECT_LT(ratio, 1.2L);
    ASSERT_EQ(resampling.Coefficient.size(), 6u);
    for (std::size_t j = 0; j < resampling.Coefficient.size(); ++j) {
      SCOPED_TRACE("c" + std::to_string(j + 1));
      const Real r = resampling.CoefficientSpread[j] / resampling.FormalError[j];
      EXPECT_GT(r, 0.8L);
      EXPECT_LT(r, 1.2L);
    }
    // The fit about the points' mean time: its constant and slope are those of the curve.
    EXPECT_NEAR(static_cast<double>(resampling.Coefficient[1]), 0.002, 5e-4);
  }
}

// Each refit draws from its own seeded generator: the threads change nothing, the seed does.
TEST(PeriodResampling, ReproducibleForAnyThreadCount) {
  const auto table = NoisyCurve(300, 0.02, 3, false);
  const Refined refined = Refine(table, false);
  ASSERT_TRUE(refined.Result.Periods[0].Refined);
  for (PeriodResamplingMethod method :
       {PeriodResamplingMethod::Bootstrap, PeriodResamplingMethod::MonteCarlo}) {
    SCOPED_TRACE(ResamplingMethodName(method));
    const auto run = [&](int threads, std::uint64_t seed) {
      return ResamplePeriods(table, refined.Settings, refined.Result, {method, 40, seed},
                             base::Parallelism{threads});
    };
    const PeriodResampling one = run(1, 5), many = run(5, 5), other = run(5, 6);
    EXPECT_EQ(one.PeriodSpread, many.PeriodSpread);
    EXPECT_EQ(one.CoefficientSpread, many.CoefficientSpread);
    EXPECT_NE(one.PeriodSpread[0], other.PeriodSpread[0]);
  }
}

TEST(PeriodResampling, NothingWithoutRefitsOrRefinedPeriod) {
  const auto table = NoisyCurve(100, 0.02, 3, false);
  Refined refined = Refine(table, false);
  EXPECT_EQ(ResamplePeriods(table, refined.Settings, refined.Result,
                            {PeriodResamplingMethod::Bootstrap, 0, 1}, base::Parallelism{2})
                .Trials,
            0);
  refined.Result.Periods[0].Refined = false;
  const PeriodResampling none =
      ResamplePeriods(table, refined.Settings, refined.Result,
                      {PeriodResamplingMethod::Bootstrap, 10, 1}, base::Parallelism{2});
  EXPECT_EQ(none.Trials, 0);
  EXPECT_TRUE(ResamplingReportLines(refined.Result, none).empty());
}

TEST(PeriodResampling, ReportLines) {
  PeriodCorrectionResult result;
  result.Periods[1].Refined = true;
  result.Periods[1].PeriodError = 0.002L;
  PeriodResampling resampling;
  resampling.Method = PeriodResamplingMethod::Bootstrap;
  resampling.Trials = 50;
  resampling.Converged = 48;
  resampling.PeriodSpread[1] = 0.003L;
  resampling.Coefficient = {1.5L};
  resampling.FormalError = {0};
  resampling.CoefficientSpread = {0.25L};
  const std::vector<std::string> expected = {
      "bootstrap (the points drawn with replacement): 48 of 50 refits converged",
      "sig_p2: formal 0.002, bootstrap 0.003, ratio 1.5",
      "c1 = 1.5: formal 0, bootstrap 0.25, ratio -"};
  EXPECT_EQ(ResamplingReportLines(result, resampling), expected);
  resampling.Method = PeriodResamplingMethod::MonteCarlo;
  resampling.Converged = 0;
  EXPECT_EQ(ResamplingReportLines(result, resampling),
            std::vector<std::string>{"Monte Carlo (the fit plus Gaussian noise of the residual "
                                     "scatter): 0 of 50 refits converged"});
}

struct FieldsCase {
  PeriodResamplingFields Fields;
  std::string Refusal;  // empty: accepted
  PeriodResamplingMethod Method = PeriodResamplingMethod::None;
  int Trials = 0;
  std::uint64_t Seed = 1;
};

TEST(PeriodResampling, ParseFields) {
  const FieldsCase cases[] = {
      {{"", "", ""}, "", PeriodResamplingMethod::None, 0, 1},
      {{"200", "", "9"}, "", PeriodResamplingMethod::Bootstrap, 200, 9},
      {{"", "30", ""}, "", PeriodResamplingMethod::MonteCarlo, 30, 1},
      {{"0", "0", ""}, "", PeriodResamplingMethod::None, 0, 1},
      {{"10", "10", ""}, "give --bootstrap or --monte-carlo, not both"},
      {{"-1", "", ""}, "--bootstrap: \"-1\" is not an integer from 0 to 100000"},
      {{"", "1e3", ""}, "--monte-carlo: \"1e3\" is not an integer from 0 to 100000"},
      {{"", "", "x"}, "--seed: \"x\" is not an integer from 0 to 2147483647"},
  };
  for (const FieldsCase& c : cases) {
    SCOPED_TRACE(c.Fields.Bootstrap + "/" + c.Fields.MonteCarlo + "/" + c.Fields.Seed);
    PeriodResamplingRequest request;
    EXPECT_EQ(ParsePeriodResamplingFields(c.Fields, request), c.Refusal);
    if (!c.Refusal.empty()) continue;
    EXPECT_EQ(request.Method, c.Method);
    EXPECT_EQ(request.Trials, c.Trials);
    EXPECT_EQ(request.Seed, c.Seed);
  }
}

}  // namespace
}  // namespace zet::analysis
