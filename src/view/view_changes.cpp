#include "view/view_changes.h"

#include <algorithm>

#include "view/scaling.h"

namespace zet::view {
namespace {

// Shifting gives up after this many half-width steps (a zero width cannot move); the window
// search then deals with a window that still holds no row.
constexpr int MaxShiftSteps = 4096;

bool HasData(const table::ObservationTable& table) {
  return table.RowCount >= 1;
}

Real CursorTime(const ViewState& view, const table::ObservationTable& table) {
  return table.Time[std::clamp(view.CursorRow, 1, table.RowCount)];
}

bool WindowHoldsRow(const ViewState& view, const table::ObservationTable& table) {
  const Real* begin = table.Time.data() + 1;
  const Real* end = table.Time.data() + table.RowCount + 1;
  const Real* row = std::lower_bound(begin, end, view.TimeStart);
  return row != end && *row <= view.TimeEnd;
}

void ScaleWindow(ViewState& view, const table::ObservationTable& table, Real halfWidthFactor,
                 bool fromToolButton) {
  if (!HasData(table)) return;
  if (fromToolButton) {
    view.RowsText.clear();
    view.LastShiftForward = true;
  }
  const Real centre = CursorTime(view, table);
  const Real width = view.TimeWidth;
  view.TimeEnd = centre + width * halfWidthFactor;
  view.TimeStart = centre - width * halfWidthFactor;
  view.TimeWidth = 2 * width * halfWidthFactor;
  LocateWindow(view, table);
  if (view.FirstRow != view.LastRow) {
    // A zoom at the first or last visible point keeps that point on the window's edge.
    if (view.FirstRow == view.CursorRow) {
      view.TimeStart = table.Time[view.FirstRow];
      view.TimeEnd = view.TimeStart + view.TimeWidth;
    }
    if (view.LastRow == view.CursorRow) {
      view.TimeEnd = table.Time[view.LastRow];
      view.TimeStart = view.TimeEnd - view.TimeWidth;
    }
  }
}

}  // namespace

void Zoom(ViewState& view, const table::ObservationTable& table, bool fromToolButton) {
  ScaleWindow(view, table, 0.25L, fromToolButton);
}

void Unzoom(ViewState& view, const table::ObservationTable& table, bool fromToolButton) {
  ScaleWindow(view, table, 1, fromToolButton);
}

void ShiftLeft(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return;
  view.LastShiftForward = false;
  const Real width = view.TimeWidth;
  const Real firstTime = table.Time[1];
  const Real lastTime = table.Time[table.RowCount];
  for (int step = 0; step < MaxShiftSteps; ++step) {
    view.TimeEnd = (view.TimeStart + view.TimeEnd) / 2;
    if (view.TimeEnd < firstTime) view.TimeEnd = lastTime;  // past the beginning: wrap to the end
    view.TimeStart = view.TimeEnd - width;
    if (WindowHoldsRow(view, table)) break;
  }
  LocateWindow(view, table);
}

void ShiftRight(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return;
  view.LastShiftForward = true;
  const Real width = view.TimeWidth;
  const Real lastTime = table.Time[table.RowCount];
  for (int step = 0; step < MaxShiftSteps; ++step) {
    view.TimeStart = (view.TimeStart + view.TimeEnd) / 2;
    view.TimeEnd = view.TimeStart + width;
    if (view.TimeStart > lastTime) {  // past the end: stop at the last width of data
      view.TimeEnd = lastTime;
      view.TimeStart = view.TimeEnd - width;
    }
    if (WindowHoldsRow(view, table)) break;
  }
  LocateWindow(view, table);
}

bool LeftEdgeOnCursor(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return false;
  const Real t = CursorTime(view, table);
  if (!(t < view.TimeEnd)) return false;
  view.TimeStart = t;
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  return true;
}

bool RightEdgeOnCursor(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return false;
  const Real t = CursorTime(view, table);
  if (!(t > view.TimeStart)) return false;
  view.TimeEnd = t;
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  return true;
}

bool CenterOnCursor(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return false;
  const Real t = CursorTime(view, table);
  if (!(t > view.TimeStart)) return false;
  view.TimeStart = t - view.TimeWidth / 2;
  view.TimeEnd = t + view.TimeWidth / 2;
  return true;
}

void ShowAll(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return;
  view.TimeStart = table.Time[1];
  view.TimeEnd = table.Time[table.RowCount];
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  view.ScaleToWindow = false;
  LocateWindow(view, table);
  Rescale(view, table);
}

void ScaleToWindowNow(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return;
  LocateWindow(view, table);
  view.ScaleToWindow = true;
  Rescale(view, table);
}

bool ZoomToSelection(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table) || !view.Selection.Valid) return false;
  view.TimeStart = std::min(view.Selection.Time1, view.Selection.Time2);
  view.TimeEnd = std::max(view.Selection.Time1, view.Selection.Time2);
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  LocateWindow(view, table);
  view.ScaleToWindow = true;
  Rescale(view, table);
  view.Selection.Valid = false;
  return true;
}

void EqualScales(ViewState& view, const table::ObservationTable& table,
                 const PictureLayout& layout) {
  if (!HasData(table) || layout.PixelsPerValue == 0) return;
  // The next layout's PixelsPerTime, plot width / TimeWidth, is then the value scale.
  view.TimeWidth = (layout.PlotRight - layout.PlotLeft) / layout.PixelsPerValue;
}

void ToggleNonReverseYAxis(ViewState& view, const table::ObservationTable& table) {
  view.NonReverseYAxis = !view.NonReverseYAxis;
  Rescale(view, table);
}

void ToggleInvertY(ViewState& view, table::ObservationTable& table) {
  const int c = std::clamp(view.CursorChannel, 1, MaxChannels);
  table.InvertY[c] = !table.InvertY[c];
  Rescale(view, table);
}

void ToggleAllInOne(ViewState& view, const table::ObservationTable& table) {
  view.AllInOne = !view.AllInOne;
  Rescale(view, table);
}

bool SetShownChannels(ViewState& view, table::ObservationTable& table, int value) {
  if (!HasData(table)) return false;
  const int limit = std::clamp(view.ShownChannelLimit, 1, MaxChannels);
  table.ShownChannels = std::clamp(value, 1, limit);
  Rescale(view, table);
  return true;
}

bool ShownChannelsUp(ViewState& view, table::ObservationTable& table) {
  if (!HasData(table) || table.ShownChannels >= view.ShownChannelLimit) return false;
  return SetShownChannels(view, table, table.ShownChannels + 1);
}

bool ShownChannelsDown(ViewState& view, table::ObservationTable& table) {
  if (!HasData(table) || table.ShownChannels <= 1) return false;
  return SetShownChannels(view, table, table.ShownChannels - 1);
}

void ViewAfterLoad(ViewState& view, table::ObservationTable& table) {
  view.Mode = DataMode::OriginalData;
  view.NonReverseYAxis = false;
  // A fresh table holds times: the phase-curve switch is off.
  view.PhaseCurveOn = false;
  view.ScaleToWindow = false;
  view.Selection.Valid = false;
  view.CursorRow = 1;
  view.CursorChannel = 1;
  view.ShownChannelLimit = table.ChannelCount;
  table.ShownChannels = table.ChannelCount;
  table.SavedTable.reset();
  if (!HasData(table)) return;
  view.TimeStart = table.Time[1];
  view.TimeEnd = table.Time[table.RowCount];
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  LocateWindow(view, table);
  Rescale(view, table);
}

}  // namespace zet::view
