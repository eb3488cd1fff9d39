#pragma once
// The trial frequencies every period search scans: omega_k = omega_min + k delta_omega for
// k = 0..N_f, from the longest period to the shortest.
#include "analysis/fit_settings.h"
#include "analysis/periodogram_settings.h"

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

}  // namespace zet::analysis
