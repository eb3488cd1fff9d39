#pragma once
// A one-channel table made from gathered points, for the computations that refit or rescan
// changed copies of a channel (resampling, permutations) with the table's own fits and scans.
#include <cmath>
#include <vector>

#include "table/observation_table.h"

namespace zet::analysis {

struct PointTable {
  // `count` rows of channel 1, all present; with `weighted` the error pairs are on and each
  // point's error is 1/sqrt(weight).
  PointTable(int count, bool weighted) {
    Table.ReserveRows(count);
    Table.UseChannel(1);
    Table.RowCount = count;
    Table.ChannelCount = Table.ShownChannels = 1;
    if (weighted) {
      Table.ErrorPairsOn = true;
      Table.ErrorValues.assign(2, std::vector<double>(static_cast<std::size_t>(count) + 1, 0));
    }
  }
  // Point i (from 0) as row i + 1.
  void Set(int i, base::Real time, base::Real value, base::Real weight) {
    Table.Time[i + 1] = time;
    Table.Channels[1].Value[i + 1] = value;
    Table.Channels[1].PointFlag[i + 1] = 1;
    if (Table.ErrorPairsOn)
      Table.ErrorValues[1][i + 1] = static_cast<double>(1 / std::sqrt(weight));
  }
  table::ObservationTable Table;
};

}  // namespace zet::analysis
