#include "view/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "view/picture_strategy.h"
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

namespace {

// Rescale's rule for a stack in a picture `height` pixels high: from row 4 each shown channel's
// panel takes trunc(k * PanelRange) + 4 rows, k = (height - 30 - gaps) / the ranges' sum (1 for a
// zero sum or a k that overflows).
void StackTops(PictureLayout& layout, const ViewState& view, int gaps) {
  const int shown = layout.Shown;
  Real sum = 0;
  for (int c = 1; c <= shown; ++c) sum += view.PanelRange[c];
  const Real usable = layout.Height - 30;
  Real k = sum == 0 ? 1 : (usable - gaps) / sum;
  if (!std::isfinite(k)) k = 1;
  layout.PanelTop[0] = 4;
  for (int c = 1; c <= shown; ++c)
    layout.PanelTop[c] =
        layout.PanelTop[c - 1] + static_cast<int>(std::trunc(k * view.PanelRange[c])) + 4;
}

}  // namespace

void LayOutStackedScreen(PictureLayout& layout, const ViewState& view,
                         const table::ObservationTable&) {
  const int shown = layout.Shown;
  StackTops(layout, view, 4 * (shown - 1));
  std::fill(layout.PanelTop.begin() + shown + 1, layout.PanelTop.end(), layout.PanelTop[shown]);
  layout.Panels = shown;
  for (int c = 1; c <= MaxChannels; ++c) {
    layout.PanelOf[c] = c <= shown ? c : 0;
    layout.AxisTop[c] = layout.PanelTop[c - 1];
    layout.AxisMin[c] = view.ValueMin[c];
    layout.AxisMax[c] = view.ValueMax[c];
  }
}

void LayOutAllInOneScreen(PictureLayout& layout, const ViewState& view,
                          const table::ObservationTable& table) {
  // The one panel ends where the stack of the shown channels would; that of a single channel
  // leaves 4 more rows below it.
  StackTops(layout, view, 4 * std::max(1, layout.Shown - 1));
  const int bottom = layout.PanelTop[layout.Shown];
  std::fill(layout.PanelTop.begin() + 1, layout.PanelTop.end(), bottom);
  layout.Panels = 1;
  Real low = 0, high = 0;
  AllInOneRange(view, table, low, high);
  for (int c = 1; c <= MaxChannels; ++c) {
    layout.PanelOf[c] = 1;
    layout.AxisTop[c] = layout.PanelTop[0];
    layout.AxisMin[c] = low;
    layout.AxisMax[c] = high;
  }
}

PictureLayout LayOut(const ViewState& view, const table::ObservationTable& table, int width,
                     int height, PictureKind kind) {
  PictureLayout layout;
  layout.Kind = kind;
  layout.Width = width;
  layout.Height = height;
  layout.Shown = std::clamp(table.ShownChannels, 0, MaxChannels);
  layout.PlotLeft = 50;
  layout.PlotRight = width - 11;
  layout.LeftFrame = layout.PlotLeft - 7;
  layout.RightFrame = layout.PlotRight + 7;
  StrategyOf(kind).LayOutScreen(layout, view, table);
  layout.PlotTop = layout.PanelTop[0];
  layout.PlotBottom = layout.PanelTop[layout.Panels];

  layout.PixelsPerTime = FiniteScale(layout.PlotRight - layout.PlotLeft, view.TimeWidth, 1);
  layout.PixelsPerValue = FiniteScale(layout.PlotBottom - layout.PlotTop - 14 - 4 * layout.Panels,
                                      view.RangeSum, 1e-30L);
  layout.TimeStart = view.TimeStart;
  for (int c = 1; c <= MaxChannels; ++c) layout.NonReversed[c] = AxisNonReversed(view, table, c);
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
  int channel = 1;
  for (int p = 1; p <= layout.Panels; ++p)
    if (layout.PanelTop[p - 1] <= y) channel = p;
  return channel;
}

PixelArea PanelArea(const PictureLayout& layout, int channel) {
  PixelArea area;
  const int panel = layout.PanelOf[std::clamp(channel, 1, MaxChannels)];
  if (panel < 1) return area;  // a channel without a panel draws nowhere
  area.Left = layout.LeftFrame + 1;
  area.Right = layout.RightFrame - 1;
  area.Top = layout.PanelTop[panel - 1] - 1;
  area.Bottom = layout.PanelTop[panel] - 3 + layout.PanelOverhang;
  return area;
}

PixelArea PanelWordArea(const PictureLayout& layout, int channel, int width, int height) {
  const PixelArea panel = PanelArea(layout, channel);
  PixelArea area;
  if (!StrategyOf(layout.Kind).PanelWords || panel.Right < panel.Left) return area;
  const int c = std::clamp(channel, 1, MaxChannels);
  // Below the panel's top row and left of the longest range mark (7 pixels) with a gap of 2.
  const int top = layout.PanelTop[c - 1] + 1;
  const int right = layout.RightFrame - 9;
  const int bottom = layout.PanelTop[c] - 4;
  if (height < 1 || width < 1 || top + height - 1 > bottom || right - width + 1 < layout.PlotLeft)
    return area;
  area.Left = right - width + 1;
  area.Top = top;
  area.Right = right;
  area.Bottom = top + height - 1;
  return area;
}

}  // namespace zet::view
