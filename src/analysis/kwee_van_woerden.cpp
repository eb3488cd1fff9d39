#include "analysis/kwee_van_woerden.h"

#include <algorithm>
#include <cmath>

namespace zet::analysis {

std::optional<KweeVanWoerden> TimeBySymmetry(const std::vector<Real>& times,
                                             const std::vector<Real>& values) {
  const int n = static_cast<int>(std::min(times.size(), values.size()));
  if (n < 5) return std::nullopt;
  const Real t1 = times[0];
  const Real step = (times[n - 1] - t1) / (n - 1);
  if (!(step > 0)) return std::nullopt;

  // The curve at equal steps, by linear interpolation between the observations.
  std::vector<Real> grid(n);
  for (int j = 0, i = 0; j < n; ++j) {
    const Real t = j == n - 1 ? times[n - 1] : t1 + j * step;
    while (i < n - 2 && times[i + 1] < t) ++i;
    const Real span = times[i + 1] - times[i];
    const Real f = span > 0 ? (t - times[i]) / span : 0;
    grid[j] = values[i] + f * (values[i + 1] - values[i]);
  }
  const auto pairsAt = [n](int j) { return std::min(j, n - 1 - j); };
  const auto sum = [&grid](int j, int pairs) {
    Real s = 0;
    for (int k = 1; k <= pairs; ++k) {
      const Real d = grid[j - k] - grid[j + k];
      s += d * d;
    }
    return s;
  };

  // The start: the smallest mean squared difference over the middle half, where each trial has
  // at least half the pairs of the middle one.
  const int lowest = 2, highest = n - 3;
  const int fewest = std::max(1, pairsAt((n - 1) / 2) / 2);
  int centre = -1;
  Real best = 0;
  for (int j = lowest; j <= highest; ++j) {
    if (pairsAt(j) < fewest) continue;
    const Real mean = sum(j, pairsAt(j)) / pairsAt(j);
    if (centre < 0 || mean < best) {
      centre = j;
      best = mean;
    }
  }
  if (centre < 0) return std::nullopt;

  for (int moves = 0; moves < n; ++moves) {
    const int pairs = std::min(pairsAt(centre - 1), pairsAt(centre + 1));
    const Real before = sum(centre - 1, pairs), middle = sum(centre, pairs),
               after = sum(centre + 1, pairs);
    // S in units of the step about the middle trial: a x^2 + b x + c.
    const Real a = (before + after) / 2 - middle, b = (after - before) / 2, c = middle;
    if (!(a > 0)) return std::nullopt;
    const Real x = -b / (2 * a);
    if (x > 1 && centre + 1 <= highest) {
      ++centre;
      continue;
    }
    if (x < -1 && centre - 1 >= lowest) {
      --centre;
      continue;
    }
    KweeVanWoerden result;
    result.Time = t1 + centre * step + x * step;
    result.Pairs = pairs;
    const Real reach = (pairs + 1) * step;
    const Real centreTime = t1 + centre * step;
    result.Points =
        static_cast<int>(std::upper_bound(times.begin(), times.begin() + n, centreTime + reach) -
                         std::lower_bound(times.begin(), times.begin() + n, centreTime - reach));
    const Real z = result.Points / 4.0L;
    if (!(z > 1)) return std::nullopt;
    const Real smallest = std::max<Real>(c - b * b / (4 * a), 0);
    // (4AC - B^2) / 4A^2 with A = a / step^2 is S_min step^2 / a.
    result.Sigma = std::sqrt(smallest * step * step / (a * (z - 1)));
    return result;
  }
  return std::nullopt;
}

}  // namespace zet::analysis
