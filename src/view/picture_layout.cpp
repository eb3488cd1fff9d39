#include "view/picture_layout.h"

#include <algorithm>

#include "view/scaling.h"

namespace zet::view {
namespace {

int ClampChannel(int channel) {
  return std::clamp(channel, 1, MaxChannels);
}

// The all-in-one picture's common range: the extremes of every loaded channel's range.
void AllInOneRange(const ViewState& view, const table::ObservationTable& table, Real& low,
                   Real& high) {
  const int channels =
      std::clamp(std::max(table.ChannelCount, table.ShownChannels), 1, MaxChannels);
  low = view.ValueMin[1];
  high = view.ValueMax[1];
  for (int c = 2; c <= channels; ++c) {
    low = std::min(low, view.ValueMin[c]);
    high = std::max(high, view.ValueMax[c]);
  }
}

}  // namespace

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
  layout.PlotRight = width - 11;
  layout.PlotTop = layout.PanelTop[0];
  layout.PlotBottom = layout.PanelTop[shown];
  layout.LeftFrame = layout.PlotLeft - 7;
  layout.RightFrame = layout.PlotRight + 7;

  const Real timeWidth = view.TimeWidth == 0 ? 1 : view.TimeWidth;
  layout.PixelsPerTime = (layout.PlotRight - layout.PlotLeft) / timeWidth;
  const Real rangeSum = view.RangeSum == 0 ? 1e-30L : view.RangeSum;
  const int panels = kind == PictureKind::AllInOne ? 1 : shown;
  layout.PixelsPerValue = (layout.PlotBottom - layout.PlotTop - 14 - 4 * panels) / rangeSum;

  layout.TimeStart = view.TimeStart;
  Real low = 0, high = 0;
  if (kind == PictureKind::AllInOne) AllInOneRange(view, table, low, high);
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
  return layout.PlotLeft + (t - layout.TimeStart) * layout.PixelsPerTime;
}

int XOfTime(const PictureLayout& layout, Real t) {
  return RoundHalfEven(ExactXOfTime(layout, t));
}

Real ExactYOfValue(const PictureLayout& layout, int channel, Real v) {
  const int c = ClampChannel(channel);
  const Real top = layout.AxisTop[c];
  if (layout.NonReversed[c]) return top + (layout.AxisMax[c] - v) * layout.PixelsPerValue;
  return top + (v - layout.AxisMin[c]) * layout.PixelsPerValue;
}

int YOfValue(const PictureLayout& layout, int channel, Real v) {
  return RoundHalfEven(ExactYOfValue(layout, channel, v));
}

Real TimeAtPixel(const PictureLayout& layout, int x) {
  if (layout.PixelsPerTime == 0) return layout.TimeStart;
  return layout.TimeStart + (x - layout.PlotLeft) / layout.PixelsPerTime;
}

Real ValueAtPixel(const PictureLayout& layout, int channel, int y) {
  const int c = ClampChannel(channel);
  if (layout.PixelsPerValue == 0) return layout.AxisMin[c];
  const Real offset = (y - layout.AxisTop[c]) / layout.PixelsPerValue;
  return layout.NonReversed[c] ? layout.AxisMax[c] - offset : layout.AxisMin[c] + offset;
}

int ChannelAtPixel(const PictureLayout& layout, int y) {
  if (layout.Kind == PictureKind::AllInOne) return 1;
  int channel = 1;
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
  area.Bottom = layout.PanelTop[one ? layout.Shown : c] - 3;
  return area;
}

}  // namespace zet::view
