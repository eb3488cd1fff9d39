#include "reduction/light_curve.h"

#include <algorithm>
#include <cmath>

#include "base/thread_pool.h"

namespace zet::reduction {

namespace {

constexpr Real Tiny = 1e-50L;  // a value that is exactly 0 would read as "no value"
constexpr int RowsPerBlock = 8192;

}  // namespace

LightCurveOutcome LightCurve(table::ObservationTable& table, ComparisonStar& settings,
                             const ComparisonSolution& solution, base::Parallelism threads) {
  LightCurveOutcome outcome;
  const int n = std::clamp(table.ShownChannels, 0, MaxChannels);
  outcome.Refusal = CheckComparisonChannel(settings, n);
  if (outcome.Refusal) return outcome;
  for (int j = 1; j <= n; ++j) table.UseChannel(j);
  const int rows = table.RowCount;
  outcome.Deviation.assign(static_cast<std::size_t>(rows) + 1, 0);
  outcome.Error.assign(static_cast<std::size_t>(rows) + 1, 0);
  const int blocks = (rows + RowsPerBlock - 1) / RowsPerBlock;
  base::ParallelFor(blocks, threads.Threads, [&](int b) {
    const int end = std::min(rows, (b + 1) * RowsPerBlock);
    for (int r = b * RowsPerBlock + 1; r <= end; ++r) {
      Real W = 0, sum = 0, squares = 0;
      int p = 0;
      for (int j = 1; j <= n; ++j) {
        const Real x = table.Channels[j].Value[r];
        if (x == 0 || !(solution.Weight[j] > 0) || table.ChannelMark[j] || !table.Present(r, j))
          continue;
        const Real d = x - solution.ChannelMean[j];
        W += solution.Weight[j];
        sum += solution.Weight[j] * d;
        squares += solution.Weight[j] * d * d;
        ++p;
      }
      const Real S = W > 0 ? sum / W : 0;
      outcome.Deviation[r] = S;
      outcome.Error[r] = p > 1 && W > 0 ? std::sqrt(std::fabs(squares / W - S * S) / (p - 1)) : 0;
      for (int j = 1; j <= n; ++j) {
        Real& x = table.Channels[j].Value[r];
        if (table.Channels[j].PointFlag[r]) {
          x -= S;
          if (x == 0) x = Tiny;
        } else {
          x = 0;
        }
      }
    }
  });
  return outcome;
}

void ApplyZeroPoint(table::ObservationTable& table, const ComparisonStar& settings,
                    const ComparisonSolution& solution) {
  const int c = settings.ComparisonChannel;
  if (c < 1 || c > MaxChannels) return;
  // A mean of 12.3 and a magnitude of 10 shift everything by -2.3. ChannelMean is not updated, so
  // a second call shifts again.
  const Real shift = settings.ComparisonMagnitude - solution.ChannelMean[c];
  for (int j = 1; j <= table.ShownChannels; ++j)
    for (int r = 1; r <= table.RowCount; ++r)
      if (table.Present(r, j)) table.Channels[j].Value[r] += shift;
}

CorrectionOutcome CorrectForComparison(table::ObservationTable& table, ComparisonStar& settings) {
  CorrectionOutcome outcome;
  const int n = std::clamp(table.ShownChannels, 0, MaxChannels);
  outcome.Refusal = CheckComparisonChannel(settings, n);
  if (outcome.Refusal) return outcome;
  table.DeletionLog.clear();
  const int c = settings.ComparisonChannel;
  const Real mc = settings.ComparisonMagnitude;
  for (int r = 1; r <= table.RowCount; ++r) {
    if (!table.Present(r, c)) {
      ++outcome.SkippedRows;
      continue;
    }
    // Fixed before the loop, which overwrites channel c. With mc = 10 and a cell of 12.5, d is
    // -2.5 and a star at 13.1 becomes 10.6.
    const Real d = mc - table.Channels[c].Value[r];
    for (int j = 1; j <= n; ++j) {
      if (!table.Present(r, j)) continue;
      Real& x = table.Channels[j].Value[r];
      // Channel c is set directly, free of rounding; Tiny matters only when mc is 0.
      x = j == c ? mc + Tiny : x + d;
    }
  }
  if (outcome.SkippedRows > 0)
    outcome.Message = std::to_string(outcome.SkippedRows) + " rows without a value of channel " +
                      std::to_string(c) + " were left as they were.";
  return outcome;
}

void InverseSign(table::ObservationTable& table) {
  for (int j = 1; j <= table.ChannelCount; ++j) {
    std::vector<Real>& values = table.Channels[j].Value;
    // Channels beyond the shown ones are included and their storage may be shorter than the table,
    // hence the check against the size.
    for (int r = 1; r <= table.RowCount && r < static_cast<int>(values.size()); ++r)
      values[r] = -values[r];
  }
}

void LeaveOnlyCompleteSets(table::ObservationTable& table) {
  // The log is moved aside and put back, so whatever KeepCompleteRows leaves in it is replaced.
  std::vector<table::DeletionEntry> log = std::move(table.DeletionLog);
  table::KeepCompleteRows(table);
  table.DeletionLog = std::move(log);
}

}  // namespace zet::reduction
