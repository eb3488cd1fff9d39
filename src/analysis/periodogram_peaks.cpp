#include "analysis/periodogram_peaks.h"

#include <algorithm>
#include <cmath>

namespace zet::analysis {

std::vector<PeriodogramPeak> HighestPeaks(const PeriodogramCurve& curve, int count) {
  std::vector<PeriodogramPeak> peaks;
  const std::size_t n = std::min(curve.Frequency.size(), curve.Theta.size());
  const auto& theta = curve.Theta;
  for (std::size_t k = 0; k < n; ++k) {
    if (!std::isfinite(theta[k])) continue;
    const bool aboveLeft = k == 0 || !(theta[k - 1] >= theta[k]);
    // The plateau's first point stands for it: the right neighbour may equal it.
    std::size_t right = k + 1;
    while (right < n && theta[right] == theta[k]) ++right;
    const bool aboveRight = right == n || !(theta[right] > theta[k]);
    if (n > 1 && aboveLeft && aboveRight) peaks.push_back({curve.Frequency[k], theta[k]});
  }
  std::stable_sort(
      peaks.begin(), peaks.end(),
      [](const PeriodogramPeak& a, const PeriodogramPeak& b) { return a.Theta > b.Theta; });
  if (static_cast<int>(peaks.size()) > std::max(count, 0)) peaks.resize(std::max(count, 0));
  return peaks;
}

PeriodogramCurve CurveByPeriod(const PeriodogramCurve& curve) {
  PeriodogramCurve byPeriod;
  const std::size_t n = std::min(curve.Frequency.size(), curve.Theta.size());
  for (std::size_t k = n; k-- > 0;) {
    if (!(curve.Frequency[k] > 0)) continue;
    byPeriod.Frequency.push_back(1 / curve.Frequency[k]);
    byPeriod.Theta.push_back(curve.Theta[k]);
  }
  return byPeriod;
}

}  // namespace zet::analysis
