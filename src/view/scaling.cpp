#include "view/scaling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/thread_pool.h"
#include "view/picture_layout.h"

namespace zet::view {
namespace {

constexpr Real EmptyMin = 1e32L;
constexpr Real EmptyMax = -1e32L;
// A window search that has not found a row after this many half-width moves (a zero or tiny
// width cannot move the window) falls back to the whole data.
constexpr int MaxWindowMoves = 4096;

int ShownCount(const table::ObservationTable& table) {
  return std::clamp(table.ShownChannels, 0, MaxChannels);
}

// First row with Time >= t among 1..RowCount, or RowCount when there is none.
int FirstRowFrom(const table::ObservationTable& table, Real t) {
  const Real* begin = table.Time.data() + 1;
  const Real* end = table.Time.data() + table.RowCount;  // the last row is never passed
  return 1 + static_cast<int>(std::lower_bound(begin, end, t) - begin);
}

// Last row in first..RowCount with Time <= t, or first - 1.
int LastRowUpTo(const table::ObservationTable& table, int first, Real t) {
  const Real* begin = table.Time.data() + first;
  const Real* end = table.Time.data() + table.RowCount + 1;
  return first - 1 + static_cast<int>(std::upper_bound(begin, end, t) - begin);
}

// Below this many cells a rescale is faster on one thread.
constexpr long ParallelCells = 200000;

}  // namespace

void Rescale(ViewState& view, const table::ObservationTable& table) {
  if (table.RowCount < 1) return;
  const int shown = ShownCount(table);
  int firstRow = 1;
  int lastRow = table.RowCount;
  if (view.ScaleToWindow) {
    firstRow = std::max(view.FirstRow, 1);
    lastRow = std::min(view.LastRow, table.RowCount);
  }
  const bool withErrors = table.ErrorPairsOn;
  // Each channel's range is independent; on a big table the channels share the cores.
  // Values beyond the drawable magnitude stay out of the range (and out of the picture); each
  // channel counts them for the window's note.
  auto rangeOf = [&](int index) {
    const int c = index + 1;
    Real low = EmptyMin;
    Real high = EmptyMax;
    int undrawn = 0;
    const auto& values = table.Channels[c].Value;
    const auto& flags = table.Channels[c].PointFlag;
    const int last = std::min<int>(lastRow, static_cast<int>(flags.size()) - 1);
    const std::vector<double>* errors = nullptr;
    if (withErrors && static_cast<std::size_t>(c) < table.ErrorValues.size())
      errors = &table.ErrorValues[c];
    if (errors == nullptr) {
      for (int r = firstRow; r <= last; ++r) {
        if (!flags[r]) continue;
        const Real v = values[r];
        if (!Drawable(v)) {
          ++undrawn;
          continue;
        }
        low = std::min(low, v);
        high = std::max(high, v);
      }
    } else {
      const int errorLast = static_cast<int>(errors->size()) - 1;
      for (int r = firstRow; r <= last; ++r) {
        if (!flags[r]) continue;
        const Real e = r <= errorLast ? std::fabs(static_cast<Real>((*errors)[r])) : 0;
        if (!Drawable(values[r] - e) || !Drawable(values[r] + e)) {
          ++undrawn;
          continue;
        }
        low = std::min(low, values[r] - e);
        high = std::max(high, values[r] + e);
      }
    }
    view.ValueMin[c] = low;
    view.ValueMax[c] = high;
    view.UndrawnValues[c] = undrawn;
  };
  const long cells = static_cast<long>(lastRow - firstRow + 1) * shown;
  base::ParallelFor(shown, cells > ParallelCells ? view.Threads.Threads : 1, rangeOf);
  if (view.ScaleToWindow && view.Selection.Valid && shown >= 1) {
    const Real a = view.Selection.LowerEdgeValue;
    const Real b = view.Selection.UpperEdgeValue;
    const Real d = (a - b) / 10;
    view.ValueMax[1] = std::max(view.ValueMax[1], a + d);
    view.ValueMin[1] = std::min(view.ValueMin[1], b - d);
    // A selection read from an extreme scale must not widen the range past what can be drawn.
    for (Real* edge : {&view.ValueMin[1], &view.ValueMax[1]})
      if (!Drawable(*edge))
        *edge =
            std::isnan(*edge) ? 0 : std::clamp(*edge, -MaxDrawableMagnitude, MaxDrawableMagnitude);
  }
  std::fill(view.UndrawnValues.begin() + shown + 1, view.UndrawnValues.end(), 0);
  view.RangeSum = 0;
  for (int c = 1; c <= shown; ++c) {
    if (view.ValueMax[c] < view.ValueMin[c]) view.ValueMin[c] = view.ValueMax[c] = 0;
    view.PanelRange[c] = view.ValueMax[c] - view.ValueMin[c];
    view.RangeSum += view.PanelRange[c];
  }
  std::fill(view.PanelRange.begin() + shown + 1, view.PanelRange.end(), Real(0));
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  if (view.AllInOne && shown >= 1) {
    for (int c = 2; c <= shown; ++c) {
      view.ValueMax[1] = std::max(view.ValueMax[1], view.ValueMax[c]);
      view.ValueMin[1] = std::min(view.ValueMin[1], view.ValueMin[c]);
    }
    view.RangeSum = view.ValueMax[1] - view.ValueMin[1];
  }
  view.ScaleToWindow = false;
}

void LocateWindow(ViewState& view, const table::ObservationTable& table) {
  const int rows = table.RowCount;
  if (rows < 1) return;
  const Real firstTime = table.Time[1];
  const Real lastTime = table.Time[rows];
  int first = 1;
  int last = 0;
  for (int moves = 0;; ++moves) {
    first = FirstRowFrom(table, view.TimeStart);
    last = LastRowUpTo(table, first, view.TimeEnd);
    if (last >= 1 && table.Time[last] < view.TimeStart) last = 0;
    if (last >= first) break;
    if (moves > MaxWindowMoves) {  // times that do not order (NaN): show every row
      first = 1;
      last = rows;
      break;
    }
    const Real half = view.TimeWidth / 2;
    if (moves >= MaxWindowMoves || !(half > 0)) {
      view.TimeStart = firstTime;
      view.TimeEnd = lastTime;
      view.TimeWidth = lastTime - firstTime;
      continue;  // the whole data holds every row
    }
    view.TimeStart += view.LastShiftForward ? half : -half;
    if (view.TimeStart > lastTime) {
      view.TimeStart = firstTime;
      view.TimeEnd = firstTime + view.TimeWidth;
    }
    if (view.TimeEnd < firstTime) {
      view.TimeStart = lastTime - view.TimeWidth;
      view.TimeEnd = lastTime;
    }
  }
  view.FirstRow = first;
  view.LastRow = last;
  view.CursorRow = std::clamp(view.CursorRow, first, last);
  view.RowsText = std::to_string(last - first + 1) + " points " + std::to_string(first) + " to " +
                  std::to_string(last);
}

bool AxisNonReversed(const ViewState& view, const table::ObservationTable& table, int channel) {
  const bool inverted = channel >= 0 && channel <= MaxChannels && table.InvertY[channel];
  return view.NonReverseYAxis != inverted;
}

}  // namespace zet::view
