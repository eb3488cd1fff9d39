#pragma once
// The false-alarm probability of a periodogram's highest peak for any model (trend, harmonics,
// weights): the values are shuffled over the times, which keeps the sampling and the values'
// distribution and breaks every periodicity, and the share of shuffles whose highest peak
// reaches the observed one is the probability.
#include <cstdint>

#include "analysis/channel_points.h"
#include "analysis/fit_settings.h"
#include "analysis/periodogram_settings.h"
#include "base/thread_pool.h"
#include "table/observation_table.h"

namespace zet::analysis {

inline constexpr int MaxFalseAlarmTrials = 100000;

struct PermutationFalseAlarm {
  int Trials = 0;
  int Reaching = 0;  // shuffles whose highest theta is at least the observed one
  // (1 + Reaching) / (1 + Trials): never 0, and exactly uniform on noise.
  Real Probability = 1;
};

// Channel 1 of `rows` scanned over `grid` with the switches of `fit` (as the periodogram scans
// it), once per shuffle; each shuffle from a generator seeded by (seed, trial), the shuffles
// spread over `threads`, so the number does not depend on the threads.
PermutationFalseAlarm PermutationFalseAlarmOf(const table::ObservationTable& table, RowRange rows,
                                              const FitSettings& fit,
                                              const PeriodogramSettings& grid, Real observed,
                                              int trials, std::uint64_t seed,
                                              base::Parallelism threads);

}  // namespace zet::analysis
