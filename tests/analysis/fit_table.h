/*
 * Builds observation tables in memory by sampling one function per channel at the given times;
 * error values for the first channel can be added afterwards, once the row count is set.
 */
#pragma once
// Tables for the fit tests, made from functions of time.
#include <functional>
#include <vector>

#include "table/observation_table.h"

namespace zet::analysis {

inline table::ObservationTable MakeTable(
    const std::vector<long double>& times,
    const std::vector<std::function<long double(long double)>>& channels) {
  table::ObservationTable table;
  const int rows = static_cast<int>(times.size());
  table.ReserveRows(rows);
  // Rows and channels are set up before any cell is written. The table counts both from 1, the
  // vectors from 0.
  for (std::size_t c = 1; c <= channels.size(); ++c) table.UseChannel(static_cast<int>(c));
  table.RowCount = rows;
  table.ChannelCount = table.ShownChannels = static_cast<int>(channels.size());
  for (int r = 1; r <= rows; ++r) {
    table.Time[r] = times[r - 1];
    for (std::size_t c = 1; c <= channels.size(); ++c) {
      table.Channels[c].Value[r] = channels[c - 1](times[r - 1]);
      table.SetPresent(r, static_cast<int>(c), true);
    }
  }
  return table;
}

inline std::vector<long double> EvenTimes(int count, long double start, long double step) {
  std::vector<long double> times(count);
  // Multiplying instead of adding up the step keeps rounding errors from growing along the series.
  for (int i = 0; i < count; ++i) times[i] = start + i * step;
  return times;
}

// Error values for channel 1, as "even channel is error" holds them.
inline void SetErrors(table::ObservationTable& table, const std::vector<double>& errors) {
  table.ErrorPairsOn = true;
  // Slot 0 stays unused at both levels, so row r takes errors[r - 1]; errors must hold at least
  // RowCount values.
  table.ErrorValues.assign(2, std::vector<double>(table.RowCount + 1, 0.0));
  for (int r = 1; r <= table.RowCount; ++r) table.ErrorValues[1][r] = errors[r - 1];
}

}  // namespace zet::analysis
