#include "analysis/aov.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zet::analysis {
namespace {

// The continued fraction of I_x(a, b), by the modified Lentz method; converges quickly for
// x < (a + 1) / (a + b + 2).
Real BetaFraction(Real x, Real a, Real b) {
  constexpr Real Tiny = 1e-300L, Epsilon = 1e-18L;
  Real c = 1, d = 1 - (a + b) * x / (a + 1);
  if (std::fabs(d) < Tiny) d = Tiny;
  d = 1 / d;
  Real h = d;
  for (int m = 1; m <= 10000; ++m) {
    const Real m2 = 2 * m;
    Real step = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
    d = 1 + step * d;
    c = 1 + step / c;
    if (std::fabs(d) < Tiny) d = Tiny;
    if (std::fabs(c) < Tiny) c = Tiny;
    d = 1 / d;
    h *= d * c;
    step = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
    d = 1 + step * d;
    c = 1 + step / c;
    if (std::fabs(d) < Tiny) d = Tiny;
    if (std::fabs(c) < Tiny) c = Tiny;
    d = 1 / d;
    const Real delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < Epsilon) break;
  }
  return h;
}

}  // namespace

AovFreedom AovFreedomOf(int points, int trend, int harmonics) {
  return {2 * harmonics, points - (trend + 1) - 2 * harmonics};
}

Real AovStatistic(Real theta, AovFreedom freedom) {
  if (!freedom.Usable() || !(theta > 0)) return 0;
  if (theta >= 1) return std::numeric_limits<Real>::infinity();
  return theta / (1 - theta) * freedom.Residual / freedom.Model;
}

Real RegularisedBeta(Real x, Real a, Real b) {
  if (!(x > 0)) return 0;
  if (!(x < 1)) return 1;
  const Real front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                              a * std::log(x) + b * std::log1p(-x));
  if (x < (a + 1) / (a + b + 2)) return front * BetaFraction(x, a, b) / a;
  return 1 - front * BetaFraction(1 - x, b, a) / b;
}

Real AovSingleFalseAlarm(Real f, AovFreedom freedom) {
  if (!freedom.Usable() || !(f > 0)) return 1;
  if (std::isinf(f)) return 0;
  const Real d1 = freedom.Model, d2 = freedom.Residual;
  // P(F > f) = I_{d2 / (d2 + d1 f)}(d2 / 2, d1 / 2)
  return std::clamp<Real>(RegularisedBeta(d2 / (d2 + d1 * f), d2 / 2, d1 / 2), 0, 1);
}

Real IndependentFrequencies(const FrequencyGrid& grid, Real span) {
  const Real width = (grid.Count - 1) * grid.DeltaOmega / TwoPi;
  const Real m = width * span;
  return std::clamp<Real>(std::isfinite(m) ? m : 1, 1, std::max(grid.Count, 1));
}

Real AovFalseAlarm(Real f, AovFreedom freedom, Real independent) {
  const Real p = AovSingleFalseAlarm(f, freedom);
  if (p >= 1) return 1;
  // 1 - (1 - p)^M, kept precise for small p.
  return std::clamp<Real>(-std::expm1(independent * std::log1p(-p)), 0, 1);
}

}  // namespace zet::analysis
