#pragma once
// The least-squares engine shared by every fit: normal equations with one system per channel,
// Gauss-Jordan inversion with full pivoting, the conditioning test, the solution and the error
// statistics. All arithmetic is in extended precision.
//
// Folder analysis/: least squares, fits, periodogram and the computations on a time series.
// Includes table/ and base/ only; no Qt. Each computation with a dialog and a shell command has
// them in app/dialogs/ and cli/ under the same basename.
#include <array>
#include <cmath>
#include <memory>

#include "base/real.h"

namespace zet::analysis {

using base::MaxChannels;
using base::Real;

constexpr int MaxParameters = 52;
// Places 1..52 of the basis, plus three period-correction terms.
constexpr int BasisCapacity = MaxParameters + 3;
// The largest block AccumulateBlock takes.
constexpr int BlockPoints = 256;

// 1-based square matrix; index 0 is unused. Room for the period-correction terms too: the
// correction solves the model's parameters together with up to three frequencies.
using SquareMatrix = std::array<std::array<Real, BasisCapacity + 1>, BasisCapacity + 1>;
using ParameterVector = std::array<Real, BasisCapacity + 1>;

// What stays of channel c's last usable fit.
struct ChannelSystem {
  SquareMatrix Matrix{};  // the inverse normal matrix A^-1 of the last usable fit
  ParameterVector Coefficient{};
  ParameterVector CoefficientError{};
  Real sigma_0 = 0;  // this channel's own unit weight error (for its error band)
};

struct NormalSystem {
  int ParameterCount = 0;
  std::array<Real, BasisCapacity + 1> BasisVector{};
  Real Determinant = 0;
  Real ConditionRatio = 0;
  int ns2 = 0;
  Real WeightSum = 0;
  std::array<Real, MaxChannels + 1> ResidualSum{};
  Real sigma_0 = 0;
  Real sigma_0w = 0;
  Real sigma_0weight = 0;
  Real sigma_x_c = 0;  // sigma[x_c]

  // The system being accumulated: A = sum w f f^T and b = sum w f y. It becomes the Matrix of
  // the channel TestAndInvert names only when the inversion is usable, so a failed fit leaves
  // that channel's previous one whole.
  SquareMatrix Work{};
  ParameterVector RightSide{};
  int WorkPoints = 0;  // N of the system being accumulated

