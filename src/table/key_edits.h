#pragma once
// The key commands that change values of the table: the interpolated replacement (V), the
// conversion between magnitudes and intensities (M), the copy of the real time (T), the value
// under the mouse (U), the zeroing of a channel's lowest values (Ctrl + numpad 0), the value
// nudge (Alt + numpad 8 / 2), and the parabolic extremum of Insert. Rows and channels from 1.
#include <optional>
#include <string>

#include "table/observation_table.h"

namespace zet::table {

// V: clears the cell's edit mark, then replaces its value by the cubic Lagrange interpolation
// through the two nearest present cells on each side (linear through the nearest one on each side
// when a second is missing) and sets the edit mark. The presence flag is left as it is. False
// (value unchanged, mark cleared) when a side has no present cell.
bool ReplaceByInterpolation(ObservationTable& table, int row, int channel);

// M: every present cell of channels 1..52 is converted, magnitudes to intensities
// (100 * 10^(-0.4 v)) when `valuesAreMagnitudes`, else intensities to magnitudes
// (-2.5 * lg(v / 100)). An intensity of zero or below has no magnitude and, as in
// "intensity -> mag", the cell becomes absent; so does a result beyond the extended range.
// Returns the number of cells made absent.
int ConvertMagnitudesAndIntensities(ObservationTable& table, bool valuesAreMagnitudes);

// T: channel 2 := SavedTime in every row; flags unchanged.
void CopySavedTimeToChannel2(ObservationTable& table);

// U: the cell's value becomes `value`; false outside the table.
bool SetCellValue(ObservationTable& table, int row, int channel, Real value);

// Ctrl + numpad 0: every value of the channel equal to `lowest` becomes 0.0, flags unchanged.
// Returns the number of values changed.
int ZeroValuesEqualTo(ObservationTable& table, int channel, Real lowest);

// Alt + numpad 8 / 2: the cell's value changes by +- rangeSum * 0.001 (* 0.05 when `large`, the
// Ctrl variant). False outside the table.
bool NudgeCellValue(ObservationTable& table, int row, int channel, Real rangeSum, bool raise,
                    bool large);

// Insert: the vertex of the parabola through the cursor point and its nearest present neighbours.
struct ParabolicVertex {
  Real X = 0;  // x_e
  Real Y = 0;  // y_e
};

// Nothing on the first or last row, on an absent cell, and where the three points have no
// vertex (two equal times, or three points on a line).
std::optional<ParabolicVertex> FindParabolicExtremum(const ObservationTable& table, int row,
                                                     int channel);

// "parabolic extremum x_e=..." with "1/x_e=" and "lg x_e=" lines when x_e > 0.
std::string ParabolicExtremumMessage(const ParabolicVertex& vertex);

}  // namespace zet::table
