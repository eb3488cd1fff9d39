#include "transforms/data_transforms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "base/thread_pool.h"

namespace zet::transforms {

namespace {

using table::ObservationTable;

TransformOutcome TooManyChannels() {
  TransformOutcome outcome;
  outcome.Refusal = "The result would need more than " + std::to_string(base::MaxChannels) +
                    " channels; nothing was changed";
  return outcome;
}

int ClampedRow(const ObservationTable& table, int row) {
  // In a table of 10 rows, row 0 becomes 1 and row 12 becomes 10. An empty table gives 1, so
  // callers have to test for rows themselves.
  return std::min(std::max(row, 1), std::max(table.RowCount, 1));
}

// Times of the old window rows after the transform, in increasing order.
TimeWindow ReversedWindow(const ObservationTable& table, int firstRow, int lastRow) {
  if (table.RowCount < 1) return {};
  // Must run after the times are rewritten and before the sort, while the row numbers still name
  // the old window. The last row normally holds the smaller time now; the swap serves reciprocals
  // across zero, where -2 and 4 become -0.5 and 0.25.
  Real a = table.Time[ClampedRow(table, lastRow)];
  Real b = table.Time[ClampedRow(table, firstRow)];
  if (a > b) std::swap(a, b);
  return {a, b};
}

// Cells per command below which one core does the work: waking the helpers would cost more.
constexpr long ParallelCells = 1 << 16;
// Rows per piece of the work handed to a core.
constexpr int PieceRows = 1 << 15;

// Calls cell(value, flag) for rows 1..RowCount of channels first..last, pieces of rows on up to
// `threads` threads (every cell's result depends on that cell alone). Returns the sum of what the
// calls return: the cells that became absent.
template <typename Cell>
int EachCell(ObservationTable& table, int first, int last, base::Parallelism threads, Cell cell) {
  if (first > last || table.RowCount < 1) return 0;
  for (int c = first; c <= last; ++c) table.UseChannel(c);
  const int rows = table.RowCount;
  const int pieces = (rows + PieceRows - 1) / PieceRows;
  const int tasks = (last - first + 1) * pieces;
  std::vector<int> absent(tasks, 0);
  const long cells = static_cast<long>(rows) * (last - first + 1);
  base::ParallelFor(tasks, cells > ParallelCells ? threads.Threads : 1, [&](int task) {
    table::Channel& column = table.Channels[first + task / pieces];
    const int from = 1 + (task % pieces) * PieceRows;
    const int to = std::min(rows, from + PieceRows - 1);
    int count = 0;
    for (int r = from; r <= to; ++r) count += cell(column.Value[r], column.PointFlag[r]);
    absent[task] = count;
  });
  return std::accumulate(absent.begin(), absent.end(), 0);
}

// Applies `f` to every present cell of channels first..last; a result that is not finite makes
// the cell absent.
template <typename F>
int MapPresent(ObservationTable& table, int first, int last, base::Parallelism threads, F f) {
  return EachCell(table, first, last, threads, [f](Real& value, std::uint8_t& flag) {
    if (flag == 0) return 0;
    const Real y = f(value);
    if (!std::isfinite(y)) {
      flag = 0;
      return 1;
    }
    value = y;
    return 0;
  });
}

Real Lg(Real x) {
  // The NaN is how a value without a logarithm reaches MapPresent, which turns it into an absent
  // cell.
  return x > 0 ? std::log10(x) : std::numeric_limits<Real>::quiet_NaN();
}

// exp2 of x lg2(10): many times faster than powl for large exponents, within a few units of the
// last place of the extended format.
Real Pow10(Real x) {
  return std::exp2(x * Real(3.321928094887362347870319429489390175865L));
}

// The one conversion between magnitudes and intensities, at the zero point 1; M scales by 100.
Real IntensityOfMagnitude(Real magnitude) {
  return Pow10(Real(-0.4L) * magnitude);
}
// For an intensity > 0.
Real MagnitudeOfIntensity(Real intensity) {
  return Real(-2.5) * std::log10(intensity);
}

// Moves every column from..to one place up (to + 1 receives `to`) with its flags.
void ShiftChannelsUp(ObservationTable& table, int from, int to) {
  // Going from the top down keeps each column intact. Columns A, B, C and an old X at to + 1 end
  // as X, A, B, C, so the slot at `from` holds leftover data that the caller must overwrite.
  for (int c = to; c >= from; --c) {
    table.UseChannel(c);
    table.UseChannel(c + 1);
    std::swap(table.Channels[c + 1], table.Channels[c]);
  }
}

}  // namespace

TransformOutcome CountedAbsent(int cells) {
  TransformOutcome outcome;
  outcome.AbsentCells = cells;
  if (cells > 0)
    outcome.Message = std::to_string(cells) + (cells == 1 ? " cell has" : " cells have") +
                      " no result and became absent";
  return outcome;
}

TransformOutcome KeptTimes(int kept, const std::string& reason) {
  TransformOutcome outcome;
  if (kept > 0)
    outcome.Message = std::to_string(kept) + (kept == 1 ? " time is " : " times are ") + reason +
                      " and kept as they were";
  return outcome;
}

TimeWindow WholeTable(const ObservationTable& table) {
  if (table.RowCount < 1) return {};
  return {table.Time[1], table.Time[table.RowCount]};
}

TransformOutcome NegateTimes(ObservationTable& table, int firstRow, int lastRow, int& cursorRow,
                             base::Parallelism threads) {
  for (int r = 1; r <= table.RowCount; ++r) table.Time[r] = -table.Time[r];
  TransformOutcome outcome;
  outcome.Window = ReversedWindow(table, firstRow, lastRow);
  table::SortByTime(table, cursorRow, threads);
  return outcome;
}

TransformOutcome ReciprocalTimes(ObservationTable& table, int firstRow, int lastRow, int& cursorRow,
                                 base::Parallelism threads) {
  int kept = 0;
  for (int r = 1; r <= table.RowCount; ++r) {
    if (table.Time[r] == 0) continue;
    const Real reciprocal = 1 / table.Time[r];
    if (std::isfinite(reciprocal)) {
      table.Time[r] = reciprocal;
    } else {
      ++kept;
    }
  }
  TransformOutcome outcome = KeptTimes(kept, "too small for a finite reciprocal");
  outcome.Window = ReversedWindow(table, firstRow, lastRow);
  table::SortByTime(table, cursorRow, threads);
  return outcome;
}

TransformOutcome LgTimes(ObservationTable& table) {
  int kept = 0;
  for (int r = 1; r <= table.RowCount; ++r) {
    if (table.Time[r] > 0) {
      table.Time[r] = std::log10(table.Time[r]);
    } else {
      ++kept;
    }
  }
  return KeptTimes(kept, "not above 0");
}

TransformOutcome LgChannels(ObservationTable& table, int first, int last,
                            base::Parallelism threads) {
  return CountedAbsent(MapPresent(table, first, last, threads, Lg));
}

TransformOutcome Pow10Channels(ObservationTable& table, int first, int last,
                               base::Parallelism threads) {
  return CountedAbsent(MapPresent(table, first, last, threads, Pow10));
}

TransformOutcome MagToIntensity(ObservationTable& table, int channel, base::Parallelism threads) {
  return CountedAbsent(EachCell(table, channel, channel, threads, [](Real& value, std::uint8_t& flag) {
    const Real y = IntensityOfMagnitude(value);
    if (std::isfinite(y)) {
      value = y;
      return 0;
    }
    return static_cast<int>(std::exchange(flag, 0));
  }));
}

TransformOutcome IntensityToMag(ObservationTable& table, int channel, base::Parallelism threads) {
  return CountedAbsent(EachCell(table, channel, channel, threads, [](Real& value, std::uint8_t& flag) {
    if (value > 0) {
      value = MagnitudeOfIntensity(value);
      return 0;
    }
    return static_cast<int>(std::exchange(flag, 0));
  }));
}

int ConvertMagnitudesAndIntensities(ObservationTable& table, bool valuesAreMagnitudes) {
  int madeAbsent = 0;
  for (int c = 1; c <= base::MaxChannels; ++c) {
    table::Channel& channel = table.Channels[c];
    const int last = std::min<int>(table.RowCount, static_cast<int>(channel.PointFlag.size()) - 1);
    for (int r = 1; r <= last; ++r) {
      if (!channel.PointFlag[r]) continue;
      Real& v = channel.Value[r];
      const Real converted = valuesAreMagnitudes ? 100 * IntensityOfMagnitude(v)
                             : v > 0             ? MagnitudeOfIntensity(v / 100)
                                                 : std::numeric_limits<Real>::quiet_NaN();
      if (std::isfinite(converted)) {
        v = converted;
      } else {
        channel.PointFlag[r] = 0;
        ++madeAbsent;
      }
    }
  }
  return madeAbsent;
}

TransformOutcome SwapTimeAndFirstChannel(ObservationTable& table, int& cursorRow,
                                         base::Parallelism threads) {
  table.UseChannel(1);
  TransformOutcome outcome;
  // An absent cell's stored value would become its row's time and the real time would be lost.
  const auto& flags = table.Channels[1].PointFlag;
  const long absent = std::count(flags.begin() + 1, flags.begin() + 1 + table.RowCount, 0);
  if (absent > 0) {
    outcome.Refusal = "Channel 1 has " + std::to_string(absent) +
                      (absent == 1 ? " absent cell" : " absent cells") +
                      ": its values cannot all become times; nothing was changed";
    return outcome;
  }
  for (int r = 1; r <= table.RowCount; ++r) std::swap(table.Time[r], table.Channels[1].Value[r]);
  table::SortByTime(table, cursorRow, threads);
  return outcome;
}

TransformOutcome SplitChannel(ObservationTable& table, int channel, Real threshold) {
  const int n = table.ShownChannels;
  if (n + 1 > base::MaxChannels) return TooManyChannels();
  ShiftChannelsUp(table, channel + 1, n);
  table.UseChannel(channel);
  table.UseChannel(channel + 1);
  table::Channel& low = table.Channels[channel];
  table::Channel& high = table.Channels[channel + 1];
  for (int r = 1; r <= table.RowCount; ++r) {
    if (low.Value[r] > threshold) {
      high.Value[r] = low.Value[r];
      high.PointFlag[r] = low.PointFlag[r];
      low.PointFlag[r] = 0;
    } else {
      high.PointFlag[r] = 0;
    }
  }
  table.ShownChannels = n + 1;
  TransformOutcome outcome;
  outcome.ChannelsAdded = 1;
  return outcome;
}

TransformOutcome TimeToFirstChannel(ObservationTable& table) {
  if (table.ChannelCount + 1 > base::MaxChannels) return TooManyChannels();
  ShiftChannelsUp(table, 1, table.ChannelCount);
  table.UseChannel(1);
  table::Channel& first = table.Channels[1];
  for (int r = 1; r <= table.RowCount; ++r) {
    first.Value[r] = table.Time[r];
    first.PointFlag[r] = 1;
    table.Time[r] = r;
  }
  ++table.ChannelCount;
  ++table.ShownChannels;
  TransformOutcome outcome;
  outcome.ChannelsAdded = 1;
  return outcome;
}

TransformOutcome FirstChannelToTime(ObservationTable& table) {
  table.UseChannel(1);
  for (int r = 1; r <= table.RowCount; ++r) table.Time[r] = table.Channels[1].Value[r];
  TransformOutcome outcome;
  if (table.ChannelCount < 2) return outcome;
  for (int c = 1; c < table.ChannelCount; ++c) {
    table.UseChannel(c + 1);
    std::swap(table.Channels[c], table.Channels[c + 1]);
  }
  // The removed column now sits past the last channel: nothing of it stays visible.
  std::fill(table.Channels[table.ChannelCount].PointFlag.begin(),
            table.Channels[table.ChannelCount].PointFlag.end(), 0);
  --table.ChannelCount;
  table.ShownChannels = std::max(table.ShownChannels - 1, 1);
  outcome.ChannelsAdded = -1;
  return outcome;
}

TransformOutcome ZeroIsBadPoint(ObservationTable& table, base::Parallelism threads) {
  TransformOutcome outcome;
  outcome.AbsentCells =
      EachCell(table, 1, table.ChannelCount, threads, [](Real& value, std::uint8_t& flag) {
        if (value != 0 || flag == 0) return 0;
        flag = 0;
        return 1;
      });
  return outcome;
}

void AddNsvsOffset(ObservationTable& table) {
  // Adding the same amount to each time keeps the rows in order, so no sort follows.
  for (int r = 1; r <= table.RowCount; ++r) table.Time[r] += Real(50000.5);
}

}  // namespace zet::transforms