  // Channel storage exists once a channel was fitted; a small fit stays small.
  std::array<std::unique_ptr<ChannelSystem>, MaxChannels + 1> Channels;
};

// The storage of channel c (1..MaxChannels), created zeroed on first use.
ChannelSystem& ChannelOf(NormalSystem& system, int channel);
// Null when channel c was never fitted.
const ChannelSystem* FindChannel(const NormalSystem& system, int channel);

void ClearSystem(NormalSystem& system);
// A += w f f^T, b += w f y for one point; f[1..n] with n = ParameterCount.
void Accumulate(NormalSystem& system, const Real* f, Real w, Real y);
// The same for `count` points at once: basis column j of point i at columns[j * stride + i],
// weights w[i] and values y[i], count <= BlockPoints. Faster: each sum stays in a register.
void AccumulateBlock(NormalSystem& system, const Real* columns, int stride, const Real* w,
                     const Real* y, int count);

// A block of points with the basis columns kept as two doubles per extended value (hi + lo is
// exact): x87 loads two doubles much faster than one 80-bit value.
// The padding staggers the columns in the cache: at a whole 4 KB apiece the streams of one loop
// would all fall into the same cache sets.
struct SplitColumn {
  double Hi[BlockPoints + 8];
  double Lo[BlockPoints + 8];
  void Set(int i, Real x) {
    Hi[i] = static_cast<double>(x);
    Lo[i] = static_cast<double>(x - Hi[i]);
  }
  Real Get(int i) const { return static_cast<Real>(Hi[i]) + Lo[i]; }
};
struct SplitBlock {
  SplitColumn Column[BasisCapacity + 5];  // 1..n the basis, n+1 the values, then zero padding
  Real Weight[BlockPoints];
  int Count = 0;
};
// AccumulateBlock for a block already split; `block.Column[n + 1]` holds the values and
// Column[n + 2..n + 4] are overwritten with zeros.
void AccumulateSplitBlock(NormalSystem& system, SplitBlock& block);

// Gauss-Jordan inversion in place of the n x n matrix a; returns the determinant with its sign,
// 0 when a pivot is 0 (the matrix is then left partly transformed). `pivots`, when given,
// receives the pivot positions (IK[k], JK[k]) of each step k.
struct PivotPositions {
  std::array<int, BasisCapacity + 1> IK{};
  std::array<int, BasisCapacity + 1> JK{};
};
Real InvertNormalMatrix(SquareMatrix& a, int n, PivotPositions* pivots = nullptr);
// The inversion reads and writes its elements through these three, so that a small system may
// keep them in another form with the same numbers (found by argument-dependent lookup).
inline Real ElementValue(Real x) {
  return x;
}
inline void SetElement(Real& element, Real x) {
  element = x;
}
inline Real Negated(Real x) {
  return -x;
}
// The inversion itself, for any square storage indexed a[1..n][1..n] (the full-size systems and
// the small fixed-size ones of the periodogram scan): the same steps, so the same numbers.
// ik[1..n], jk[1..n] receive the pivot positions. `n` may be a std::integral_constant, which lets
// the compiler unroll the loops of a small system.
template <typename Matrix, typename Count>
Real GaussJordanInvert(Matrix& a, Count n, int* ik, int* jk) {
  Real determinant = 1;
  for (int k = 1; k <= n; ++k) {
    Real amax = 0;
    for (int i = k; i <= n; ++i)
      for (int j = k; j <= n; ++j)
        if (const Real x = ElementValue(a[i][j]); std::fabs(x) >= std::fabs(amax)) {
          amax = x;
          ik[k] = i;
          jk[k] = j;
        }
    if (amax == 0) return 0;
    if (int i = ik[k]; i > k)
      for (int j = 1; j <= n; ++j) {
        const auto s = a[k][j];
        a[k][j] = a[i][j];
        a[i][j] = Negated(s);
      }
    if (int j = jk[k]; j > k)
      for (int i = 1; i <= n; ++i) {
        const auto s = a[i][k];
        a[i][k] = a[i][j];
        a[i][j] = Negated(s);
      }
    for (int i = 1; i <= n; ++i)
      if (i != k) SetElement(a[i][k], -ElementValue(a[i][k]) / amax);
    for (int i = 1; i <= n; ++i) {
      if (i == k) continue;
      const Real aik = ElementValue(a[i][k]);
      for (int j = 1; j <= n; ++j)
        if (j != k) SetElement(a[i][j], ElementValue(a[i][j]) + aik * ElementValue(a[k][j]));
    }
    for (int j = 1; j <= n; ++j)
      if (j != k) SetElement(a[k][j], ElementValue(a[k][j]) / amax);
    SetElement(a[k][k], 1 / amax);
    determinant *= amax;
  }
  for (int l = 1; l <= n; ++l) {
    const int k = n - l + 1;
    if (int j = ik[k]; j > k)
      for (int i = 1; i <= n; ++i) {
        const auto s = a[i][k];
        a[i][k] = Negated(a[i][j]);
        a[i][j] = s;
      }
    if (int i = jk[k]; i > k)
      for (int j = 1; j <= n; ++j) {
        const auto s = a[k][j];
        a[k][j] = Negated(a[i][j]);
        a[i][j] = s;
      }
  }
  return determinant;
}
// D = product of the diagonal, inversion, ConditionRatio = Determinant / D; usable when the
// ratio exceeds 1e-15. Only a usable inverse replaces the channel's Matrix.
bool TestAndInvert(NormalSystem& system, int channel);
// C = A^-1 b with the channel's inverse and the accumulated right side.
void Solve(NormalSystem& system, int channel);
// The statistics from S = sum w (y - yhat)^2 over N points with weight sum W. False (nothing
// changed) when N <= n or W <= 0: there are no degrees of freedom to estimate sigma_0 from.
bool Residuals(NormalSystem& system, int channel, Real residualSum, int pointCount, Real weightSum);

// Sum C_k f_k, and the channel's sigma_0 * sqrt(f^T A^-1 f), for a basis f[1..n].
Real FitValue(const NormalSystem& system, int channel, const Real* f);
Real FitSigma(const NormalSystem& system, int channel, const Real* f);

}  // namespace zet::analysis
