#pragma once
// Light curves and grids for the periodogram tests: scattered times, a signal of period 0.3137
// with a harmonic and some scatter, and the grid of the dialog's five numbers.
#include <cmath>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/periodogram_settings.h"

namespace zet::analysis {

inline std::vector<Real> ScatteredTimes(int count, Real span) {
  std::vector<Real> times(count);
  for (int i = 0; i < count; ++i)
    times[i] = 2459000 + span * (i + 0.37L * std::sin(i * 7.1L) + 0.5L) / count;
  return times;
}

inline Real Signal(Real t) {
  return 11 + 0.15L * std::sin(TwoPi / 0.3137L * t + 0.4L) +
         0.05L * std::cos(TwoPi / 0.3137L * 2 * t) + 0.02L * std::sin(t * t * 1.3L);
}

inline PeriodogramSettings Grid(Real pmin, Real pmax, int s, int m, int nf) {
  PeriodogramSettings settings;
  settings.MinPeriod = pmin;
  settings.MaxPeriod = pmax;
  settings.TrendDegree = s;
  settings.HarmonicDegree = m;
  settings.FrequencyCount = nf;
  return settings;
}

}  // namespace zet::analysis
