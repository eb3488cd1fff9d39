#pragma once
// The scaling routine (value ranges and the panel stack), the window search, and the mapping
// between data and pixels shared by every renderer and the mouse.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "table/observation_table.h"
#include "view/view_state.h"

namespace zet::view {

// Recomputes ValueMin/ValueMax of the shown channels (over the visible rows when ScaleToWindow
// is set, all rows otherwise), RangeSum, TimeWidth and PanelTop from the picture height; clears
// ScaleToWindow. Does nothing without data.
void Rescale(ViewState& view, const table::ObservationTable& table);

// Turns TimeStart/TimeEnd into FirstRow/LastRow, moving a window that holds no row until it
// holds one; clamps the cursor row into the window and writes RowsText. Does nothing without data.
void LocateWindow(ViewState& view, const table::ObservationTable& table);

// Rounding to the nearest integer, halves to even. Adding 1.5 * 2^63 leaves the 64-bit
// significand of the extended type no fraction bits, so the hardware rounds (to nearest, ties to
// even) and the integer sits in the low significand bits; this runs once per drawn point.
inline int RoundHalfEven(Real x) {
  constexpr Real limit = 1e9L;  // far outside any picture; keeps the int conversion defined
  if (!(x > -limit)) return -1000000000;
  if (!(x < limit)) return 1000000000;
  constexpr Real shifter = 1.5L * 9223372036854775808.0L;
  if constexpr (std::numeric_limits<Real>::digits == 64) {
    const Real shifted = x + shifter;
    std::uint64_t significand;
    std::memcpy(&significand, &shifted, sizeof significand);
    return static_cast<int>(static_cast<std::int64_t>(significand - 0xC000000000000000ULL));
  } else {
    return static_cast<int>(std::nearbyint(x));
  }
}

// x of time t: PlotLeft + (t - TimeStart) * PixelsPerTime, rounded.
int XOfTime(const ViewState& view, Real t);

// Whether channel c's axis has larger values higher up: "Non-Reverse Y Axis" xor InvertY[c].
bool AxisNonReversed(const ViewState& view, const table::ObservationTable& table, int channel);

// y of value v in channel c, rounded.
int YOfValue(const ViewState& view, const table::ObservationTable& table, int channel, Real v);

// The unrounded y, for callers that need the exact position (the mouse, hit-testing).
Real ExactYOfValue(const ViewState& view, const table::ObservationTable& table, int channel,
                   Real v);

}  // namespace zet::view
