#pragma once
// The keys that move the cursor or the window, and the keys whose change of the table belongs
// with a change of the view. Each returns what the window has to do afterwards; a function that
// needs a rescale has done it.
#include "table/observation_table.h"
#include "view/view_state.h"

namespace zet::view {

enum class KeyEffect {
  None,          // nothing changed
  RedrawCursor,  // only the cursor moved: clean copy + cursor + status line
  Redraw,        // Pictures
};

// Left / Right: the previous / next present point of the cursor channel. At the first / last row
// the cursor wraps to the other end and the window follows it; a point outside the window moves
// the window so that it starts (Left) or ends (Right) at that point. In the phase picture the
// neighbour in real time (SavedTime) among the present points is taken instead.
KeyEffect StepLeft(ViewState& view, const table::ObservationTable& table);
KeyEffect StepRight(ViewState& view, const table::ObservationTable& table);

// Up / Down: the visible point of the cursor channel drawn highest / lowest (the first of equal
// values); then forward to a present cell before LastRow. Rescales.
KeyEffect CursorToHighestVisible(ViewState& view, const table::ObservationTable& table);
KeyEffect CursorToLowestVisible(ViewState& view, const table::ObservationTable& table);

// Ctrl+Up / Ctrl+Down: the previous / next channel, wrapping over the shown channels; in
// "single chanel" the shown table channel changes instead (the edits of the shown one are kept).
// Rescales.
KeyEffect PreviousChannel(ViewState& view, table::ObservationTable& table);
KeyEffect NextChannel(ViewState& view, table::ObservationTable& table);

// Home / End: the cursor to FirstRow / LastRow.
KeyEffect CursorToFirstRow(ViewState& view, const table::ObservationTable& table);
KeyEffect CursorToLastRow(ViewState& view, const table::ObservationTable& table);

// Numpad 7, 9 (Top), 1, 3 (Bottom), 4, 6 (Either): the nearest local extremum on the screen to
// the left or right, comparing stored values whether present or not; row 1 / RowCount when none.
enum class LocalExtremumKind { Top, Bottom, Either };
KeyEffect CursorToLocalExtremum(ViewState& view, const table::ObservationTable& table,
                                LocalExtremumKind kind, bool leftward);

// Delete, Ctrl+Delete, Ctrl+Z on the cursor; Ctrl+Z does not rescale.
KeyEffect DeleteCursorPoint(ViewState& view, table::ObservationTable& table);
KeyEffect DeleteCursorRow(ViewState& view, table::ObservationTable& table);
KeyEffect UndoLastDeletion(ViewState& view, table::ObservationTable& table);

// D: the cursor channel goes; the shown-channel limit drops with it. Rescales.
KeyEffect DeleteCursorChannel(ViewState& view, table::ObservationTable& table);

// Whether the table holds magnitudes: the unit word says so.
bool ValuesAreMagnitudes(const ViewState& view);

// I: the other kind of values without converting them: the unit word and "Non-Reverse Y Axis"
// switch. Rescales (the axis turned).
KeyEffect SwitchKindOfValues(ViewState& view, const table::ObservationTable& table);

// M: converts magnitudes to intensities or back (transforms::ConvertMagnitudesAndIntensities),
// then switches the kind as I does. Returns the cells made absent through `madeAbsent` when given.
KeyEffect ConvertKindOfValues(ViewState& view, table::ObservationTable& table,
                              int* madeAbsent = nullptr);

// Ctrl + numpad 0: the cursor channel's values equal to its ValueMin become 0. Rescales.
KeyEffect ZeroLowestValues(ViewState& view, table::ObservationTable& table);

// Alt + numpad 8 / 2 (Ctrl held: `large`): the cursor value up / down by a part of RangeSum.
KeyEffect NudgeCursorValue(ViewState& view, table::ObservationTable& table, bool raise, bool large);

// U: the cursor value becomes the value under the pointer.
KeyEffect SetCursorValue(ViewState& view, table::ObservationTable& table, Real mouseValue);

// V: the interpolated replacement of the cursor cell; the picture is redrawn either way.
KeyEffect InterpolateCursorPoint(ViewState& view, table::ObservationTable& table);

// Alt+K with a valid selection: window = the selection's times, every shown channel's range =
// the selection's values; no rescale.
KeyEffect ZoomToSelectionRectangle(ViewState& view, const table::ObservationTable& table);

// After a selection list was loaded or stepped (and after Alt+O without a file): the window
// spans the selection's times with a quarter of their distance on each side, the ranges come
// from the visible rows, and the selection is valid. Draw the rectangle after Pictures with the
// pixels of SelectionPixelsFromBounds (pointing.h).
KeyEffect ZoomAroundSelection(ViewState& view, const table::ObservationTable& table);

}  // namespace zet::view
