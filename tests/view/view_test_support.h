#pragma once
// Small tables for the view tests: rows of (time, values...), NaN standing for an absent cell.
#include <cmath>
#include <string>
#include <vector>

#include "table/observation_table.h"
#include "view/scaling.h"
#include "view/view_changes.h"
#include "view/view_state.h"

namespace zet::view::testing {

inline constexpr base::Real Absent = NAN;

struct Row {
  base::Real Time;
  std::vector<base::Real> Values;
};

inline void Fill(table::ObservationTable& table, const std::vector<Row>& rows) {
  const int channels = rows.empty() ? 0 : static_cast<int>(rows.front().Values.size());
  table.ReserveRows(static_cast<int>(rows.size()));
  for (int c = 1; c <= channels; ++c) table.UseChannel(c);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    table.Time[r] = rows[i].Time;
    table.SavedTime[r] = rows[i].Time;
    for (int c = 1; c <= channels; ++c) {
      const base::Real v = rows[i].Values[c - 1];
      const bool present = !std::isnan(static_cast<double>(v));
      table.Channels[c].Value[r] = present ? v : 0;
      table.Channels[c].PointFlag[r] = present ? 1 : 0;
    }
  }
  table.RowCount = static_cast<int>(rows.size());
  table.ChannelCount = channels;
  table.ShownChannels = channels;
  table.ChannelCaption.clear();
  for (int c = 1; c <= channels; ++c)
    table.ChannelCaption.push_back("star" + std::to_string(c) + ".dat  0");
}

// Two channels over t = 0..10: channel 1 within [10, 12], channel 2 spanning zero.
inline std::vector<Row> TwoChannelRows() {
  std::vector<Row> rows;
  for (int t = 0; t <= 10; ++t)
    rows.push_back({base::Real(t), {10 + base::Real(t % 3), base::Real(t % 4) - 1}});
  return rows;
}

// A loaded view over `table`.
inline ViewState LoadedView(table::ObservationTable& table) {
  ViewState view;
  ViewAfterLoad(view, table);
  return view;
}

}  // namespace zet::view::testing
