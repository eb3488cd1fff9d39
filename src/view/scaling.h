#pragma once
// The scaling routine (value ranges and the panel stack), the window search, and the mapping
// between data and pixels shared by every renderer and the mouse.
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

// Rounding to the nearest integer, halves to even.
int RoundHalfEven(Real x);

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
