#include "table/key_edits.h"

namespace zet::table {
namespace {

// The channel limit is MaxChannels, not the number in use, and presence is not tested, so an
// absent cell passes.
bool InTable(const ObservationTable& table, int row, int channel) {
  return row >= 1 && row <= table.RowCount && channel >= 1 && channel <= MaxChannels;
}

}  // namespace

void CopySavedTimeToChannel2(ObservationTable& table) {
  if (table.RowCount < 1) return;
  table.UseChannel(2);
  for (int r = 1; r <= table.RowCount; ++r) table.Channels[2].Value[r] = table.SavedTime[r];
}

bool SetCellValue(ObservationTable& table, int row, int channel, Real value) {
  if (!InTable(table, row, channel)) return false;
  table.UseChannel(channel);
  table.Channels[channel].Value[row] = value;
  return true;
}

int ZeroValuesEqualTo(ObservationTable& table, int channel, Real lowest) {
  if (channel < 1 || channel > MaxChannels || table.RowCount < 1) return 0;
  table.UseChannel(channel);
  int changed = 0;
  for (int r = 1; r <= table.RowCount; ++r) {
    Real& v = table.Channels[channel].Value[r];
    // Exact comparison, so `lowest` must be the stored value itself, not a rounded one. Absent
    // cells are changed and counted too.
    if (v == lowest) {
      v = 0;
      ++changed;
    }
  }
  return changed;
}

bool NudgeCellValue(ObservationTable& table, int row, int channel, Real rangeSum, bool raise,
                    bool large) {
  if (!InTable(table, row, channel)) return false;
  table.UseChannel(channel);
  // A rangeSum of 20 gives a step of 0.02, or 1 when large.
  const Real step = rangeSum * (large ? Real(0.05L) : Real(0.001L));
  table.Channels[channel].Value[row] += raise ? step : -step;
  return true;
}

}  // namespace zet::table
