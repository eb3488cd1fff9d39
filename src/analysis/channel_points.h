#pragma once
// The points of one channel that a fit uses, gathered once into contiguous arrays (time, value,
// weight), with the rules every fit shares: the weight of a point, the usability test of a
// normal system, and the residual sum taken from the normal equations with its exact fallback.
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "analysis/fit_settings.h"
#include "base/real.h"
#include "base/thread_pool.h"
#include "table/observation_table.h"

namespace zet::analysis {

using base::Real;

struct RowRange {
  int First = 1;
  int Last = 0;
};

// Vectors whose resize leaves the new elements unset, so that their pages are first touched,
// and faulted in, by the threads that fill them rather than by one thread beforehand.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
  UnsetAllocator() = default;
  template <typename U>
  UnsetAllocator(const UnsetAllocator<U>&) {}
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U* at, Arguments&&... arguments) {
    ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
  }
  friend bool operator==(const UnsetAllocator&, const UnsetAllocator&) { return true; }
};
template <typename T>
using Buffer = std::vector<T, UnsetAllocator<T>>;

// The weight of a point of channel c: 1, or 1/sigma^2 from its error value with "use sigma"
// while the error pairs are on; 0 for a point whose error is 0 or not finite, which cannot be
// weighted and is left out.
class PointWeights {
 public:
  PointWeights(const table::ObservationTable& table, int channel, bool useSigma);
  Real Of(int row) const;

 private:
  const double* errors_ = nullptr;
  int size_ = 0;
};

// The used points of channel c in rows.First..rows.Last, in row order: present, with a
// positive weight.
struct ChannelPoints {
  int Count = 0;
  int WithoutWeight = 0;  // present points left out because their error cannot weight them
  Buffer<Real> Time, Value, Weight;
};
// `threads` threads fill the arrays, each its own rows.
ChannelPoints GatherChannelPoints(const table::ObservationTable& table, RowRange rows, int channel,
                                  bool useSigma, base::Parallelism threads);

// The conditioning test: a normal system is usable only when the determinant over the product
// of the diagonal exceeds 1e-15.
bool UsableConditionRatio(Real ratio);

// Below this share of sum w y^2 the shortcut y'Wy - c'b has cancelled too many digits.
constexpr Real ExactResidualShare = 1e-6L;

// Whether the shortcut below keeps its digits for a trend of degree s about tMean over these
// times. The rounding of the solution enters y'Wy - c'b to first order (the point-by-point sum
// only to second), which stays harmless while the trend's powers are taken about an origin
// among the times; far outside them (the mean time not subtracted) the powers are nearly
// dependent and the shortcut is wrong from the 8th digit.
bool ResidualShortcutAccurate(int trendDegree, Real tMean, const Real* time, int count);

// S = sum w (y - yhat)^2 at the solution c[1..n] of the normal equations with right side
// b[1..n] and squareSum = sum w y^2: y'Wy - c'b without a pass over the points where
// `shortcutAccurate` and the fit does not explain nearly everything; else `pointSum()` sums the
// residuals point by point.
template <typename PointSum>
Real ResidualSum(Real squareSum, const Real* c, const Real* b, int n, bool shortcutAccurate,
                 PointSum&& pointSum) {
  if (!shortcutAccurate) return pointSum();
  Real residual = squareSum;
  for (int k = 1; k <= n; ++k) residual -= c[k] * b[k];
  if (!(residual > ExactResidualShare * squareSum)) residual = pointSum();
  return residual;
}

// sum w_i (y_i - f(t_i)'c)^2 over `count` points, f the basis of `model` about tMean.
template <typename Weight>
Real PointResidualSum(const FitSettings& model, Real tMean, const Real* c, int n, int count,
                      const Real* time, const Real* value, const Weight* weight) {
  std::array<Real, BasisCapacity + 1> f{};
  Real sum = 0;
  for (int i = 0; i < count; ++i) {
    EvaluateBasis(model, tMean, time[i], f.data());
    Real fitted = 0;
    for (int k = 1; k <= n; ++k) fitted += c[k] * f[k];
    const Real residual = value[i] - fitted;
    sum += static_cast<Real>(weight[i]) * residual * residual;
  }
  return sum;
}

}  // namespace zet::analysis
