#pragma once
// The trial frequencies every period search scans: omega_k = omega_min + k delta_omega for
// k = 0..N_f, from the longest period to the shortest.
#include <functional>

#include "analysis/fit_settings.h"
#include "analysis/periodogram_settings.h"
#include "base/thread_pool.h"

namespace zet::analysis {

struct FrequencyGrid {
  Real OmegaMin = 0, DeltaOmega = 0;
  int Count = 0;  // N_f + 1
  // The cyclic frequency nu_k, as the periodogram files show it.
  Real Frequency(int k) const { return (OmegaMin + k * DeltaOmega) / TwoPi; }
};

inline FrequencyGrid GridOf(const PeriodogramSettings& settings) {
  const Real omegaMin = TwoPi / settings.MaxPeriod;
  return {omegaMin, (TwoPi / settings.MinPeriod - omegaMin) / settings.FrequencyCount,
          settings.FrequencyCount + 1};
}

// Told how far a search is, as pieces of the grid done of their total, from its threads (several
// may call at once); returning false stops the search.
using GridProgress = std::function<bool(int done, int total)>;

// piece(i) for i = 0..pieces - 1 on the threads of `parallelism`, `progress` (when given) asked
// before the first and after each; false when it stopped them, and then some were not run.
bool RunPieces(int pieces, base::Parallelism parallelism, const GridProgress& progress,
               const std::function<void(int)>& piece);

}  // namespace zet::analysis
