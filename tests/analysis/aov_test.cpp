#include "analysis/aov.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/method_scan.h"
#include "support/near.h"

namespace zet::analysis {
namespace {

using testing::Near;

// The residual sum of the least-squares fit of a polynomial of degree `trend` plus `harmonics`
// harmonics of the frequency nu, by its own normal equations and Gaussian elimination.
Real LeastSquaresResidual(const std::vector<Real>& t, const std::vector<Real>& y, int trend,
                          int harmonics, Real nu) {
  const int n = trend + 1 + 2 * harmonics;
  std::vector<std::vector<Real>> a(n, std::vector<Real>(n + 1, 0));
  std::vector<Real> f(n);
  auto basis = [&](Real time) {
    const Real x = time - t[0];
    for (int q = 0; q <= trend; ++q) f[q] = std::pow(x, q);
    for (int h = 1; h <= harmonics; ++h) {
      f[trend + 2 * h - 1] = std::cos(TwoPi * h * nu * x);
      f[trend + 2 * h] = std::sin(TwoPi * h * nu * x);
    }
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    basis(t[i]);
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) a[r][c] += f[r] * f[c];
      a[r][n] += f[r] * y[i];
    }
  }
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    std::swap(a[col], a[pivot]);
    for (int r = 0; r < n; ++r) {
      if (r == col) continue;
      const Real factor = a[r][col] / a[col][col];
      for (int c = col; c <= n; ++c) a[r][c] -= factor * a[col][c];
    }
  }
  Real sum = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    basis(t[i]);
    Real model = 0;
    for (int r = 0; r < n; ++r) model += a[r][n] / a[r][r] * f[r];
    sum += (y[i] - model) * (y[i] - model);
  }
  return sum;
}

TEST(Aov, FStatisticAgreesWithPlainLeastSquares) {
  constexpr int Count = 70;
  std::vector<Real> t, y;
  table::ObservationTable table;
  table.ReserveRows(Count);
  table.UseChannel(1);
  table.RowCount = Count;
  table.ChannelCount = table.ShownChannels = 1;
  for (int r = 1; r <= Count; ++r) {
    const Real time = 2455000 + 12.0L * (r + 0.3L * std::sin(1.7L * r)) / Count;
    const Real value = 11 + 0.3L * std::sin(TwoPi * time / 0.77L) +
                       0.1L * std::cos(2 * TwoPi * time / 0.77L) + 0.02L * (time - 2455000) +
                       0.05L * std::sin(91.3L * r);
    table.Time[r] = time;
    table.Channels[1].Value[r] = value;
    table.Channels[1].PointFlag[r] = 1;
    t.push_back(time);
    y.push_back(value);
  }
  struct Case {
    int Trend, Harmonics;
  };
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
    SCOPED_TRACE(::testing::Message() << "trend " << c.Trend << ", harmonics " << c.Harmonics);
    PeriodogramSettings settings;
    settings.MinPeriod = 0.5L;
    settings.MaxPeriod = 1.5L;
    settings.TrendDegree = c.Trend;
    settings.HarmonicDegree = c.Harmonics;
    settings.FrequencyCount = 40;
    MethodSettings method;
    method.Method = PeriodMethod::Aov;
    const MethodScanResult result =
        RunMethodScan(table, {1, Count}, FitSettings{}, settings, method, {2});
    ASSERT_TRUE(result.NotComputed.empty()) << result.NotComputed;
    ASSERT_EQ(result.Statistic.size(), 41u);
    const Real s0 = LeastSquaresResidual(t, y, c.Trend, 0, 0);
    const int d1 = 2 * c.Harmonics, d2 = Count - c.Trend - 1 - d1;
    for (int k = 0; k <= 40; k += 4) {
      const Real s = LeastSquaresResidual(t, y, c.Trend, c.Harmonics, result.Grid.Frequency(k));
      const Real f = (s0 - s) / d1 / (s / d2);
      EXPECT_TRUE(Near(result.Statistic[k], f, 1e-9L * f)) << "frequency " << k;
      EXPECT_TRUE(Near(result.FalseAlarm[k],
                       AovFalseAlarm(f, {d1, d2}, IndependentFrequencies(result.Grid, result.Span)),
                       1e-12L));
    }
  }
}

// The upper tail of Fisher's F from scipy.stats.f.sf (scipy 1.10.1), and I_x(a, b) from
// scipy.special.betainc.
TEST(Aov, FalseAlarmAgreesWithScipy) {
  struct Case {
    Real F;
    int D1, D2;
    Real Expected;
  };
  const Case cases[] = {
      {0.5L, 2, 57, 0.6091658800734308L},     {3.0L, 2, 57, 0.057706897673732487L},
      {12.5L, 4, 95, 3.287938485027459e-08L}, {40.0L, 6, 1000, 9.321189267102172e-44L},
      {1.7L, 2, 5, 0.2733548575008714L},      {8.0L, 4, 20, 0.000506764421321795L},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(AovSingleFalseAlarm(c.F, {c.D1, c.D2}), c.Expected, 1e-12L * c.Expected))
        << c.F << " " << c.D1 << " " << c.D2;
  struct Beta {
    Real X, A, B, Expected;
  };
  const Beta betas[] = {{0.3L, 2.5L, 1.0L, 0.049295030175464945L},
                        {0.9L, 10, 3, 0.889130022255L},
                        {0.01L, 0.5L, 0.5L, 0.06376856085851987L},
                        {0.5L, 30, 40, 0.8857998873233516L}};
  for (const Beta& b : betas)
    EXPECT_TRUE(Near(RegularisedBeta(b.X, b.A, b.B), b.Expected, 1e-11L)) << b.X;
  // Over M independent frequencies: 1 - (1 - p)^M; the edges of theta.
  const Real p = AovSingleFalseAlarm(3, {2, 57});
  EXPECT_TRUE(Near(AovFalseAlarm(3, {2, 57}, 10), 1 - std::pow(1 - p, 10), 1e-15L));
  EXPECT_EQ(AovStatistic(0, {2, 57}), 0);
  EXPECT_TRUE(std::isinf(AovStatistic(1, {2, 57})));
  EXPECT_EQ(AovFalseAlarm(AovStatistic(1, {2, 57}), {2, 57}, 10), 0);
  EXPECT_FALSE(AovFreedomOf(5, 2, 1).Usable());
}

}  // namespace
}  // namespace zet::analysis
