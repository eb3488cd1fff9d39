#pragma once
// A table of one channel for the tests of the key commands: `values` at `times`, NaN for an
// absent cell (holding 0); the saved times are 1000 + row.
#include <cmath>
#include <vector>

#include "table/observation_table.h"

namespace zet::testing {

inline constexpr long double Gap = NAN;  // an absent cell

inline table::ObservationTable OneChannel(const std::vector<long double>& times,
                                          const std::vector<long double>& values) {
  table::ObservationTable table;
  const int n = static_cast<int>(times.size());
  table.ReserveRows(n);
  table.RowCount = n;
  table.ChannelCount = table.ShownChannels = 1;
  table.UseChannel(1);
  for (int r = 1; r <= n; ++r) {
    table.Time[r] = times[r - 1];
    table.SavedTime[r] = 1000 + r;
    const bool present = !std::isnan(static_cast<double>(values[r - 1]));
    table.Channels[1].Value[r] = present ? values[r - 1] : 0;
    table.Channels[1].PointFlag[r] = present;
  }
  return table;
}

}  // namespace zet::testing
