#include "view/pointer_zoom.h"

#include <algorithm>
#include <cmath>

#include "view/scaling.h"

namespace zet::view {
namespace {

bool Ready(const table::ObservationTable& table, const PictureLayout& layout) {
  return table.RowCount >= 1 && layout.PixelsPerTime > 0 && layout.PixelsPerValue > 0;
}

bool Usable(Real low, Real high) {
  return Drawable(low) && Drawable(high) && high > low;
}

// The middle of a panel's rows.
int MiddleRow(const PictureLayout& layout, int panel) {
  return (layout.PanelTop[panel - 1] + layout.PanelTop[panel] - 4) / 2;
}

}  // namespace

bool ZoomTimeAtPixel(ViewState& view, const table::ObservationTable& table,
                     const PictureLayout& layout, int x, Real notches) {
  if (!Ready(table, layout)) return false;
  const Real factor = std::pow(WheelZoomFactor, notches);
  const Real anchor = TimeAtPixel(layout, x);
  const Real start = anchor - (anchor - view.TimeStart) * factor;
  const Real end = anchor + (view.TimeEnd - anchor) * factor;
  if (!std::isfinite(factor) || !Usable(start, end)) return false;
  view.TimeStart = start;
  view.TimeEnd = end;
  view.TimeWidth = end - start;
  LocateWindow(view, table);
  return true;
}

bool ZoomValuesAtPixel(ViewState& view, const table::ObservationTable& table,
                       const PictureLayout& layout, int y, Real notches) {
  if (!Ready(table, layout)) return false;
  const Real factor = std::pow(WheelZoomFactor, notches);
  const Real sum = view.RangeSum * factor;
  if (!std::isfinite(factor) || !(sum > 0) || !Drawable(sum)) return false;
  const int panel = layout.PanelOf[ChannelAtPixel(layout, y)];
  const int channels =
      std::clamp(std::max(table.ChannelCount, table.ShownChannels), 0, MaxChannels);
  std::array<Real, MaxChannels + 1> low = view.ValueMin, high = view.ValueMax;
  for (int c = 1; c <= channels; ++c) {
    const int own = layout.PanelOf[c];
    const int row = own == panel || own < 1 ? y : MiddleRow(layout, own);
    const Real anchor = ValueAtPixel(layout, c, row);
    low[c] = anchor - (anchor - view.ValueMin[c]) * factor;
    high[c] = anchor + (view.ValueMax[c] - anchor) * factor;
    if (!Usable(low[c], high[c])) return false;
  }
  view.ValueMin = low;
  view.ValueMax = high;
  view.RangeSum = sum;
  return true;
}

bool PanByPixels(ViewState& view, const table::ObservationTable& table, const PictureLayout& layout,
                 int y, int dx, int dy) {
  if (!Ready(table, layout)) return false;
  const Real dt = dx / layout.PixelsPerTime;
  const Real start = view.TimeStart - dt, end = view.TimeEnd - dt;
  if (!Usable(start, end)) return false;
  const int panel = layout.PanelOf[ChannelAtPixel(layout, y)];
  const int channels =
      std::clamp(std::max(table.ChannelCount, table.ShownChannels), 0, MaxChannels);
  std::array<Real, MaxChannels + 1> low = view.ValueMin, high = view.ValueMax;
  for (int c = 1; c <= channels; ++c) {
    if (layout.PanelOf[c] != panel) continue;
    // On a reversed axis values grow downwards: the content follows the pointer down when the
    // values at the top become smaller.
    const Real dv = dy / layout.PixelsPerValue * (layout.NonReversed[c] ? 1 : -1);
    low[c] += dv;
    high[c] += dv;
    if (!Usable(low[c], high[c])) return false;
  }
  view.TimeStart = start;
  view.TimeEnd = end;
  view.TimeWidth = end - start;
  view.ValueMin = low;
  view.ValueMax = high;
  LocateWindow(view, table);
  return true;
}

}  // namespace zet::view
