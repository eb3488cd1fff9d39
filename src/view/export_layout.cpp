#include "view/export_layout.h"

#include <algorithm>
#include <cmath>

#include "view/scaling.h"

namespace zet::view {
namespace {

// pixels / extent with an extent of 0 taken as 1; 0 when the quotient is not finite.
Real ExportScale(Real pixels, Real extent) {
  const Real scale = pixels / (extent == 0 ? 1 : extent);
  return std::isfinite(scale) ? scale : 0;
}

int PanelHeight(const ViewState& view, int c, Real ppv) {
  const Real height = std::trunc((view.ValueMax[c] - view.ValueMin[c]) * ppv);
  return std::isfinite(height) ? static_cast<int>(std::clamp<Real>(height, 0, 1e8L)) : 0;
}

}  // namespace

PictureLayout LayOutExport(const ViewState& view, const table::ObservationTable& table,
                           const ExportSettings& settings) {
  PictureLayout layout;
  layout.Kind = PictureKind::Stacked;
  const int w = settings.ExportWidth;
  const int h = settings.ExportHeight;
  const int f = settings.ExportSymbolSize;
  const int m = f / 4;
  const int r = settings.ExportRadius;
  const int shown = std::clamp(table.ShownChannels, 0, MaxChannels);
  layout.Width = w;
  layout.Height = h;
  layout.Shown = shown;
  layout.PlotLeft = 3 * f;
  layout.PlotRight = w - m - 4;
  layout.LeftFrame = layout.PlotLeft - m;
  layout.RightFrame = layout.PlotRight + m;
  layout.TimeStart = view.TimeStart;
  layout.PixelsPerTime =
      ExportScale(layout.PlotRight - layout.PlotLeft, view.TimeEnd - view.TimeStart);

  const int below = (2 * f) / 3;
  const int limit = h - 40 - below;
  Real ppv = ExportScale(h - below + 2 - r * shown, view.RangeSum);
  for (;;) {
    layout.PanelTop[0] = r + m + 5;
    bool flat = true;
    for (int c = 1; c <= shown; ++c) {
      const int height = PanelHeight(view, c, ppv);
      flat = flat && height == 0;
      layout.PanelTop[c] = layout.PanelTop[c - 1] + height + r;
    }
    // Each round shrinks every panel, so at the latest all are flat within some ten thousand.
    if (layout.PanelTop[shown] <= limit || flat) break;
    ppv *= 0.999L;
  }
  for (int c = shown + 1; c <= MaxChannels; ++c) layout.PanelTop[c] = layout.PanelTop[shown];
  layout.PixelsPerValue = ppv;
  layout.PlotTop = layout.PanelTop[0];
  layout.PlotBottom = layout.PanelTop[shown];
  for (int c = 1; c <= MaxChannels; ++c) {
    layout.NonReversed[c] = AxisNonReversed(view, table, c);
    layout.AxisTop[c] = layout.PanelTop[c - 1] + r;
    layout.AxisMin[c] = view.ValueMin[c];
    layout.AxisMax[c] = view.ValueMax[c];
  }
  return layout;
}

}  // namespace zet::view
