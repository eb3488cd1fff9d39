#pragma once
// The key commands that set values of the table: the copy of the real time (T), the value under
// the mouse (U), the zeroing of a channel's lowest values (Ctrl + numpad 0) and the value nudge
// (Alt + numpad 8 / 2). Rows and channels from 1. The keys that compute values are with the
// computations: V in transforms/cell_interpolation.h, M in transforms/data_transforms.h, Insert
// in analysis/parabolic_extremum.h.
#include "table/observation_table.h"

namespace zet::table {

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

}  // namespace zet::table
