#include "view/export_layout.h"

#include <algorithm>
#include <cmath>

#include "view/picture_strategy.h"
#include "view/scaling.h"

namespace zet::view {
namespace {

// pixels / extent with an extent of 0 taken as 1; 0 when the quotient is not finite.
Real ExportScale(Real pixels, Real extent) {
  const Real scale = pixels / (extent == 0 ? 1 : extent);
  return std::isfinite(scale) ? scale : 0;
}

// Clamping comes before the cast because converting a value beyond int's range is undefined; a
// negative height becomes 0.
int PanelHeight(Real low, Real high, Real ppv) {
  const Real height = std::trunc((high - low) * ppv);
  return std::isfinite(height) ? static_cast<int>(std::clamp<Real>(height, 0, 1e8L)) : 0;
}

}  // namespace

void LayOutStackedExport(PictureLayout& layout, const ViewState& view,
                         const table::ObservationTable&, const ExportFrame& frame) {
  const int shown = layout.Shown;
  const int r = frame.R;
  Real ppv = ExportScale(layout.Height - frame.Below + 2 - r * shown, view.RangeSum);
  for (;;) {
    layout.PanelTop[0] = layout.PlotTop;
    bool flat = true;
    for (int c = 1; c <= shown; ++c) {
      const int height = PanelHeight(view.ValueMin[c], view.ValueMax[c], ppv);
      flat = flat && height == 0;
      layout.PanelTop[c] = layout.PanelTop[c - 1] + height + r;
    }
    // Each round shrinks every panel, so at the latest all are flat within some ten thousand.
    if (layout.PanelTop[shown] <= frame.Limit || flat) break;
    ppv *= 0.999L;
  }
  for (int c = shown + 1; c <= MaxChannels; ++c) layout.PanelTop[c] = layout.PanelTop[shown];
  layout.Panels = shown;
  layout.PixelsPerValue = ppv;
  layout.PlotBottom = layout.PanelTop[shown];
  layout.PanelOverhang = r + 4;
  for (int c = 1; c <= MaxChannels; ++c) {
    layout.PanelOf[c] = c <= shown ? c : 0;
    layout.AxisTop[c] = layout.PanelTop[c - 1] + r;
    layout.AxisMin[c] = view.ValueMin[c];
    layout.AxisMax[c] = view.ValueMax[c];
  }
}

void LayOutAllInOneExport(PictureLayout& layout, const ViewState& view,
                          const table::ObservationTable& table, const ExportFrame& frame) {
  const int r = frame.R;
  Real low = 0, high = 0;
  AllInOneRange(view, table, low, high);
  Real ppv = ExportScale(layout.Height - frame.Below + 2 - r, high - low);
  int height = PanelHeight(low, high, ppv);
  while (layout.PlotTop + r + height > frame.Limit && height > 0) {
    ppv *= 0.99L;
    height = PanelHeight(low, high, ppv);
  }
  layout.PlotBottom = layout.PlotTop + r + height;
  layout.PixelsPerValue =
      ExportScale(std::max(0, layout.PlotBottom - layout.PlotTop - 2 * r), high - low);
  // The bands lie R + m outside the data area, their inner lines one pixel from it.
  layout.PanelTop.fill(layout.PlotBottom + r + frame.M - 1);
  layout.PanelTop[0] = layout.PlotTop - r - frame.M + 1;
  layout.Panels = 1;
  for (int c = 1; c <= MaxChannels; ++c) {
    layout.PanelOf[c] = 1;
    layout.AxisTop[c] = layout.PlotTop + r;
    layout.AxisMin[c] = low;
    layout.AxisMax[c] = high;
  }
}

PictureLayout LayOutExport(const ViewState& view, const table::ObservationTable& table,
                           const ExportSettings& settings, PictureKind kind) {
  PictureLayout layout;
  layout.Kind = kind;
  const int w = settings.ExportWidth;
  const int f = settings.ExportSymbolSize;
  const int m = f / 4;
  const int r = settings.ExportRadius;
  layout.Width = w;
  layout.Height = settings.ExportHeight;
  layout.Shown = std::clamp(table.ShownChannels, 0, MaxChannels);
  layout.PlotLeft = 3 * f;
  layout.PlotRight = w - m - 4;
  layout.LeftFrame = layout.PlotLeft - m;
  layout.RightFrame = layout.PlotRight + m;
  layout.TimeStart = view.TimeStart;
  layout.PixelsPerTime =
      ExportScale(layout.PlotRight - layout.PlotLeft, view.TimeEnd - view.TimeStart);
  layout.PlotTop = r + m + 5;

  ExportFrame frame;
  frame.R = r;
  frame.M = m;
  frame.Below = (2 * f) / 3;
  frame.Limit = layout.Height - 40 - frame.Below;
  StrategyOf(kind).LayOutExport(layout, view, table, frame);
  for (int c = 1; c <= MaxChannels; ++c) layout.NonReversed[c] = AxisNonReversed(view, table, c);
  return layout;
}

}  // namespace zet::view
