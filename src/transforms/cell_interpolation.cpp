#include "transforms/cell_interpolation.h"

#include <cmath>

namespace zet::transforms {
namespace {

using table::ObservationTable;

// The nearest row before (step -1) or after (step +1) `from` whose cell is present, or 0.
int NearestPresent(const ObservationTable& table, int from, int channel, int step) {
  for (int r = from + step; r >= 1 && r <= table.RowCount; r += step)
    if (table.Present(r, channel)) return r;
  return 0;
}

}  // namespace

bool ReplaceByInterpolation(ObservationTable& table, int row, int channel) {
  if (row < 1 || row > table.RowCount || channel < 1 || channel > base::MaxChannels) return false;
  table.UseChannel(channel);
  table.UseEditMarks(channel);
  table.EditMark[channel][row] = 0;
  const int b1 = NearestPresent(table, row, channel, -1);
  const int a1 = NearestPresent(table, row, channel, +1);
  if (b1 == 0 || a1 == 0) return false;
  const int b2 = NearestPresent(table, b1, channel, -1);
  const int a2 = NearestPresent(table, a1, channel, +1);
  const auto& values = table.Channels[channel].Value;
  const Real t = table.Time[row];
  Real result;
  if (b2 != 0 && a2 != 0) {
    const int points[4] = {b1, b2, a1, a2};
    result = 0;
    for (int i : points) {
      Real term = values[i];
      for (int j : points)
        if (j != i) term *= (t - table.Time[j]) / (table.Time[i] - table.Time[j]);
      result += term;
    }
  } else {
    const Real t1 = table.Time[b1];
    const Real t2 = table.Time[a1];
    // Rows of equal time around the cursor: the neighbours' mean instead of 0/0.
    result = t2 == t1 ? (values[b1] + values[a1]) / 2
                      : values[b1] + (values[a1] - values[b1]) * (t - t1) / (t2 - t1);
  }
  // Equal times among the four points make the cubic undefined; keep the cell then.
  if (!std::isfinite(result)) return false;
  table.Channels[channel].Value[row] = result;
  table.EditMark[channel][row] = 1;
  return true;
}

}  // namespace zet::transforms
