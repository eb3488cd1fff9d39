/*
 * Fixes the geometry of a picture once, so that drawing and pointing agree on it. LayOut copies
 * the panel tops, window and axis ranges from the view and derives one time scale and one value
 * scale. The X and Y functions map data to pixels with these, and TimeAtPixel and ValueAtPixel
 * invert them. The area functions give the rectangles that curves and words may use. A layout is a
 * snapshot, so it must be made again after the view changes.
 */
#include "view/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "view/scaling.h"

namespace zet::view {
namespace {

int ClampChannel(int channel) {
  return std::clamp(channel, 1, MaxChannels);
}

// pixels / extent, with `zeroExtent` standing in for an extent of 0 or one so small that the
// quotient is not finite; 0 for an extent that is not finite itself.
Real FiniteScale(Real pixels, Real extent, Real zeroExtent) {
  if (!std::isfinite(extent)) return 0;
  const Real scale = extent == 0 ? pixels / zeroExtent : pixels / extent;
  return std::isfinite(scale) ? scale : pixels / zeroExtent;
}

// NaN becomes 0 and an infinity becomes the largest finite value, so pointer positions always turn
// into finite numbers.
Real FiniteValue(Real v) {
  constexpr Real largest = std::numeric_limits<Real>::max();
  if (std::isnan(v)) return 0;
  return std::clamp(v, -largest, largest);
}

}  // namespace

void AllInOneRange(const ViewState& view, const table::ObservationTable& table, Real& low,
                   Real& high) {
  // The larger of the two counts is used, so channels beyond the shown ones can widen the common
  // range too.
  const int channels =
      std::clamp(std::max(table.ChannelCount, table.ShownChannels), 1, MaxChannels);
  low = view.ValueMin[1];
  high = view.ValueMax[1];
  for (int c = 2; c <= channels; ++c) {
    low = std::min(low, view.ValueMin[c]);
    high = std::max(high, view.ValueMax[c]);
  }
}

PictureKind ScreenPictureKind(const ViewState& view) {
  return view.AllInOne ? PictureKind::AllInOne : PictureKind::Stacked;
}

PictureLayout LayOut(const ViewState& view, const table::ObservationTable& table, int width,
                     int height, PictureKind kind) {
  PictureLayout layout;
  layout.Kind = kind;
  layout.Width = width;
  layout.Height = height;
  const int shown = std::clamp(table.ShownChannels, 0, MaxChannels);
  layout.Shown = shown;
  layout.PanelTop = view.PanelTop;
  layout.PlotLeft = 50;
  // A width of 800 puts the plot at 50..789 and the frame at 43 and 796.
  layout.PlotRight = width - 11;
  layout.PlotTop = layout.PanelTop[0];
  layout.PlotBottom = layout.PanelTop[shown];
  layout.LeftFrame = layout.PlotLeft - 7;
  layout.RightFrame = layout.PlotRight + 7;

  layout.PixelsPerTime = FiniteScale(layout.PlotRight - layout.PlotLeft, view.TimeWidth, 1);
  const int panels = kind == PictureKind::AllInOne ? 1 : shown;
  // One scale serves all channels, so a unit of value is equally tall in every panel. With 400
  // pixels from top to bottom and 3 stacked panels, 400 - 14 - 12 = 374 pixels are shared by
  // RangeSum.
  layout.PixelsPerValue =
      FiniteScale(layout.PlotBottom - layout.PlotTop - 14 - 4 * panels, view.RangeSum, 1e-30L);

  layout.TimeStart = view.TimeStart;
  Real low = 0, high = 0;
  if (kind == PictureKind::AllInOne) AllInOneRange(view, table, low, high);
  // Entries are filled up to MaxChannels, not just the shown ones, because the Y functions clamp a
  // channel only to that limit.
  for (int c = 1; c <= MaxChannels; ++c) {
    layout.NonReversed[c] = AxisNonReversed(view, table, c);
    if (kind == PictureKind::AllInOne) {
      layout.AxisTop[c] = layout.PanelTop[0];
      layout.AxisMin[c] = low;
      layout.AxisMax[c] = high;
    } else {
      layout.AxisTop[c] = layout.PanelTop[c - 1];
      layout.AxisMin[c] = view.ValueMin[c];
      layout.AxisMax[c] = view.ValueMax[c];
    }
  }
  return layout;
}

Real ExactXOfTime(const PictureLayout& layout, Real t) {
  return ClampedPixel(layout.PlotLeft + (t - layout.TimeStart) * layout.PixelsPerTime);
}

int XOfTime(const PictureLayout& layout, Real t) {
  return RoundHalfEven(ExactXOfTime(layout, t));
}

// AxisMax lies at the panel top on a non-reversed axis, AxisMin on a reversed one. With a top of
// 20, a range of 10 to 12 and 50 pixels per unit, 10.5 lands at 95 or at 45.
Real ExactYOfValue(const PictureLayout& layout, int channel, Real v) {
  const int c = ClampChannel(channel);
  const Real top = layout.AxisTop[c];
  if (layout.NonReversed[c])
    return ClampedPixel(top + (layout.AxisMax[c] - v) * layout.PixelsPerValue);
  return ClampedPixel(top + (v - layout.AxisMin[c]) * layout.PixelsPerValue);
}

int YOfValue(const PictureLayout& layout, int channel, Real v) {
  return RoundHalfEven(ExactYOfValue(layout, channel, v));
}

Real TimeAtPixel(const PictureLayout& layout, int x) {
  // A scale of 0 cannot be inverted, so every pixel reads as the window's start.
  if (layout.PixelsPerTime == 0) return layout.TimeStart;
  return FiniteValue(layout.TimeStart + (x - layout.PlotLeft) / layout.PixelsPerTime);
}

Real ValueAtPixel(const PictureLayout& layout, int channel, int y) {
  const int c = ClampChannel(channel);
  if (layout.PixelsPerValue == 0) return layout.AxisMin[c];
  const Real offset = (y - layout.AxisTop[c]) / layout.PixelsPerValue;
  return FiniteValue(layout.NonReversed[c] ? layout.AxisMax[c] - offset
                                           : layout.AxisMin[c] + offset);
}

int ChannelAtPixel(const PictureLayout& layout, int y) {
  if (layout.Kind == PictureKind::AllInOne) return 1;
  int channel = 1;
  // The last panel starting at or above y wins; a y above the first panel gives 1, and one below
  // the last gives the last shown channel.
  for (int c = 1; c <= layout.Shown; ++c)
    if (layout.PanelTop[c - 1] <= y) channel = c;
  return channel;
}

PixelArea PanelArea(const PictureLayout& layout, int channel) {
  PixelArea area;
  const bool one = layout.Kind == PictureKind::AllInOne;
  const int c = std::clamp(channel, 1, MaxChannels);
  if (!one && c > layout.Shown) return area;  // a channel without a panel draws nowhere
  area.Left = layout.LeftFrame + 1;
  area.Right = layout.RightFrame - 1;
  area.Top = layout.PanelTop[one ? 0 : c - 1] - 1;
  area.Bottom = layout.PanelTop[one ? layout.Shown : c] - 3 + (one ? 0 : layout.PanelOverhang);
  return area;
}

PixelArea PanelWordArea(const PictureLayout& layout, int channel, int width, int height) {
  const PixelArea panel = PanelArea(layout, channel);
  PixelArea area;
  // An area left at its defaults means no room; callers recognise it by Right being less than
  // Left, as here.
  if (layout.Kind == PictureKind::AllInOne || panel.Right < panel.Left) return area;
  const int c = std::clamp(channel, 1, MaxChannels);
  // Below the panel's top row and left of the longest range mark (7 pixels) with a gap of 2.
  const int top = layout.PanelTop[c - 1] + 1;
  const int right = layout.RightFrame - 9;
  const int bottom = layout.PanelTop[c] - 4;
  // Both edges are inclusive, hence the 1s: a word 30 wide ending at 787 starts at 758. A word
  // that does not fit is dropped whole, not cut.
  if (height < 1 || width < 1 || top + height - 1 > bottom || right - width + 1 < layout.PlotLeft)
    return area;
  area.Left = right - width + 1;
  area.Top = top;
  area.Right = right;
  area.Bottom = top + height - 1;
  return area;
}

}  // namespace zet::view
