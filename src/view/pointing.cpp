#include "view/pointing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/number_text.h"
#include "view/key_moves.h"
#include "view/scaling.h"

namespace zet::view {
namespace {

// Cuts toward zero instead of rounding: 12.3456 becomes 12.345 and -0.0019 becomes -0.001.
Real CutToThousandths(Real v) {
  return std::trunc(v * 1000) / 1000;
}

// The limits are tested before the cast because converting a value outside int is undefined. The
// negated comparison is also true for NaN, which goes to the negative end. Inside the limits the
// fraction is dropped: 100.7 gives 100.
int TruncatedPixel(Real p) {
  constexpr Real limit = 1e9L;
  if (!(p > -limit)) return -1000000000;
  if (!(p < limit)) return 1000000000;
  return static_cast<int>(std::trunc(p));
}

// The panel a press picks in: strictly below a panel's top row, so the top row itself and the
// gap above it belong to the panel above.
int PickChannel(const PictureLayout& layout, int y) {
  int channel = 1;
  for (int c = 2; c <= layout.Panels; ++c)
    if (layout.PanelTop[c - 1] < y) channel = c;
  return channel;
}

// The nearest present point of `channel` among the visible rows; 0 when none.
struct Nearest {
  // Rows count from 1, so 0 can stand for "nothing found yet".
  int Row = 0;
  int Channel = 0;
  Real Distance = 0;
};

// Compares squared distances, which order points as the distances do without a root: 3 pixels
// across and 4 down count as 25. The exact coordinates are used, so points that round to the same
// pixel are still told apart.
void Consider(const PictureLayout& layout, const table::ObservationTable& table, int channel,
              int row, Real px, Real py, Nearest& best) {
  if (!table.Present(row, channel)) return;
  const Real dx = ExactXOfTime(layout, table.Time[row]) - px;
  const Real dy = ExactYOfValue(layout, channel, table.Channels[channel].Value[row]) - py;
  const Real d = dx * dx + dy * dy;
  // The strict comparison lets the first of equally near points stay, so the callers' loop order
  // decides ties.
  if (best.Row == 0 || d < best.Distance) best = {row, channel, d};
}

// Searches strictly after `row`, and gives 0 at the end of the table.
int NextPresent(const table::ObservationTable& table, int row, int channel) {
  for (int r = row + 1; r <= table.RowCount; ++r)
    if (table.Present(r, channel)) return r;
  return 0;
}

}  // namespace

std::optional<PointerReadout> ReadPointer(const PictureLayout& layout,
                                          const table::ObservationTable& table, int x, int y,
                                          char decimalSeparator) {
  if (table.RowCount < 1 || layout.PixelsPerValue == 0) return std::nullopt;
  PointerReadout out;
  out.Time = TimeAtPixel(layout, x);
  // Stacked panels have their own axes, so the channel is found from y before the value can be
  // read.
  out.Value = ValueAtPixel(layout, ChannelAtPixel(layout, y), y);
  out.TimeText =
      base::WithDecimalSeparator(base::FixedPrecisionText(out.Time, 11, 5), decimalSeparator);
  out.ValueText =
      base::WithDecimalSeparator(base::FixedPrecisionText(out.Value, 15, 7), decimalSeparator);
  return out;
}

bool PickNearestPoint(ViewState& view, const PictureLayout& layout,
                      const table::ObservationTable& table, int x, int y) {
  if (table.RowCount < 1) return false;
  const int shown = std::max(std::clamp(table.ShownChannels, 0, MaxChannels), 1);
  const int first = std::max(view.FirstRow, 1);
  const int last = std::min(view.LastRow, table.RowCount);
  Nearest best;
  int fallbackChannel = 1;
  // Among several panels a press picks in its own; in one, among every shown channel.
  if (layout.Panels > 1) {
    const int channel = PickChannel(layout, y);
    fallbackChannel = channel;
    for (int r = first; r <= last; ++r) Consider(layout, table, channel, r, x, y, best);
  } else {
    fallbackChannel = ChannelAtPixel(layout, y);
    for (int r = first; r <= last; ++r)
      for (int c = 1; c <= shown; ++c) Consider(layout, table, c, r, x, y, best);
  }
  if (best.Row == 0) {
    view.CursorRow = first;
    view.CursorChannel = fallbackChannel;
    return false;
  }
  view.CursorRow = best.Row;
  view.CursorChannel = best.Channel;
  return true;
}

RangeDeletion DeleteRangeByClick(ViewState& view, const PictureLayout& layout,
                                 table::ObservationTable& table, int x, int y) {
  RangeDeletion done;
  if (table.RowCount < 1) return done;
  const int r0 = std::clamp(view.CursorRow, 1, table.RowCount);
  const int c0 = view.CursorChannel;
  if (!PickNearestPoint(view, layout, table, x, y)) return done;
  const int r1 = view.CursorRow;
  const int c = view.CursorChannel;
  // Rightwards the range ends at the click, not at the picked point.
  const Real tEnd = r0 < r1 ? TimeAtPixel(layout, x) : table.Time[r0];
  int row = r0 < r1 ? r0 : r1;
  if (c == c0) {
    if (!table.Present(row, c)) row = NextPresent(table, row, c);
    while (row != 0 && table.Time[row] <= tEnd && table.Time[row] <= view.TimeEnd) {
      int cursor = row;
      table::DeletePoint(table, cursor, c, view.LastRow, view.PhaseCurveOn);
      ++done.PointsDeleted;
      row = NextPresent(table, row, c);
    }
  } else {
    int lastRow = view.LastRow;
    while (row >= 1 && row <= table.RowCount && row <= lastRow && table.Time[row] <= tEnd) {
      int cursor = row;
      const int before = table.RowCount;
      row -= table::DeleteRow(table, cursor, c, lastRow, view.PhaseCurveOn);
      ++done.RowsDeleted;
      lastRow -= before - table.RowCount;  // the rows below moved up
      while (row <= table.RowCount && !table.Present(row, c)) ++row;
    }
  }
  view.CursorRow = std::clamp(row == 0 ? r1 : row, 1, std::max(table.RowCount, 1));
  LocateWindow(view, table);
  PickNearestPoint(view, layout, table, x, y);
  return done;
}

void StartSelection(ViewState& view, const PictureLayout& layout, int x, int y) {
  UpdateSelection(view, layout, x, y, x, y);
  // Must follow UpdateSelection, which sets Valid: a press without a drag leaves nothing to move
  // or measure.
  view.Selection.Valid = false;
}

void UpdateSelection(ViewState& view, const PictureLayout& layout, int anchorX, int anchorY,
                     int pointerX, int pointerY) {
  MouseSelection& s = view.Selection;
  // The anchor may be any corner. Anchor (200, 90) and pointer (120, 150) give Left 120, Right
  // 200, Top 90, Bottom 150.
  s.Left = std::min(anchorX, pointerX);
  s.Right = std::max(anchorX, pointerX);
  s.Top = std::min(anchorY, pointerY);
  s.Bottom = std::max(anchorY, pointerY);
  // The times keep their fractions: with Julian dates a selection lies within one day.
  s.Time1 = TimeAtPixel(layout, s.Left);
  s.Time2 = TimeAtPixel(layout, s.Right);
  s.LowerEdgeValue =
      CutToThousandths(ValueAtPixel(layout, ChannelAtPixel(layout, s.Bottom), s.Bottom));
  s.UpperEdgeValue = CutToThousandths(ValueAtPixel(layout, ChannelAtPixel(layout, s.Top), s.Top));
  s.Valid = true;
}

std::string SelectionReadout(const MouseSelection& selection, int selectionIndex) {
  return "x1=" + base::GeneralText(selection.Time1) + " x2=" + base::GeneralText(selection.Time2) +
         " y1=" + base::GeneralText(selection.LowerEdgeValue) +
         " y2=" + base::GeneralText(selection.UpperEdgeValue) + " " +
         std::to_string(selectionIndex + 1);
}

bool MoveSelectionTime(ViewState& view, const PictureLayout& layout, bool firstTime, bool later) {
  MouseSelection& s = view.Selection;
  if (!s.Valid) return false;
  Real& t = firstTime ? s.Time1 : s.Time2;
  // The time is moved and the pixel edge computed from it, so cutting to whole pixels never builds
  // up in the bound.
  t += later ? 1 : -1;
  (firstTime ? s.Left : s.Right) = TruncatedPixel(ExactXOfTime(layout, t));
  return true;
}

bool MoveSelectionValue(ViewState& view, const PictureLayout& layout, bool upperValue, bool up) {
  MouseSelection& s = view.Selection;
  if (!s.Valid) return false;
  Real& v = upperValue ? s.UpperEdgeValue : s.LowerEdgeValue;
  // On a reversed axis smaller values are higher on the screen.
  const bool reversed = !layout.NonReversed[1];
  // On a reversed axis "up" subtracts: 12.345 becomes 12.344. On a non-reversed one it becomes
  // 12.346.
  v += (up != reversed) ? Real(0.001L) : Real(-0.001L);
  (upperValue ? s.Top : s.Bottom) = TruncatedPixel(ExactYOfValue(layout, 1, v));
  return true;
}

void SelectionPixelsFromBounds(ViewState& view, const PictureLayout& layout) {
  MouseSelection& s = view.Selection;
  s.Left = TruncatedPixel(ExactXOfTime(layout, s.Time1));
  s.Right = TruncatedPixel(ExactXOfTime(layout, s.Time2));
  s.Bottom = TruncatedPixel(ExactYOfValue(layout, 1, s.LowerEdgeValue));
  s.Top = TruncatedPixel(ExactYOfValue(layout, 1, s.UpperEdgeValue));
}

// Sets the bounds only; the pixel edges keep their old place until SelectionPixelsFromBounds is
// called.
void LoadSelectionEntry(ViewState& view, const table::SelectionEntry& entry) {
  MouseSelection& s = view.Selection;
  s.Time1 = entry.T1;
  s.Time2 = entry.T2;
  s.LowerEdgeValue = entry.A;
  s.UpperEdgeValue = entry.B;
  s.Valid = true;
}

// The entries come by value, so a caller may pass keys.SelectionList itself: the copy exists
// before the member is replaced.
void UseSelectionList(ViewState& view, const table::ObservationTable& table,
                      table::KeyOnlyState& keys, std::vector<table::SelectionEntry> entries) {
  keys.SelectionList = std::move(entries);
  keys.SelectionIndex = 0;
  if (!keys.SelectionList.empty()) LoadSelectionEntry(view, keys.SelectionList[0]);
  ZoomAroundSelection(view, table);
}

bool StepSelectionList(ViewState& view, const table::ObservationTable& table,
                       table::KeyOnlyState& keys, bool forward) {
  const int n = static_cast<int>(keys.SelectionList.size());
  if (n == 0) return false;
  // The stored index is first brought into the list, then stepped and wrapped. With three entries,
  // forward from 2 gives 3 and becomes 0; back from 0 gives -1 and becomes 2.
  int index = std::clamp(keys.SelectionIndex, 0, n - 1) + (forward ? 1 : -1);
  if (index < 0) index = n - 1;
  if (index >= n) index = 0;
  keys.SelectionIndex = index;
  LoadSelectionEntry(view, keys.SelectionList[index]);
  ZoomAroundSelection(view, table);
  return true;
}

bool MeasureSelectionWithList(ViewState& view, const table::KeyOnlyState& keys,
                              const std::string& directory) {
  MouseSelection& s = view.Selection;
  const int n = static_cast<int>(keys.SelectionList.size());
  if (!s.Valid || n == 0) return false;
  // Only the flag is cleared; the bounds stay readable for the call below. Repeating the command
  // does nothing until a selection is valid again.
  s.Valid = false;
  const table::SelectionEntry& entry =
      keys.SelectionList[std::clamp(keys.SelectionIndex, 0, n - 1)];
  table::AppendSelectionMeasurement(directory, entry, s.Time1, s.Time2, s.LowerEdgeValue,
                                    s.UpperEdgeValue);
  return true;
}

bool MeasureSelectionWithCatalogue(ViewState& view, table::KeyOnlyState& keys,
                                   const std::string& catalogueLine, const std::string& directory) {
  MouseSelection& s = view.Selection;
  if (!s.Valid) return false;
  // Cleared before the append, so the selection is used up even if writing throws.
  s.Valid = false;
  table::AppendCatalogueMeasurement(directory, keys.MeasurementCounter, catalogueLine, s.Time1,
                                    s.Time2, s.LowerEdgeValue, s.UpperEdgeValue);
  return true;
}

}  // namespace zet::view
