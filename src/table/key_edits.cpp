/*
 * Changes cell values in place for the key commands and computes the parabola's vertex without
 * touching the table. A cell is a value, a presence flag and, for interpolated cells, an edit
 * mark, and these are handled separately: writing a value does not make an absent cell present.
 * Functions that write to a chosen channel call UseChannel before indexing its values. The
 * returned bool or count tells the caller whether anything was done.
 */
#include "table/key_edits.h"

#include <cmath>

#include "base/number_text.h"

namespace zet::table {
namespace {

// The channel limit is MaxChannels, not the number in use, and presence is not tested, so an
// absent cell passes.
bool InTable(const ObservationTable& table, int row, int channel) {
  return row >= 1 && row <= table.RowCount && channel >= 1 && channel <= MaxChannels;
}

// The nearest row before (step -1) or after (step +1) `from` whose cell is present, or 0.
int NearestPresent(const ObservationTable& table, int from, int channel, int step) {
  // Starts one step away from `from`, so that row itself is never returned. Rows count from 1,
  // which leaves 0 free for "none".
  for (int r = from + step; r >= 1 && r <= table.RowCount; r += step)
    if (table.Present(r, channel)) return r;
  return 0;
}

}  // namespace

bool ReplaceByInterpolation(ObservationTable& table, int row, int channel) {
  if (!InTable(table, row, channel)) return false;
  table.UseChannel(channel);
  table.UseEditMarks(channel);
  // Cleared before the checks, so each later failure leaves the cell unmarked; only a stored
  // result sets it again.
  table.EditMark[channel][row] = 0;
  const int b1 = NearestPresent(table, row, channel, -1);
  const int a1 = NearestPresent(table, row, channel, +1);
  if (b1 == 0 || a1 == 0) return false;
  // Searched only once b1 and a1 are known to be real rows: from 0, a forward search would begin
  // again at row 1.
  const int b2 = NearestPresent(table, b1, channel, -1);
  const int a2 = NearestPresent(table, a1, channel, +1);
  const auto& values = table.Channels[channel].Value;
  const Real t = table.Time[row];
  Real result;
  if (b2 != 0 && a2 != 0) {
    const int points[4] = {b1, b2, a1, a2};
    result = 0;
    // Each value is weighted by a product that is 1 at its own time and 0 at the other three. With
    // times 0, 1, 3, 4 and t = 2 the weights are -1/6, 2/3, 2/3, -1/6, so values 10, 12, 12, 10
    // give about 12.67.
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

int ConvertMagnitudesAndIntensities(ObservationTable& table, bool valuesAreMagnitudes) {
  int madeAbsent = 0;
  for (int c = 1; c <= MaxChannels; ++c) {
    Channel& channel = table.Channels[c];
    // The flag vector can be shorter than the table; an empty one gives -1 and the channel is
    // skipped.
    const int last = std::min<int>(table.RowCount, static_cast<int>(channel.PointFlag.size()) - 1);
    for (int r = 1; r <= last; ++r) {
      if (!channel.PointFlag[r]) continue;
      Real& v = channel.Value[r];
      Real converted;
      if (valuesAreMagnitudes) {
        // Magnitude 0 becomes 100 and 5 becomes 1; the other branch turns 100 back into 0 and 1
        // into 5.
        converted = 100 * std::pow(Real(10), Real(-0.4L) * v);
      } else {
        // NAN sends values without a logarithm to the same finite test that catches overflow.
        converted = v > 0 ? Real(-2.5L) * std::log10(v / 100) : NAN;
      }
      if (std::isfinite(converted)) {
        v = converted;
      } else {
        // The old number stays in Value, but later conversions pass over it because the flag is 0.
        channel.PointFlag[r] = 0;
        ++madeAbsent;
      }
    }
  }
  return madeAbsent;
}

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

std::optional<ParabolicVertex> FindParabolicExtremum(const ObservationTable& table, int row,
                                                     int channel) {
  if (row < 2 || row >= table.RowCount || channel < 1 || channel > MaxChannels ||
      !table.Present(row, channel))
    return std::nullopt;
  int before = 1;
  for (int r = row - 1; r >= 2; --r)
    if (table.Present(r, channel)) {
      before = r;
      break;
    }
  int after = table.RowCount;
  for (int r = row + 1; r <= table.RowCount - 1; ++r)
    if (table.Present(r, channel)) {
      after = r;
      break;
    }
  const auto& values = table.Channels[channel].Value;
  const int rows[3] = {before, row, after};
  // Times centred on their mean: Julian dates squared would lose the digits that matter.
  const Real mean = (table.Time[before] + table.Time[row] + table.Time[after]) / 3;
  Real u[3], y[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = table.Time[rows[i]] - mean;
    y[i] = static_cast<std::size_t>(rows[i]) < values.size() ? values[rows[i]] : 0;
  }
  // Equal times would divide by zero in the slopes below.
  if (u[0] == u[1] || u[1] == u[2] || u[0] == u[2]) return std::nullopt;
  const Real d1 = (y[1] - y[0]) / (u[1] - u[0]);
  const Real d2 = (y[2] - y[1]) / (u[2] - u[1]);
  // Slopes of the two chords give y = a*u*u + b*u + c. For times 1, 2, 3 and values 4, 1, 2, u is
  // -1, 0, 1, the slopes are -3 and 1, so a = 2, b = -1, c = 1 and the vertex is (2.25, 0.875).
  const Real a = (d2 - d1) / (u[2] - u[0]);
  // Three points on a line give a = 0 and no vertex. The sign of a, minimum or maximum, is not
  // reported.
  if (a == 0 || !std::isfinite(a)) return std::nullopt;
  const Real b = d1 - a * (u[0] + u[1]);
  const Real c = y[0] - a * u[0] * u[0] - b * u[0];
  const Real ue = -b / (2 * a);
  // The mean is added back to return to the table's time scale.
  ParabolicVertex vertex{ue + mean, c - b * b / (4 * a)};
  if (!std::isfinite(vertex.X) || !std::isfinite(vertex.Y)) return std::nullopt;
  return vertex;
}

std::string ParabolicExtremumMessage(const ParabolicVertex& vertex) {
  std::string text = "parabolic extremum x_e=" + base::GeneralText(vertex.X) +
                     "\n y_e=" + base::GeneralText(vertex.Y);
  // Zero has no reciprocal, and zero or less has no logarithm, so these lines are left out then.
  if (vertex.X > 0)
    text += "\n1/x_e=" + base::GeneralText(1 / vertex.X) +
            "\nlg x_e=" + base::GeneralText(std::log10(vertex.X));
  return text;
}

}  // namespace zet::table
