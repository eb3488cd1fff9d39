#pragma once
// The numeric kernels of the periodogram scan: the points of a channel prepared once, the
// rotations that carry the sines from one trial frequency to the next, the block sums of the
// normal equations and the scan of one piece of the frequency grid. The scan's numbers do not
// depend on how the pieces are spread over threads.
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/channel_points.h"
#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "table/observation_table.h"

namespace zet::analysis {

// Frequencies are computed in pieces of this many; each piece starts from exact sines, so the
// numbers do not depend on how the pieces are spread over threads.
constexpr int PieceFrequencies = 64;
// Every OuterStep-th frequency the sines advance by an extended-precision rotation; the ones
// between are one double rotation away from it, which keeps their error near 2e-16.
constexpr int OuterStep = 8;

// An extended value as two doubles whose sum is exact. The scan writes its small systems over and
// over, and x87 stores an 80-bit value many times slower than two doubles. A value the pair
// cannot hold (outside the range of a double) becomes NaN, which every later step carries on,
// so that the frequency is then computed again with extended values. A zero comes back as +0:
// the sign of a zero changes no other number of the scan.
struct SplitReal {
  double Hi = 0, Lo = 0;
};
inline Real ElementValue(const SplitReal& x) {
  return static_cast<Real>(x.Hi) + x.Lo;
}
inline void SetElement(SplitReal& element, Real x) {
  element.Hi = static_cast<double>(x);
  // A store of its own: else the two doubles go out as one vector, built on the stack from two
  // stores that the vector load cannot take from the store buffer.
  asm("" : "+m"(element.Hi));
  element.Lo = static_cast<double>(x - element.Hi);
  // Within this range x - Hi is a double; outside it only 0 is held.
  const double size = std::fabs(element.Hi);
  if (!(size >= 0x1p-960 && size <= 0x1p1000) && x != 0) [[unlikely]]
    element.Hi = std::numeric_limits<double>::quiet_NaN();
}
inline SplitReal Negated(const SplitReal& x) {
  return {-x.Hi, -x.Lo};
}
inline bool Held(const SplitReal& x) {
  return std::isfinite(x.Hi);
}

// The used points of one channel, centred: dt = t - T_mean and y' = y - weighted mean, padded
// with weightless points to an even count.
struct ScanPoints {
  int Count = 0;  // padded
  int Used = 0;
  int Trend = 0;  // s
  Real TMean = 0;
  Buffer<Real> Argument;  // dt, or t for the symmetric first period
  Buffer<Real> Time, Dt, Centred;
  Buffer<double> W, Wy;
  std::vector<Buffer<double>> WeightedPower;  // [q][i] = w dt^q
  SquareMatrix TrendMatrix{};                 // sum w dt^(q+r) at [q+1][r+1]
  ParameterVector TrendRight{};               // sum w dt^q y'
  Real SquareSum = 0;                         // sum w y'^2
  bool ShortcutAccurate = true;               // ResidualShortcutAccurate for these points
  Real S0 = 0;
  bool Usable = false;
};

// The points of channel c in `rows` about the origin tMean for a trend of degree `trend`, with
// S0 its trend-only residual sum.
ScanPoints PrepareScanPoints(const table::ObservationTable& table, RowRange rows, int c,
                             const FitSettings& fit, Real tMean, int trend, Real s0,
                             base::Parallelism threads);

// The rotations of every point by g delta_omega, g = 1..OuterStep-1 (double) and OuterStep
// (extended); shared by all pieces of a channel.
struct Rotations {
  std::array<Buffer<double>, OuterStep> Sine, Cosine;  // index g
  Buffer<Real> StepSine, StepCosine;
  Buffer<SplitReal> SplitStepSine, SplitStepCosine;  // the same, split
};

Rotations MakeRotations(const ScanPoints& p, Real deltaOmega, base::Parallelism threads);

// Whether the block sums exist for this model (they do for up to 3 harmonics over a trend of
// degree up to 2); other models are fitted point by point, all in extended precision.
bool HasFastSums(int harmonics, int trend, bool symmetric);

// The model at one frequency, as the main fit has it.
FitSettings ModelAt(const FitSettings& fit, int trend, int harmonics, Real omega);

// theta of one channel for the frequencies first..last of the grid (one piece: at most
// PieceFrequencies of them) into theta[0..last - first]; NaN where the system is unusable.
// `rotations` is needed when HasFastSums.
void ScanPiece(const ScanPoints& p, const Rotations* rotations, const FitSettings& fit, int trend,
               int harmonics, Real omegaMin, Real deltaOmega, int first, int last, Real* theta);

}  // namespace zet::analysis
