#pragma once
// The scaling routine (value ranges and the panel stack's proportions), the window search, and the
// axis direction of each channel. The pixels are the picture's own (picture_layout.h).
#include "table/observation_table.h"
#include "view/view_state.h"

namespace zet::view {

// Recomputes ValueMin/ValueMax of the shown channels (over the visible rows when ScaleToWindow
// is set, all rows otherwise), PanelRange, RangeSum and TimeWidth; with "All in one" channel 1
// takes the common range and RangeSum is its width. Clears ScaleToWindow. Does nothing without
// data.
void Rescale(ViewState& view, const table::ObservationTable& table);

// Turns TimeStart/TimeEnd into FirstRow/LastRow, moving a window that holds no row until it
// holds one; clamps the cursor row into the window and writes RowsText. Does nothing without data.
void LocateWindow(ViewState& view, const table::ObservationTable& table);

// Whether channel c's axis has larger values higher up: "Non-Reverse Y Axis" xor InvertY[c].
bool AxisNonReversed(const ViewState& view, const table::ObservationTable& table, int channel);

}  // namespace zet::view
