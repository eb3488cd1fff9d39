#include "analysis/channel_points.h"

#include <algorithm>
#include <cmath>

#include "base/thread_pool.h"

namespace zet::analysis {

PointWeights::PointWeights(const table::ObservationTable& table, int channel, bool useSigma) {
  // If this fails, errors_ stays null and Of returns 1 for every row. Otherwise it points into the
  // table, whose error column must not be reallocated while this object is in use.
  if (useSigma && table.ErrorPairsOn && channel >= 0 &&
      static_cast<std::size_t>(channel) < table.ErrorValues.size()) {
    errors_ = table.ErrorValues[channel].data();
    size_ = static_cast<int>(table.ErrorValues[channel].size());
  }
}

Real PointWeights::Of(int row) const {
  if (!errors_ || row >= size_) return 1;
  const Real sigma = errors_[row];
  if (!std::isfinite(sigma) || sigma == 0) return 0;
  // An error of 0.05 gives weight 400.
  return 1 / (sigma * sigma);
}

namespace {

// Rows per task when the points are gathered on several threads.
constexpr int GatherChunk = 8192;

}  // namespace

ChannelPoints GatherChannelPoints(const table::ObservationTable& table, RowRange rows, int channel,
                                  bool useSigma, base::Parallelism threads) {
  ChannelPoints points;
  rows.First = std::max(rows.First, 1);
  rows.Last = std::min(rows.Last, table.RowCount);
  if (channel < 1 || channel > MaxChannels) return points;
  const PointWeights weight(table, channel, useSigma);
  auto used = [&](int r) { return table.Present(r, channel) && weight.Of(r) > 0; };
  auto unweighted = [&](int r) { return table.Present(r, channel) && !(weight.Of(r) > 0); };
  // Counted first, chunk by chunk, so that every thread knows where its points go and fills
  // (and faults in) its own part of the arrays.
  const int rowCount = std::max(rows.Last - rows.First + 1, 0);
  const int chunks = (rowCount + GatherChunk - 1) / GatherChunk;
  std::vector<int> start(chunks + 1, 0), leftOut(chunks, 0);
  base::ParallelFor(chunks, threads.Threads, [&](int chunk) {
    const int first = rows.First + chunk * GatherChunk;
    const int last = std::min(rows.Last, first + GatherChunk - 1);
    int count = 0;
    for (int r = first; r <= last; ++r) {
      count += used(r);
      leftOut[chunk] += unweighted(r);
    }
    start[chunk + 1] = count;
  });
  for (int chunk = 0; chunk < chunks; ++chunk) {
    start[chunk + 1] += start[chunk];
    points.WithoutWeight += leftOut[chunk];
  }
  points.Count = start[chunks];
  for (auto* v : {&points.Time, &points.Value, &points.Weight}) v->resize(points.Count);
  const auto& value = table.Channels[channel].Value;
  base::ParallelFor(chunks, threads.Threads, [&](int chunk) {
    const int first = rows.First + chunk * GatherChunk;
    const int last = std::min(rows.Last, first + GatherChunk - 1);
    int at = start[chunk];
    for (int r = first; r <= last; ++r) {
      if (!used(r)) continue;
      points.Time[at] = table.Time[r];
      points.Value[at] = value[r];
      points.Weight[at] = weight.Of(r);
      ++at;
    }
  });
  return points;
}

bool ResidualShortcutAccurate(int trendDegree, Real tMean, const Real* time, int count) {
  if (trendDegree <= 0 || count == 0) return true;
  // The times need not be in order, so both ends are searched for.
  const auto [first, last] = std::minmax_element(time, time + count);
  return *first <= tMean && tMean <= *last;
}

bool UsableConditionRatio(Real ratio) {
  // A NaN ratio compares false and is refused.
  return ratio > 1e-15L;
}

}  // namespace zet::analysis
