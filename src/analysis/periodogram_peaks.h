#pragma once
// A periodogram as a curve to look at: theta of channel 1 against frequency, and its highest
// peaks, the candidates for the period of the light elements.
#include <vector>

#include "base/real.h"

namespace zet::analysis {

struct PeriodogramCurve {
  std::vector<base::Real> Frequency;  // in cycles per day, ascending as the scan wrote them
  std::vector<base::Real> Theta;
};

struct PeriodogramPeak {
  base::Real Frequency = 0;
  base::Real Theta = 0;
  base::Real Period() const { return Frequency != 0 ? 1 / Frequency : 0; }
};

// The local maxima of theta (a plateau counts once, at its first point; the ends count when
// higher than their one neighbour), highest first, at most `count`.
std::vector<PeriodogramPeak> HighestPeaks(const PeriodogramCurve& curve, int count);

// The same curve against the period 1 / frequency, ascending; points of no positive frequency
// are left out. Its "Frequency" then holds periods.
PeriodogramCurve CurveByPeriod(const PeriodogramCurve& curve);

}  // namespace zet::analysis
