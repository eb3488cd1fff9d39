#pragma once
// What every load of a file from elsewhere must leave: a table within its capacities, every
// column as long as the rows, the rows sorted by time.
#include <stdlib.h>

#include "table/observation_table.h"

namespace zet::fuzzing {

inline void CheckImportedTable(const table::ObservationTable& table) {
  if (table.RowCount < 0 || table.RowCount > base::MaxRows) abort();
  if (table.ChannelCount < 0 || table.ChannelCount > base::MaxChannels) abort();
  if (table.ShownChannels != table.ChannelCount) abort();
  if (table.ChannelCaption.size() > static_cast<std::size_t>(table.ChannelCount)) abort();
  if (table.RowCount == 0) return;
  if (static_cast<int>(table.Time.size()) <= table.RowCount) abort();
  for (int c = 1; c <= table.ChannelCount; ++c)
    if (static_cast<int>(table.Channels[c].PointFlag.size()) <= table.RowCount) abort();
  for (int r = 2; r <= table.RowCount; ++r)
    if (table.Time[r - 1] > table.Time[r]) abort();
}

}  // namespace zet::fuzzing
