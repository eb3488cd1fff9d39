#pragma once
// The changes of the view that menu items, tool buttons and keys share: moving and resizing the
// time window, scaling, orientation switches and the shown-channel spinner. Each changes the
// ViewState (and for the axis inversion the table's InvertY); the caller redraws with Pictures
// afterwards. None acts without data; those that can decline return false when they did nothing.
#include "table/observation_table.h"
#include "view/picture_layout.h"
#include "view/view_state.h"

namespace zet::view {

// Halves / doubles the window around the cursor's time. The tool-button versions also set
// LastShiftForward and empty RowsText first (fromToolButton); the keys do not.
void Zoom(ViewState& view, const table::ObservationTable& table, bool fromToolButton = false);
void Unzoom(ViewState& view, const table::ObservationTable& table, bool fromToolButton = false);

// Moves the window by half its width until it holds a row; wraps / stops at the data's ends.
void ShiftLeft(ViewState& view, const table::ObservationTable& table);
void ShiftRight(ViewState& view, const table::ObservationTable& table);

bool LeftEdgeOnCursor(ViewState& view, const table::ObservationTable& table);
bool RightEdgeOnCursor(ViewState& view, const table::ObservationTable& table);
bool CenterOnCursor(ViewState& view, const table::ObservationTable& table);

// Window = all data, ranges of all rows (key R).
void ShowAll(ViewState& view, const table::ObservationTable& table);
// Ranges of the visible rows only (key 7).
void ScaleToWindowNow(ViewState& view, const table::ObservationTable& table);
// Window = the selection's times, ranges of the visible rows widened by the selection (key 8);
// false when no selection is valid. The selection becomes invalid.
bool ZoomToSelection(ViewState& view, const table::ObservationTable& table);
// One time unit as many pixels as one value unit of the picture on screen (key N); the next
// Rescale undoes it.
void EqualScales(ViewState& view, const table::ObservationTable& table,
                 const PictureLayout& layout);

void ToggleNonReverseYAxis(ViewState& view, const table::ObservationTable& table);
void ToggleInvertY(ViewState& view, table::ObservationTable& table);  // of CursorChannel
void ToggleAllInOne(ViewState& view, const table::ObservationTable& table);

// The spinner: ShownChannels = value limited to 1 .. ShownChannelLimit; Rescale.
bool SetShownChannels(ViewState& view, table::ObservationTable& table, int value);
// The spinner's up / down button.
bool ShownChannelsUp(ViewState& view, table::ObservationTable& table);
bool ShownChannelsDown(ViewState& view, table::ObservationTable& table);

// After a data file is loaded: window = all data, "original data", "Non-Reverse Y Axis" off,
// cursor at row 1 and channel 1, all channels shown, Rescale.
void ViewAfterLoad(ViewState& view, table::ObservationTable& table);

}  // namespace zet::view
