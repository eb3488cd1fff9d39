#pragma once
// What an edit of the table may change, gathered for comparing the table before and after.
#include <cstdint>
#include <string>
#include <vector>

#include "table/observation_table.h"
#include "table/table_digest.h"

namespace zet::app::testing {

struct TableCells {
  int Rows = 0, Channels = 0, Shown = 0;
  std::vector<base::Real> Times;
  std::vector<std::vector<base::Real>> Values;
  std::vector<std::vector<std::uint8_t>> Flags;
  std::vector<std::string> Captions;
  bool ErrorPairs = false;
  std::uint64_t Digest = 0;  // the edit marks, the error values and the saved data besides
  bool operator==(const TableCells&) const = default;
};

inline TableCells CellsOf(const table::ObservationTable& table) {
  TableCells cells;
  cells.Rows = table.RowCount;
  cells.Channels = table.ChannelCount;
  cells.Shown = table.ShownChannels;
  cells.Times.assign(table.Time.begin() + 1, table.Time.begin() + table.RowCount + 1);
  for (int c = 1; c <= table.ChannelCount; ++c) {
    const table::Channel& channel = table.Channels[c];
    cells.Values.emplace_back();
    cells.Flags.emplace_back();
    for (int r = 1; r <= table.RowCount; ++r) {
      cells.Flags.back().push_back(channel.PointFlag[r]);
      // An absent cell's value is not data.
      cells.Values.back().push_back(channel.PointFlag[r] ? channel.Value[r] : 0);
    }
  }
  cells.Captions = table.ChannelCaption;
  cells.ErrorPairs = table.ErrorPairsOn;
  cells.Digest = table::DataDigest(table);
  return cells;
}

}  // namespace zet::app::testing
