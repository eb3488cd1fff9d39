#include "view/paper_layout.h"

#include <algorithm>
#include <cmath>

#include "view/scaling.h"

namespace zet::view {
namespace {

int Rows(Real range, Real ppv) {
  const Real rows = std::trunc(range * ppv);
  return std::isfinite(rows) ? static_cast<int>(std::clamp<Real>(rows, 0, 1e8L)) : 0;
}

// The span of values within a panel `rows` high, centred when the floor made the panel higher.
void MapPanel(PictureLayout& layout, int c, int top, int rows, Real low, Real high, int pad) {
  const int used = Rows(high - low, layout.PixelsPerValue);
  layout.AxisTop[c] = top + pad + std::max(0, rows - used) / 2;
  layout.AxisMin[c] = low;
  layout.AxisMax[c] = high;
}

}  // namespace

PictureLayout LayOutPaper(const ViewState& view, const table::ObservationTable& table, int width,
                          int height, PictureKind kind, const PaperMargins& margins) {
  PictureLayout layout;
  layout.Kind = kind;
  layout.Width = width;
  layout.Height = height;
  layout.Shown = std::clamp(table.ShownChannels, 0, MaxChannels);
  layout.LeftFrame = margins.Left;
  layout.RightFrame = std::max(layout.LeftFrame + 2 * margins.Pad + 2, width - 1 - margins.Right);
  layout.PlotLeft = layout.LeftFrame + margins.Pad;
  layout.PlotRight = layout.RightFrame - margins.Pad;
  layout.TimeStart = view.TimeStart;
  const Real timeWidth = view.TimeEnd - view.TimeStart;
  const Real ppt = (layout.PlotRight - layout.PlotLeft) / (timeWidth > 0 ? timeWidth : 1);
  layout.PixelsPerTime = std::isfinite(ppt) ? ppt : 0;
  layout.PanelOverhang = 0;

  const int pad = margins.Pad;
  const int first = margins.Top + 2;
  const int last = std::max(first + 1, height - margins.Bottom);
  const int extra = 2 * pad + 4;  // rows of a panel beside its value span
  const bool stacked = kind == PictureKind::Stacked;
  const int panels = stacked ? std::max(1, layout.Shown) : 1;
  const int spanRows = std::max(panels, last - first - panels * extra);
  layout.PanelTop[0] = first;
  if (stacked) {
    const int floor = std::min(margins.MinPanel, spanRows / panels);
    Real ppv = view.RangeSum > 0 ? spanRows / view.RangeSum : 0;
    if (!std::isfinite(ppv)) ppv = 0;
    for (int round = 0;; ++round) {
      int used = 0;
      for (int c = 1; c <= layout.Shown; ++c)
        used += std::max(floor, Rows(view.ValueMax[c] - view.ValueMin[c], ppv));
      if (used <= spanRows || round > 2000) break;
      ppv *= 0.995L;
    }
    layout.PixelsPerValue = ppv;
    for (int c = 1; c <= layout.Shown; ++c) {
      const int rows = std::max(floor, Rows(view.ValueMax[c] - view.ValueMin[c], ppv));
      layout.PanelTop[c] = layout.PanelTop[c - 1] + rows + extra;
      MapPanel(layout, c, layout.PanelTop[c - 1], rows, view.ValueMin[c], view.ValueMax[c], pad);
    }
    layout.Panels = layout.Shown;
    for (int c = 1; c <= MaxChannels; ++c) layout.PanelOf[c] = c <= layout.Shown ? c : 0;
  } else {
    Real low = 0, high = 0;
    AllInOneRange(view, table, low, high);
    const Real ppv = high > low ? spanRows / (high - low) : 0;
    layout.PixelsPerValue = std::isfinite(ppv) ? ppv : 0;
    layout.PanelTop[1] = first + spanRows + extra;
    for (int c = 1; c <= MaxChannels; ++c) {
      layout.PanelOf[c] = 1;
      MapPanel(layout, c, first, spanRows, low, high, pad);
    }
    layout.Panels = 1;
  }
  for (int p = layout.Panels + 1; p <= MaxChannels; ++p)
    layout.PanelTop[p] = layout.PanelTop[layout.Panels];
  layout.PlotTop = layout.PanelTop[0];
  layout.PlotBottom = layout.PanelTop[layout.Panels] - 4;
  for (int c = 1; c <= MaxChannels; ++c) layout.NonReversed[c] = AxisNonReversed(view, table, c);
  return layout;
}

}  // namespace zet::view
