#pragma once
// Means of a folded light curve in equal bins of phase: the curve a phase picture draws over its
// points, each bin's mean with the error of that mean.
#include <vector>

#include "base/real.h"
#include "table/observation_table.h"

namespace zet::analysis {

struct PhaseBin {
  base::Real Centre = 0;  // the bin's middle phase, in (0, 1)
  int Count = 0;
  base::Real Mean = 0;
  base::Real MeanError = 0;  // sample deviation / sqrt(n); 0 for a bin of one point
};

// Channel c of a table folded into phases, rows 1..RowCount: every present point whose phase
// lies in [0, 1) (each point once; the twins outside are left out) falls into one of `bins`
// equal bins; the bins holding points, in phase order. Empty for bins < 1.
std::vector<PhaseBin> PhaseBinnedMeans(const table::ObservationTable& table, int channel, int bins);

}  // namespace zet::analysis
