#include "view/key_moves.h"

#include <algorithm>

#include "table/key_edits.h"
#include "transforms/cell_interpolation.h"
#include "transforms/data_transforms.h"
#include "view/scaling.h"

namespace zet::view {
namespace {

bool HasData(const table::ObservationTable& table) {
  return table.RowCount >= 1;
}

// CursorChannel is used as an array index, so it is forced into 1..MaxChannels first.
int Channel(const ViewState& view) {
  return std::clamp(view.CursorChannel, 1, MaxChannels);
}

// A column shorter than the table reads as 0 past its end, so callers may ask for a neighbouring
// row without checking the column's length.
Real ValueAt(const table::ObservationTable& table, int channel, int row) {
  const auto& values = table.Channels[channel].Value;
  return static_cast<std::size_t>(row) < values.size() ? values[row] : 0;
}

// The real time of rows in the phase picture.
Real SavedTimeAt(const table::ObservationTable& table, int row) {
  return static_cast<std::size_t>(row) < table.SavedTime.size() ? table.SavedTime[row] : 0;
}

// Stops at LastRow even when that cell is absent too, so the cursor may end on an absent cell. A
// cursor already on a present cell stays where it is.
void StepForwardToPresent(ViewState& view, const table::ObservationTable& table) {
  const int c = Channel(view);
  while (!table.Present(view.CursorRow, c) && view.CursorRow < view.LastRow) ++view.CursorRow;
}

// Rows are not in order of real time here, so the rows on the chosen side are all scanned for the
// closest SavedTime. With saved times 10, 30, 20, 25 in rows 1 to 4 and the cursor on 4, leftward
// skips 30 as later than 25 and prefers 20 to 10: row 3.
KeyEffect PhaseNeighbour(ViewState& view, const table::ObservationTable& table, bool leftward) {
  const int n = table.RowCount;
  const int c = Channel(view);
  int cursor = std::clamp(view.CursorRow, 1, n);
  // From the end row the search starts one row further in, which makes the end row the only
  // candidate. The cursor therefore stays at that end instead of wrapping; with a single row it
  // stays on row 1.
  if (leftward && cursor == 1) cursor = std::min(2, n);
  if (!leftward && cursor == n) cursor = std::max(n - 1, 1);
  const Real own = SavedTimeAt(table, cursor);
  int best = 0;
  if (leftward) {
    for (int r = 1; r < cursor; ++r) {
      if (!table.Present(r, c)) continue;
      const Real t = SavedTimeAt(table, r);
      if (t < own && (best == 0 || t >= SavedTimeAt(table, best))) best = r;  // later on a tie
    }
    // Without an earlier present point the cursor goes to row 1, whether or not that cell is
    // present.
    view.CursorRow = best == 0 ? 1 : best;
  } else {
    for (int r = cursor + 1; r <= n; ++r) {
      if (!table.Present(r, c)) continue;
      const Real t = SavedTimeAt(table, r);
      if (t > own && (best == 0 || t < SavedTimeAt(table, best))) best = r;  // earlier on a tie
    }
    view.CursorRow = best == 0 ? n : best;
  }
  return KeyEffect::Redraw;
}

KeyEffect ExtremeVisible(ViewState& view, const table::ObservationTable& table, bool up) {
  if (!HasData(table)) return KeyEffect::None;
  const int c = Channel(view);
  const bool reversed = !AxisNonReversed(view, table, c);
  // Drawn highest on a reversed axis is the smallest value.
  const bool smallest = up == reversed;
  // The start values lie beyond the values expected, and the strict comparison below keeps the
  // first of equal ones. If no present cell beats the start value, CursorRow is left alone.
  Real best = smallest ? Real(1e32) : Real(-1e32);
  const int last = std::min(view.LastRow, table.RowCount);
  for (int r = std::max(view.FirstRow, 1); r <= last; ++r) {
    if (!table.Present(r, c)) continue;
    const Real v = ValueAt(table, c, r);
    if (smallest ? v < best : v > best) {
      best = v;
      view.CursorRow = r;
    }
  }
  // A row found above is present, so this moves the cursor only when the scan found none.
  StepForwardToPresent(view, table);
  Rescale(view, table);
  return KeyEffect::Redraw;
}

KeyEffect ChangeChannel(ViewState& view, table::ObservationTable& table, int step) {
  if (!HasData(table)) return KeyEffect::None;
  if (view.Mode == DataMode::SingleChanel && table.SavedTable) {
    const int count = std::clamp(table.ChannelCount, 1, MaxChannels);
    table::TableRows& saved = *table.SavedTable;
    const int shown = std::clamp(view.SingleChannel, 1, MaxChannels);
    saved.Channels[shown] = table.Channels[1];
    // The deletions made on the channel left are kept in it: undone now, they would land in the
    // next one.
    if (table.DeletionLog.size() > view.DeletionsAtModeEntry)
      table.DeletionLog.resize(view.DeletionsAtModeEntry);
    int next = shown + step;
    if (next < 1) next = count;
    if (next > count) next = 1;
    view.SingleChannel = next;
    if (saved.Channels[next].Value.empty()) {
      table.Channels[1].Value.assign(table.Time.size(), 0);
      table.Channels[1].PointFlag.assign(table.Time.size(), 0);
    } else {
      table.Channels[1] = saved.Channels[next];
    }
    table.UseChannel(1);
  } else {
    const int shown = std::max(table.ShownChannels, 1);
    int next = view.CursorChannel + step;
    if (next < 1) next = shown;
    if (next > shown) next = 1;
    view.CursorChannel = next;
  }
  StepForwardToPresent(view, table);
  Rescale(view, table);
  return KeyEffect::Redraw;
}

// Judges by height on the screen: on a reversed axis 11.2 between 11.5 and 11.4 is a top. Passing
// the opposite `reversed` tests for a bottom. Both comparisons are strict, so a point equal to a
// neighbour is neither.
bool LocalTop(Real v, Real before, Real after, bool reversed) {
  return reversed ? (v < before && v < after) : (v > before && v > after);
}

// A value edited in the phase curve goes to both copies of its observation.
KeyEffect EditedCell(ViewState& view, table::ObservationTable& table, bool changed) {
  if (!changed) return KeyEffect::None;
  if (view.PhaseCurveOn) table::MirrorToTwin(table, view.CursorRow, Channel(view));
  return KeyEffect::Redraw;
}

}  // namespace

KeyEffect StepLeft(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  if (view.PhaseCurveOn) return PhaseNeighbour(view, table, true);
  const int c = Channel(view);
  // The wrap goes to the last row without looking for a present cell, and TimeWidth is kept by
  // deriving TimeStart from the new end.
  if (view.CursorRow <= 1) {
    view.CursorRow = table.RowCount;
    view.TimeEnd = table.Time[view.CursorRow];
    view.TimeStart = view.TimeEnd - view.TimeWidth;
    Rescale(view, table);
    return KeyEffect::Redraw;
  }
  int r = std::min(view.CursorRow, table.RowCount) - 1;
  while (!table.Present(r, c) && r > 1) --r;
  view.CursorRow = r;
  // A point left of the window becomes its left edge. Inside the window only the cursor has moved,
  // so the cheaper RedrawCursor is enough.
  if (r < view.FirstRow) {
    view.TimeStart = table.Time[r];
    view.TimeEnd = view.TimeStart + view.TimeWidth;
    Rescale(view, table);
    return KeyEffect::Redraw;
  }
  return KeyEffect::RedrawCursor;
}

KeyEffect StepRight(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  if (view.PhaseCurveOn) return PhaseNeighbour(view, table, false);
  const int c = Channel(view);
  const int n = table.RowCount;
  // Mirrors StepLeft: the wrap puts row 1 at the window's left edge, while a point beyond LastRow
  // becomes the right edge.
  if (view.CursorRow >= n) {
    view.CursorRow = 1;
    view.TimeStart = table.Time[1];
    view.TimeEnd = view.TimeStart + view.TimeWidth;
    Rescale(view, table);
    return KeyEffect::Redraw;
  }
  int r = std::max(view.CursorRow, 0) + 1;
  while (!table.Present(r, c) && r < n) ++r;
  view.CursorRow = r;
  if (r > view.LastRow) {
    view.TimeEnd = table.Time[r];
    view.TimeStart = view.TimeEnd - view.TimeWidth;
    Rescale(view, table);
    return KeyEffect::Redraw;
  }
  return KeyEffect::RedrawCursor;
}

KeyEffect CursorToHighestVisible(ViewState& view, const table::ObservationTable& table) {
  return ExtremeVisible(view, table, true);
}

KeyEffect CursorToLowestVisible(ViewState& view, const table::ObservationTable& table) {
  return ExtremeVisible(view, table, false);
}

KeyEffect PreviousChannel(ViewState& view, table::ObservationTable& table) {
  return ChangeChannel(view, table, -1);
}

KeyEffect NextChannel(ViewState& view, table::ObservationTable& table) {
  return ChangeChannel(view, table, +1);
}

KeyEffect CursorToFirstRow(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  view.CursorRow = view.FirstRow;
  return KeyEffect::RedrawCursor;
}

KeyEffect CursorToLastRow(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  view.CursorRow = view.LastRow;
  return KeyEffect::RedrawCursor;
}

KeyEffect CursorToLocalExtremum(ViewState& view, const table::ObservationTable& table,
                                LocalExtremumKind kind, bool leftward) {
  if (!HasData(table)) return KeyEffect::None;
  const int c = Channel(view);
  const int n = table.RowCount;
  const bool reversed = !AxisNonReversed(view, table, c);
  // Reads both neighbours of r, so r must lie in 2..n-1; the two loops below keep to that.
  auto qualifies = [&](int r) {
    const Real v = ValueAt(table, c, r);
    const Real before = ValueAt(table, c, r - 1);
    const Real after = ValueAt(table, c, r + 1);
    const bool top = LocalTop(v, before, after, reversed);
    const bool bottom = LocalTop(v, before, after, !reversed);
    switch (kind) {
      case LocalExtremumKind::Top:
        return top;
      case LocalExtremumKind::Bottom:
        return bottom;
      case LocalExtremumKind::Either:
        break;
    }
    return top || bottom;
  };
  // This end row stands when the search finds nothing. On a non-reversed axis with values 3, 5, 4,
  // 6, 2, going left for a Top from row 5 gives row 4, then row 2, then row 1 as the fallback.
  int found = leftward ? 1 : n;
  if (leftward) {
    for (int r = view.CursorRow - 1; r >= 2; --r)
      if (r <= n - 1 && qualifies(r)) {
        found = r;
        break;
      }
  } else {
    for (int r = std::max(view.CursorRow + 1, 2); r <= n - 1; ++r)
      if (qualifies(r)) {
        found = r;
        break;
      }
  }
  view.CursorRow = found;
  return KeyEffect::Redraw;
}

KeyEffect DeleteCursorPoint(ViewState& view, table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  table::DeletePoint(table, view.CursorRow, view.CursorChannel, view.LastRow, view.PhaseCurveOn);
  return KeyEffect::Redraw;
}

KeyEffect DeleteCursorRow(ViewState& view, table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  table::DeleteRow(table, view.CursorRow, view.CursorChannel, view.LastRow, view.PhaseCurveOn);
  // With no rows left the other moves return early, so the cursor has to be put on a defined row
  // here.
  if (table.RowCount < 1) view.CursorRow = 1;
  return KeyEffect::Redraw;
}

KeyEffect UndoLastDeletion(ViewState& view, table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  return table::UndoDeletion(table, view.CursorRow, view.CursorChannel) ? KeyEffect::Redraw
                                                                        : KeyEffect::None;
}

KeyEffect DeleteCursorChannel(ViewState& view, table::ObservationTable& table) {
  // The last shown channel cannot be deleted, so the limit never drops below 1 here.
  if (!HasData(table) || view.ShownChannelLimit < 2) return KeyEffect::None;
  // The table function gets the limit that still counts the doomed channel; it is lowered only
  // afterwards.
  table::DeleteChannel(table, view.CursorChannel, view.ShownChannelLimit,
                       view.Mode == DataMode::OriginalData);
  view.ShownChannelLimit -= 1;
  Rescale(view, table);
  return KeyEffect::Redraw;
}

bool ValuesAreMagnitudes(const ViewState& view) {
  // Any unit word other than the flux one counts as magnitudes.
  return view.UnitWord != FluxUnitWord;
}

KeyEffect SwitchKindOfValues(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  view.UnitWord = ValuesAreMagnitudes(view) ? FluxUnitWord : MagnitudeUnitWord;
  // The axis setting is toggled, not derived from the new unit, so a user's own choice of
  // direction is turned as well and a second switch restores it.
  view.NonReverseYAxis = !view.NonReverseYAxis;
  Rescale(view, table);
  return KeyEffect::Redraw;
}

KeyEffect ConvertKindOfValues(ViewState& view, table::ObservationTable& table, int* madeAbsent) {
  if (!HasData(table)) return KeyEffect::None;
  const int absent = transforms::ConvertMagnitudesAndIntensities(table, ValuesAreMagnitudes(view));
  if (madeAbsent) *madeAbsent = absent;
  return SwitchKindOfValues(view, table);
}

KeyEffect ZeroLowestValues(ViewState& view, table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  const int c = Channel(view);
  // ValueMin is the minimum of the current scale and must be used before Rescale can replace it.
  table::ZeroValuesEqualTo(table, c, view.ValueMin[c]);
  Rescale(view, table);
  return KeyEffect::Redraw;
}

KeyEffect NudgeCursorValue(ViewState& view, table::ObservationTable& table, bool raise,
                           bool large) {
  if (!HasData(table)) return KeyEffect::None;
  return EditedCell(
      view, table,
      table::NudgeCellValue(table, view.CursorRow, Channel(view), view.RangeSum, raise, large));
}

KeyEffect SetCursorValue(ViewState& view, table::ObservationTable& table, Real mouseValue) {
  if (!HasData(table)) return KeyEffect::None;
  return EditedCell(view, table,
                    table::SetCellValue(table, view.CursorRow, Channel(view), mouseValue));
}

KeyEffect InterpolateCursorPoint(ViewState& view, table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  transforms::ReplaceByInterpolation(table, view.CursorRow, Channel(view));
  return EditedCell(view, table, true);
}

KeyEffect ZoomToSelectionRectangle(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table) || !view.Selection.Valid) return KeyEffect::None;
  const MouseSelection& s = view.Selection;
  // The corners may come in either order, so times and values are sorted before use.
  view.TimeStart = std::min(s.Time1, s.Time2);
  view.TimeEnd = std::max(s.Time1, s.Time2);
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  const Real low = std::min(s.LowerEdgeValue, s.UpperEdgeValue);
  const Real high = std::max(s.LowerEdgeValue, s.UpperEdgeValue);
  for (int c = 1; c <= std::clamp(table.ShownChannels, 0, MaxChannels); ++c) {
    view.ValueMin[c] = low;
    view.ValueMax[c] = high;
  }
  view.RangeSum = high - low;
  return KeyEffect::Redraw;
}

KeyEffect ZoomAroundSelection(ViewState& view, const table::ObservationTable& table) {
  if (!HasData(table)) return KeyEffect::None;
  const MouseSelection& s = view.Selection;
  const Real lo = std::min(s.Time1, s.Time2);
  const Real hi = std::max(s.Time1, s.Time2);
  // Times 100 and 140 give d = 10, so the window runs from 90 to 150 and TimeWidth is 60.
  const Real d = (hi - lo) / 4;
  view.TimeStart = lo - d;
  view.TimeEnd = hi + d;
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  // The window's rows are located and ScaleToWindow is set before Rescale, because the ranges are
  // to come from the visible rows.
  LocateWindow(view, table);
  view.ScaleToWindow = true;
  view.Selection.Valid = true;
  Rescale(view, table);
  return KeyEffect::Redraw;
}

}  // namespace zet::view
