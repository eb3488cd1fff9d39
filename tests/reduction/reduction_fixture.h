#pragma once
// Small tables for the reduction tests: rows of (time, values), every cell present unless said.
#include <initializer_list>
#include <vector>

#include "table/observation_table.h"

namespace zet::reduction::testing {

inline table::ObservationTable TableOf(const std::vector<std::vector<long double>>& rows) {
  table::ObservationTable table;
  const int channels = rows.empty() ? 0 : static_cast<int>(rows.front().size()) - 1;
  table.ReserveRows(static_cast<int>(rows.size()));
  for (int c = 1; c <= channels; ++c) table.UseChannel(c);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    table.Time[row] = rows[r][0];
    for (int c = 1; c <= channels; ++c) {
      table.Channels[c].Value[row] = rows[r][c];
      table.Channels[c].PointFlag[row] = 1;
    }
  }
  table.RowCount = static_cast<int>(rows.size());
  table.ChannelCount = table.ShownChannels = channels;
  return table;
}

}  // namespace zet::reduction::testing
