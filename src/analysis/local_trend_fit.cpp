#include "analysis/local_trend_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/polynomial_fit.h"

namespace zet::analysis {

namespace {

// P_0(u) .. P_(n-1)(u) into f[1..n].
void Legendre(Real u, int n, Real* f) {
  f[1] = 1;
  if (n >= 2) f[2] = u;
  for (int m = 1; m + 2 <= n; ++m) f[m + 2] = ((2 * m + 1) * u * f[m + 1] - m * f[m]) / (m + 1);
}

// power[j][k]: the coefficient of dt^(j-1) in P_(k-1)(dt / h).
SquareMatrix PowersOfLegendre(int n, Real h) {
  SquareMatrix p{};
  p[1][1] = 1;
  if (n >= 2) p[2][2] = 1;
  for (int m = 1; m + 2 <= n; ++m)
    for (int j = 1; j <= m + 2; ++j)
      p[j][m + 2] = ((2 * m + 1) * (j >= 2 ? p[j - 1][m + 1] : 0) - m * p[j][m]) / (m + 1);
  Real scale = 1;
  for (int j = 1; j <= n; ++j, scale /= h)
    for (int k = 1; k <= n; ++k) p[j][k] *= scale;
  return p;
}

}  // namespace

ChannelFitStatus FitLocalTrend(const table::ObservationTable& table, RowRange rows,
                               FitSettings& settings, NormalSystem& system) {
  const int n = settings.PolynomialDegree + 1;
  system.ParameterCount = n;
  rows.First = std::max(rows.First, 1);
  rows.Last = std::min(rows.Last, table.RowCount);
  settings.nse = DistinctPointCount(table, 1);
  ChannelFitStatus& status = settings.Status[1];
  const ChannelPoints points =
      GatherChannelPoints(table, rows, 1, settings.UseSigma, base::Parallelism{1});
  if (points.Count == 0) {
    status =
        points.WithoutWeight > 0 ? ChannelFitStatus::NoUsableErrors : ChannelFitStatus::NoPoints;
    return status;
  }
  if (points.Count <= n) return status = ChannelFitStatus::NoDegreesOfFreedom;

  // The origin as RunFit takes it, the values less their weighted mean.
  Real timeSum = 0, weightSum = 0, weightedValueSum = 0;
  for (int i = 0; i < points.Count; ++i) {
    timeSum += points.Time[i];
    weightSum += points.Weight[i];
    weightedValueSum += points.Weight[i] * points.Value[i];
  }
  Real tMean = settings.AutoMeanTime ? timeSum / points.Count : 0;
  if (settings.RoundMeanTime) tMean = std::nearbyint(tMean);
  const Real offset = weightedValueSum / weightSum;
  Real h = 0;
  for (int i = 0; i < points.Count; ++i) h = std::max(h, std::fabs(points.Time[i] - tMean));
  if (!(h > 0) || !std::isfinite(h)) return status = ChannelFitStatus::Singular;

  std::array<Real, BasisCapacity + 1> f{};
  ClearSystem(system);
  for (int i = 0; i < points.Count; ++i) {
    Legendre((points.Time[i] - tMean) / h, n, f.data());
    Accumulate(system, f.data(), points.Weight[i], points.Value[i] - offset);
  }
  std::optional<ChannelSystem> previous;
  if (const ChannelSystem* existing = FindChannel(system, 1)) previous = *existing;
  if (!TestAndInvert(system, 1)) return status = ChannelFitStatus::Singular;
  Solve(system, 1);
  ChannelSystem& fit = ChannelOf(system, 1);
  Real residualSum = 0;
  for (int i = 0; i < points.Count; ++i) {
    Legendre((points.Time[i] - tMean) / h, n, f.data());
    Real r = points.Value[i] - offset;
    for (int k = 1; k <= n; ++k) r -= fit.Coefficient[k] * f[k];
    residualSum += points.Weight[i] * r * r;
  }

  // The same polynomial in powers of t - T_mean: c = P a, A^-1 = P A_u^-1 P^T.
  const SquareMatrix p = PowersOfLegendre(n, h);
  const ParameterVector a = fit.Coefficient;
  const SquareMatrix inverse = fit.Matrix;
  bool finite = std::isfinite(residualSum);
  for (int j = 1; j <= n; ++j) {
    fit.Coefficient[j] = 0;
    for (int k = j; k <= n; ++k) fit.Coefficient[j] += p[j][k] * a[k];
    finite = finite && std::isfinite(fit.Coefficient[j]);
  }
  fit.Coefficient[1] += offset;
  for (int j = 1; j <= n; ++j)
    for (int l = 1; l <= n; ++l) {
      Real sum = 0;
      for (int k = j; k <= n; ++k)
        for (int m = l; m <= n; ++m) sum += p[j][k] * inverse[k][m] * p[l][m];
      fit.Matrix[j][l] = sum;
      finite = finite && std::isfinite(sum);
    }
  if (!finite || !Residuals(system, 1, residualSum, points.Count, weightSum)) {
    fit = previous ? *previous : ChannelSystem();
    return status = ChannelFitStatus::NonFinite;
  }
  settings.ChannelT_mean[1] = tMean;
  settings.T_mean = tMean;
  return status = ChannelFitStatus::Fitted;
}

}  // namespace zet::analysis
