#include "analysis/permutation_false_alarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/periodogram.h"
#include "fit_table.h"
#include "periodogram_cases.h"

namespace zet::analysis {
namespace {

table::ObservationTable Curve(int count, std::uint64_t seed, Real amplitude) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> day(0, 6);
  std::normal_distribution<double> noise(0, 1);
  std::vector<Real> times(count);
  for (Real& t : times) t = 2455000 + day(random);
  std::sort(times.begin(), times.end());
  return MakeTable(times, {[&](Real t) {
                     return 5 + 0.1L * (t - 2455000) +
                            amplitude * std::sin(TwoPi * (t - 2455000) / 0.37L) + noise(random);
                   }});
}

Real HighestTheta(const table::ObservationTable& table, const PeriodogramSettings& grid) {
  const PeriodogramResult result =
      ComputePeriodogram(table, {1, table.RowCount}, 1, FitSettings{}, grid, {2});
  return *std::max_element(result.Theta[0].begin(), result.Theta[0].end());
}

// On white noise the probability is uniform: the p-values of 60 noise curves, each from 39
// shuffles, pass a Kolmogorov-Smirnov test against the uniform law at the 5% level
// (D < 1.36 / sqrt(60)), and about a tenth of them fall below 0.1.
TEST(PermutationFalseAlarm, UniformOnWhiteNoise) {
  const PeriodogramSettings grid = Grid(0.2L, 2, 1, 2, 150);
  std::vector<double> p;
  for (int curve = 0; curve < 60; ++curve) {
    const auto table = Curve(50, 100 + curve, 0);
    const PermutationFalseAlarm alarm =
        PermutationFalseAlarmOf(table, {1, table.RowCount}, FitSettings{}, grid,
                                HighestTheta(table, grid), 39, curve, base::Parallelism{4});
    ASSERT_EQ(alarm.Trials, 39);
    EXPECT_EQ(alarm.Probability, static_cast<Real>(1 + alarm.Reaching) / 40);
    p.push_back(static_cast<double>(alarm.Probability));
  }
  std::sort(p.begin(), p.end());
  double d = 0;
  for (std::size_t i = 0; i < p.size(); ++i)
    d = std::max({d, std::fabs(p[i] - static_cast<double>(i + 1) / p.size()),
                  std::fabs(p[i] - static_cast<double>(i) / p.size())});
  // The p-values are steps of 1/40: the law they follow differs from the continuous one by up
  // to that step.
  EXPECT_LT(d, 1.36 / std::sqrt(60.0) + 1.0 / 40);
  const auto low = std::count_if(p.begin(), p.end(), [](double v) { return v <= 0.1; });
  EXPECT_GE(low, 2);
  EXPECT_LE(low, 12);
}

TEST(PermutationFalseAlarm, ASignalIsNeverReachedAndThreadsChangeNothing) {
  const PeriodogramSettings grid = Grid(0.2L, 2, 1, 2, 300);
  const auto signal = Curve(80, 5, 2);
  const Real observed = HighestTheta(signal, grid);
  const PermutationFalseAlarm strong = PermutationFalseAlarmOf(
      signal, {1, signal.RowCount}, FitSettings{}, grid, observed, 99, 1, base::Parallelism{3});
  EXPECT_EQ(strong.Reaching, 0);
  EXPECT_EQ(strong.Probability, 0.01L);

  const auto noise = Curve(80, 6, 0);
  const Real level = HighestTheta(noise, grid);
  const auto run = [&](int threads, std::uint64_t seed) {
    return PermutationFalseAlarmOf(noise, {1, noise.RowCount}, FitSettings{}, grid, level, 60, seed,
                                   base::Parallelism{threads})
        .Reaching;
  };
  const int one = run(1, 8);
  EXPECT_EQ(run(6, 8), one);
  EXPECT_GT(one, 0);
  EXPECT_LT(one, 60);
  EXPECT_EQ(PermutationFalseAlarmOf(noise, {1, noise.RowCount}, FitSettings{}, grid, level, 0, 1,
                                    base::Parallelism{2})
                .Probability,
            1);
}

}  // namespace
}  // namespace zet::analysis
