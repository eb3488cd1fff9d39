#include "analysis/permutation_false_alarm.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "analysis/periodogram.h"
#include "analysis/point_table.h"

namespace zet::analysis {

PermutationFalseAlarm PermutationFalseAlarmOf(const table::ObservationTable& table, RowRange rows,
                                              const FitSettings& fit,
                                              const PeriodogramSettings& grid, Real observed,
                                              int trials, std::uint64_t seed,
                                              base::Parallelism threads) {
  PermutationFalseAlarm alarm;
  if (trials <= 0) return alarm;
  const ChannelPoints points = GatherChannelPoints(table, rows, 1, fit.UseSigma, {1});
  const int count = points.Count;
  std::vector<char> reaching(trials, 0);
  base::ParallelFor(trials, threads.Threads, [&](int trial) {
    std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(trial));
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    // A value moves with its error: the weights follow the values, not the times.
    PointTable shuffled(count, fit.UseSigma);
    for (int i = 0; i < count; ++i)
      shuffled.Set(i, points.Time[i], points.Value[order[i]], points.Weight[order[i]]);
    const PeriodogramResult result =
        ComputePeriodogram(shuffled.Table, {1, count}, 1, fit, grid, base::Parallelism{1});
    if (result.Computed.empty() || !result.Computed[0]) return;
    const std::vector<Real>& theta = result.Theta[0];
    reaching[trial] = !theta.empty() && *std::max_element(theta.begin(), theta.end()) >= observed;
  });
  alarm.Trials = trials;
  alarm.Reaching = static_cast<int>(std::count(reaching.begin(), reaching.end(), 1));
  alarm.Probability = static_cast<Real>(1 + alarm.Reaching) / (1 + trials);
  return alarm;
}

}  // namespace zet::analysis
