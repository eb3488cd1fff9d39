/*
 * Builds weighted normal equations point by point or in blocks, inverts them and keeps the
 * inverse, coefficients and errors of each channel. One working system is shared by the channels,
 * so a channel is taken from ClearSystem through accumulation, TestAndInvert, Solve and Residuals
 * before the next one is begun. ParameterCount sets the extent of the loops and must stay the same
 * along that path. FitValue and FitSigma then read the channel's store and no longer need the
 * accumulated sums.
 */
#include "analysis/normal_system.h"

#include <cmath>

#include "analysis/channel_points.h"

namespace zet::analysis {

ChannelSystem& ChannelOf(NormalSystem& system, int channel) {
  auto& slot = system.Channels[channel];
  if (!slot) slot = std::make_unique<ChannelSystem>();
  return *slot;
}

const ChannelSystem* FindChannel(const NormalSystem& system, int channel) {
  if (channel < 1 || channel > MaxChannels) return nullptr;
  return system.Channels[channel].get();
}

// Clears just the leading n x n part, so ParameterCount must be set before the call; elements
// beyond n keep what they held.
void ClearSystem(NormalSystem& system) {
  const int n = system.ParameterCount;
  for (int j = 1; j <= n; ++j) {
    for (int k = 1; k <= n; ++k) system.Work[j][k] = 0;
    system.RightSide[j] = 0;
  }
  system.WorkPoints = 0;
}

void Accumulate(NormalSystem& system, const Real* f, Real w, Real y) {
  const int n = system.ParameterCount;
  for (int j = 1; j <= n; ++j) {
    const Real wf = w * f[j];
    for (int k = 1; k <= n; ++k) system.Work[j][k] += wf * f[k];
    system.RightSide[j] += wf * y;
  }
  ++system.WorkPoints;
}

void AccumulateBlock(NormalSystem& system, const Real* columns, int stride, const Real* w,
                     const Real* y, int count) {
  // The block takes about 250 KB, so it is kept off the stack and reused; being per thread, it is
  // not shared by concurrent calls.
  static thread_local SplitBlock block;
  const int n = system.ParameterCount;
  for (int j = 1; j <= n; ++j) {
    const Real* fj = columns + static_cast<long>(j) * stride;
    for (int i = 0; i < count; ++i) block.Column[j].Set(i, fj[i]);
  }
  for (int i = 0; i < count; ++i) {
    block.Column[n + 1].Set(i, y[i]);
    block.Weight[i] = w[i];
  }
  block.Count = count;
  AccumulateSplitBlock(system, block);
}

void AccumulateSplitBlock(NormalSystem& system, SplitBlock& block) {
  const int n = system.ParameterCount;
  const int count = block.Count;
  // The values are one more column, so the right side comes out of the same loops. Then each
  // row of the upper triangle, four sums at a time: every weighted value is loaded once for
  // four products and the four sums stay in registers. Short groups multiply a zero column:
  // four sums at once keep the adder busy, where a single sum would wait on itself.
  static thread_local SplitColumn weighted;
  SplitColumn* split = block.Column;
  // A group begins at column n + 1 at the latest and so reaches at most n + 4. With n = 3, the
  // group for j = 2 covers columns 2..5, where 4 is the right side and 5 must be zero.
  for (int q = n + 2; q <= n + 4; ++q)
    for (int i = 0; i < count; ++i) split[q].Hi[i] = split[q].Lo[i] = 0;
  for (int j = 1; j <= n; ++j) {
    for (int i = 0; i < count; ++i) weighted.Set(i, block.Weight[i] * split[j].Get(i));
    for (int k = j; k <= n + 1; k += 4) {
      const SplitColumn &f0 = split[k], &f1 = split[k + 1], &f2 = split[k + 2], &f3 = split[k + 3];
      Real s0 = 0, s1 = 0, s2 = 0, s3 = 0;
      for (int i = 0; i < count; ++i) {
        const Real v = weighted.Get(i);
        s0 += v * f0.Get(i);
        s1 += v * f1.Get(i);
        s2 += v * f2.Get(i);
        s3 += v * f3.Get(i);
      }
      const Real sums[4] = {s0, s1, s2, s3};
      for (int q = 0; q < 4 && k + q <= n + 1; ++q) {
        const int column = k + q;
        if (column == n + 1) {
          system.RightSide[j] += sums[q];
        } else {
          system.Work[j][column] += sums[q];
          // Just the upper triangle is summed, so each element is mirrored; the test keeps a
          // diagonal element from being added twice.
          if (column != j) system.Work[column][j] += sums[q];
        }
      }
    }
  }
  system.WorkPoints += count;
}

Real InvertNormalMatrix(SquareMatrix& a, int n, PivotPositions* pivots) {
  PivotPositions local;
  PivotPositions& positions = pivots ? *pivots : local;
  return GaussJordanInvert(a, n, positions.IK.data(), positions.JK.data());
}

bool TestAndInvert(NormalSystem& system, int channel) {
  const int n = system.ParameterCount;
  Real diagonal = 1;
  for (int k = 1; k <= n; ++k) diagonal *= system.Work[k][k];
  SquareMatrix inverse = system.Work;
  system.Determinant = InvertNormalMatrix(inverse, n);
  // For the matrix with rows 2 1 and 1 2, the determinant 3 over the diagonal product 4 gives
  // 0.75; the ratio falls towards 0 as the columns become dependent. A zero product gives ratio 0
  // instead of a division by zero.
  system.ConditionRatio = diagonal != 0 ? system.Determinant / diagonal : 0;
  if (!UsableConditionRatio(system.ConditionRatio)) return false;
  ChannelOf(system, channel).Matrix = inverse;
  return true;
}

// Must follow a TestAndInvert that returned true, since otherwise Matrix still holds an earlier
// inverse or zeros. The sum runs along the rows of the inverse, which relies on its symmetry.
void Solve(NormalSystem& system, int channel) {
  ChannelSystem& fit = ChannelOf(system, channel);
  const int n = system.ParameterCount;
  for (int k = 1; k <= n; ++k) fit.Coefficient[k] = 0;
  for (int j = 1; j <= n; ++j) {
    const Real b = system.RightSide[j];
    for (int k = 1; k <= n; ++k) fit.Coefficient[k] += fit.Matrix[j][k] * b;
  }
}

bool Residuals(NormalSystem& system, int channel, Real residualSum, int pointCount,
               Real weightSum) {
  const int n = system.ParameterCount;
  if (pointCount <= n || !(weightSum > 0)) return false;
  ChannelSystem& fit = ChannelOf(system, channel);
  system.ResidualSum[channel] = residualSum;
  system.ns2 = pointCount;
  system.WeightSum = weightSum;
  const Real points = pointCount;
  // With residualSum 8, 10 points, 2 parameters and weight sum 40, sigma_0 is 1, sigma_0weight and
  // sigma_0w are 0.5 and sigma_x_c is about 0.224.
  system.sigma_0 = std::sqrt(residualSum / (points - n));
  system.sigma_0weight = std::sqrt(points / weightSum);
  system.sigma_0w = system.sigma_0 * system.sigma_0weight;
  system.sigma_x_c = std::sqrt(n / weightSum) * system.sigma_0;
  fit.sigma_0 = system.sigma_0;
  for (int k = 1; k <= n; ++k)
    fit.CoefficientError[k] = std::sqrt(std::fabs(fit.Matrix[k][k])) * system.sigma_0;
  return true;
}

Real FitValue(const NormalSystem& system, int channel, const Real* f) {
  const ChannelSystem* fit = FindChannel(system, channel);
  if (!fit) return 0;
  Real value = 0;
  for (int k = 1; k <= system.ParameterCount; ++k) value += fit->Coefficient[k] * f[k];
  return value;
}

Real FitSigma(const NormalSystem& system, int channel, const Real* f) {
  const ChannelSystem* fit = FindChannel(system, channel);
  if (!fit) return 0;
  const int n = system.ParameterCount;
  Real form = 0;
  for (int j = 1; j <= n; ++j) {
    Real row = 0;
    for (int k = 1; k <= n; ++k) row += fit->Matrix[j][k] * f[k];
    form += f[j] * row;
  }
  // Rounding can push a form near zero below it; it then counts as 0 so that the root stays real.
  return fit->sigma_0 * std::sqrt(form > 0 ? form : 0);
}

}  // namespace zet::analysis
