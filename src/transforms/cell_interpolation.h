#pragma once
// V: a cell's value replaced by the interpolation through its nearest present neighbours.
#include "table/observation_table.h"

namespace zet::transforms {

using base::Real;

// Clears the cell's edit mark, then replaces its value by the cubic Lagrange interpolation
// through the two nearest present cells on each side (linear through the nearest one on each side
// when a second is missing) and sets the edit mark. The presence flag is left as it is. False
// (value unchanged, mark cleared) when a side has no present cell. Rows and channels from 1.
bool ReplaceByInterpolation(table::ObservationTable& table, int row, int channel);

}  // namespace zet::transforms
