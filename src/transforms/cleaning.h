#pragma once
// "cleaning": iterative outlier cleaning of channels holding intensities. Outliers against the
// row's mean level are removed, then absent cells are filled from their neighbouring rows scaled
// by the row's level, until no cell is absent or 100 passes were made.
#include <vector>

#include "table/observation_table.h"

namespace zet::transforms {

// Per channel 1..n, index 0 for all channels together: over the cells present and > 0.
struct CleaningStatistics {
  std::vector<base::Real> Mean;
  std::vector<base::Real> MeanSquare;
  std::vector<base::Real> Deviation;
  std::vector<int> Count;
};

struct CleaningOutcome {
  int Passes = 0;
  CleaningStatistics Statistics;  // of the last pass
};

inline constexpr int MaxCleaningPasses = 100;

// Works on channels 1..ShownChannels; afterwards every cell of them is present.
CleaningOutcome Clean(table::ObservationTable& table);

}  // namespace zet::transforms
