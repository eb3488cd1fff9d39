#pragma once
// The time of a symmetric minimum (or maximum) by the method of Kwee and van Woerden: the light
// curve, interpolated to equal steps, is reflected about trial times; the sum of the squared
// differences of the two branches is smallest at the time of symmetry, where a parabola through
// three trial sums places it and gives its error.
#include <optional>
#include <vector>

#include "base/real.h"

namespace zet::analysis {

using base::Real;

struct KweeVanWoerden {
  Real Time = 0;
  Real Sigma = 0;
  int Points = 0;  // the observations the reflected branches span
  int Pairs = 0;   // the reflected pairs of each trial sum
};

// `times` ascending, `values` beside them. With N points the step is the mean spacing
// (t_N - t_1)/(N - 1) and the curve is interpolated linearly to N equal steps. The trial times
// are grid points in the middle half of the window; the one with the smallest mean squared
// difference starts, and its neighbours on either side give the three sums S(T) = A T^2 + B T +
// C over a common number of pairs. The middle trial moves until the vertex lies between its
// neighbours. T0 = -B / 2A; sigma^2 = (4AC - B^2) / (4 A^2 (Z - 1)), where Z = N'/4 counts the
// independent pairs among the N' observations the sums span: an interpolated point is not
// independent of the observations beside it. Nothing for fewer than 5 points, a sum that has no
// minimum (A <= 0) or Z <= 1.
std::optional<KweeVanWoerden> TimeBySymmetry(const std::vector<Real>& times,
                                             const std::vector<Real>& values);

}  // namespace zet::analysis
