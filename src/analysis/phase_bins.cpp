#include "analysis/phase_bins.h"

#include <algorithm>
#include <cmath>

namespace zet::analysis {

using base::Real;

std::vector<PhaseBin> PhaseBinnedMeans(const table::ObservationTable& table, int channel,
                                       int bins) {
  std::vector<PhaseBin> result;
  if (bins < 1 || channel < 1 || channel > base::MaxChannels) return result;
  const auto& values = table.Channels[channel].Value;
  struct Sums {
    int Count = 0;
    Real Shift = 0;  // the first value: sums from it keep a large offset out of the variance
    Real Sum = 0;
    Real SquareSum = 0;
  };
  std::vector<Sums> sums(static_cast<std::size_t>(bins));
  for (int r = 1; r <= table.RowCount; ++r) {
    const Real phase = table.Time[r];
    if (!(phase >= 0 && phase < 1) || !table.Present(r, channel)) continue;
    const int k = std::min(bins - 1, static_cast<int>(phase * bins));
    Sums& s = sums[static_cast<std::size_t>(k)];
    if (s.Count == 0) s.Shift = values[r];
    const Real d = values[r] - s.Shift;
    ++s.Count;
    s.Sum += d;
    s.SquareSum += d * d;
  }
  for (int k = 0; k < bins; ++k) {
    const Sums& s = sums[static_cast<std::size_t>(k)];
    if (s.Count == 0) continue;
    PhaseBin bin;
    bin.Centre = (k + 0.5L) / bins;
    bin.Count = s.Count;
    const Real mean = s.Sum / s.Count;
    bin.Mean = s.Shift + mean;
    if (s.Count > 1) {
      const Real variance = (s.SquareSum - s.Count * mean * mean) / (s.Count - 1);
      bin.MeanError = variance > 0 ? std::sqrt(variance / s.Count) : 0;
    }
    result.push_back(bin);
  }
  return result;
}

}  // namespace zet::analysis
