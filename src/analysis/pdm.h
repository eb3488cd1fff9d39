#pragma once
// Phase dispersion minimisation (Stellingwerf 1978): at each trial frequency the points are
// folded, split into phase bins, and theta = s^2 / sigma^2 compares the pooled scatter within
// the bins with the whole scatter. Lower is better.
#include <string>
#include <vector>

#include "analysis/channel_points.h"
#include "analysis/frequency_grid.h"
#include "base/thread_pool.h"

namespace zet::analysis {

struct PdmSettings {
  int Bins = 10;   // B bins of width 1/B in phase
  int Covers = 1;  // C sets of them, each shifted by 1/(B C)
};

// Empty when 2 <= B <= 1000 and 1 <= C <= 100; else why not.
std::string PdmRefusal(const PdmSettings& settings);

// theta at every frequency of the grid. Phases count from the earliest time; a point belongs
// to one bin of each cover. With weights w (1 or 1/sigma^2):
//   s^2 = sum over bins of sum w (x - bin mean)^2 / (C N - bins holding points),
//   sigma^2 = sum w (x - mean)^2 / (N - 1),
// Stellingwerf's definition when every w is 1. Where no bin holds two points theta is 1: the
// bins tell nothing. Empty when fewer than 2 points or no scatter, or when `progress` stopped it.
std::vector<Real> PdmTheta(const ChannelPoints& points, const FrequencyGrid& grid,
                           const PdmSettings& settings, base::Parallelism parallelism,
                           const GridProgress& progress = {});

}  // namespace zet::analysis
