#pragma once
// The loop of both barycentric conversions: the offsets of all rows are computed on several
// threads, then applied in row order, so a row that fails stops the conversion exactly where the
// one sequential loop would.
#include <algorithm>
#include <cmath>
#include <vector>

#include "astro/barycentric.h"
#include "base/thread_pool.h"

namespace zet::astro {

// `toBarycentre(t')` is what the arrival at the barycentre is later than t' (a reduced date);
// `fromBarycentre(t')` what to subtract from a barycentric time t' to get the Earth's back.
template <typename Forward, typename Inverse>
ConversionResult ConvertTimes(std::vector<Real>& time, int rowCount, bool toGeocentric,
                              const Forward& toBarycentre, const Inverse& fromBarycentre,
                              base::Parallelism threads) {
  std::vector<Real> offset(static_cast<std::size_t>(rowCount) + 1);
  constexpr int BlockRows = 8192;
  const int blocks = (rowCount + BlockRows - 1) / BlockRows;
  base::ParallelFor(blocks, blocks > 4 ? threads.Threads : 1, [&](int block) {
    const int last = std::min(rowCount, (block + 1) * BlockRows);
    for (int r = block * BlockRows + 1; r <= last; ++r) {
      const Real reduced = ReducedJulianDate(time[r]);
      if (!std::isfinite(reduced)) continue;
      offset[r] = toGeocentric ? fromBarycentre(reduced) : toBarycentre(reduced);
    }
  });
  ConversionResult result;
  for (int r = 1; r <= rowCount; ++r) {
    const Real t = time[r];
    const Real converted = toGeocentric ? t - offset[r] : ReducedJulianDate(t) + offset[r];
    if (!std::isfinite(converted)) {
      result.Failed = true;
      result.FailedRow = r;
      break;
    }
    time[r] = converted;
  }
  return result;
}

}  // namespace zet::astro
