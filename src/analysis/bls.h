#pragma once
// Box least squares (Kovacs, Zucker and Mazeh 2002) in the binned form of astropy's
// BoxLeastSquares with the "likelihood" objective: at each trial period the folded points are
// summed in phase bins of (shortest duration) / Oversample, and every box of each duration over
// those bins is tried; the best box by 0.5 ivar_in (y_out - y_in)^2 with y_in <= y_out is kept.
#include <string>
#include <vector>

#include "analysis/channel_points.h"
#include "analysis/frequency_grid.h"
#include "base/thread_pool.h"

namespace zet::analysis {

struct BlsSettings {
  std::vector<Real> Durations;  // in the units of the times
  int Oversample = 10;
  // Magnitudes: a dip is a rise of the value, so the values are turned over first; the depth
  // comes out positive in either kind.
  bool Magnitudes = true;
};

// The most phase bins a period may hold, which bounds the memory of each thread.
constexpr int MaxBlsBins = 10000000;

// Empty when every duration is positive and finite and none exceeds the shortest period, and
// the longest period holds at most MaxBlsBins bins; else why not.
std::string BlsRefusal(const BlsSettings& settings, Real minPeriod, Real maxPeriod);

// The best box at one period.
struct BlsPeriod {
  bool Found = false;  // some box holds points in and out of it
  Real Power = 0;      // the log-likelihood 0.5 ivar_in depth^2
  Real Depth = 0, DepthError = 0, DepthSnr = 0;
  Real Duration = 0;
  Real MidTime = 0;  // a mid-transit time, between the earliest time and one period later
};

// The best box at the period 1 / nu_k of every frequency of the grid; empty when `progress`
// stopped it.
std::vector<BlsPeriod> BoxLeastSquares(const ChannelPoints& points, const FrequencyGrid& grid,
                                       const BlsSettings& settings, base::Parallelism parallelism,
                                       const GridProgress& progress = {});

}  // namespace zet::analysis
