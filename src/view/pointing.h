#pragma once
// The mouse on the picture, as functions of the view, the table and pixel coordinates: the
// pointer read-out, picking the nearest point, the Ctrl+click range deletion, and the Alt
// selection rectangle with its bounds, read-out and key editing. Pixels map through the layout of
// the picture on screen. The window delivers the events and redraws; these compute.
#include <optional>
#include <string>
#include <vector>

#include "table/key_files.h"
#include "table/observation_table.h"
#include "view/picture_layout.h"
#include "view/view_state.h"

namespace zet::view {

// The pointer read-out: time (5 decimals, precision 11) and value (7 decimals, precision 15) in
// the user's decimal separator. Value is the MouseValue of key U. Nothing without data or before
// a picture was laid out (PixelsPerValue 0).
struct PointerReadout {
  Real Time = 0;
  Real Value = 0;
  std::string TimeText;
  std::string ValueText;
};
std::optional<PointerReadout> ReadPointer(const PictureLayout& layout,
                                          const table::ObservationTable& table, int x, int y,
                                          char decimalSeparator = '.');

// A plain press: the cursor moves to the present visible point nearest (in pixels) to (x, y):
// within the panel above the press in the stacked picture of several channels, over every shown
// channel otherwise. Ties keep the earlier row, then the lower channel. With no present visible
// point the cursor goes to FirstRow in the channel under the press. True when a point was found.
bool PickNearestPoint(ViewState& view, const PictureLayout& layout,
                      const table::ObservationTable& table, int x, int y);

// Ctrl+click: deletes from the cursor to the clicked point, point by point (logged, so Ctrl+Z
// restores them one by one) when both are in one channel, whole rows when they are in different
// channels; then picks the nearest point again. The caller runs Pictures.
struct RangeDeletion {
  int PointsDeleted = 0;
  int RowsDeleted = 0;
};
RangeDeletion DeleteRangeByClick(ViewState& view, const PictureLayout& layout,
                                 table::ObservationTable& table, int x, int y);

// Alt+press at (x, y): a selection of one pixel begins there; the press point is the anchor.
void StartSelection(ViewState& view, const PictureLayout& layout, int x, int y);

// Alt+move with the left button, and the release: the rectangle spans the anchor and the
// pointer. T1 and T2 are the times at its left and right edges, A and B the values at its lower
// and upper edges (each in the channel under that edge) cut to three decimals. The selection
// becomes valid.
void UpdateSelection(ViewState& view, const PictureLayout& layout, int anchorX, int anchorY,
                     int pointerX, int pointerY);

// "x1=" T1 " x2=" T2 " y1=" A " y2=" B " " entry (SelectionIndex + 1).
std::string SelectionReadout(const MouseSelection& selection, int selectionIndex);

// Alt+Left / Alt+Right (Shift: T1, else T2) by one time unit, and Alt+Up / Alt+Down (Shift: B,
// else A) by 0.001 up or down on the screen of channel 1; the pixel edge follows. False without
// a valid selection. The caller erases the old rectangle first and draws the new one.
bool MoveSelectionTime(ViewState& view, const PictureLayout& layout, bool firstTime, bool later);
bool MoveSelectionValue(ViewState& view, const PictureLayout& layout, bool upperValue, bool up);

// The pixel edges from the bounds with the mapping on screen (channel 1 for the values), for a
// selection set from a list entry or after the view moved.
void SelectionPixelsFromBounds(ViewState& view, const PictureLayout& layout);

// An entry of the selection list becomes the selection (valid).
void LoadSelectionEntry(ViewState& view, const table::SelectionEntry& entry);

// Alt+O after the reading: the entries replace the list, entry 0 becomes the selection, and the
// view zooms around the current selection (also when no file was chosen: call with the list as
// it is). The reading's message, if any, is the caller's to show.
void UseSelectionList(ViewState& view, const table::ObservationTable& table,
                      table::KeyOnlyState& keys, std::vector<table::SelectionEntry> entries);

// Alt+comma / Alt+period: the previous / next entry, wrapping; it becomes the selection and the
// view zooms around it (ZoomAroundSelection). False without a list.
bool StepSelectionList(ViewState& view, const table::ObservationTable& table,
                       table::KeyOnlyState& keys, bool forward);

// Alt+S with a valid selection and a loaded list: the selection becomes invalid and the entry's
// measurement is appended to "ttt.dat" in `directory`. False (nothing written) without both.
bool MeasureSelectionWithList(ViewState& view, const table::KeyOnlyState& keys,
                              const std::string& directory);

// Alt+S without a list, after "Form38" closed with "Ok" on `catalogueLine`: the selection becomes
// invalid, MeasurementCounter grows and the numbered measurement is appended to "ttt.dat". False
// without a valid selection.
bool MeasureSelectionWithCatalogue(ViewState& view, table::KeyOnlyState& keys,
                                   const std::string& catalogueLine, const std::string& directory);

}  // namespace zet::view
