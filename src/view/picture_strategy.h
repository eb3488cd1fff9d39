#pragma once
// One strategy per kind of picture: how its panel stack is laid out on the screen and in the
// export, and the few rules the drawing and the mouse take from the kind. StrategyOf is the one
// place a kind is looked up; the drawing half of each strategy is in picture_strategy_renderer.h.
#include "table/observation_table.h"
#include "view/picture_layout.h"
#include "view/view_state.h"

namespace zet::view {

// The export's margins, from the size dialog's numbers (export_layout.h).
struct ExportFrame {
  int R = 0;      // the dot radius
  int M = 0;      // F div 4
  int Below = 0;  // (2F) div 3
  int Limit = 0;  // Ylim: the stack ends at or above it where it can
};

struct PictureStrategy {
  // Lays out the panel stack for layout.Height (Panels, PanelTop, PanelOf) and each channel's
  // axis (AxisTop, AxisMin, AxisMax); the frame and the data area's sides are set already.
  void (*LayOutScreen)(PictureLayout& layout, const ViewState& view,
                       const table::ObservationTable& table);
  // The same for the export, whose PlotTop is set; also PlotBottom, PixelsPerValue and
  // PanelOverhang.
  void (*LayOutExport)(PictureLayout& layout, const ViewState& view,
                       const table::ObservationTable& table, const ExportFrame& frame);
  // Each panel names its channel at its top right.
  bool PanelWords;
  // The overlays sample the window without its two ends.
  bool InnerOverlayTimes;
  // The export's first tick index for (TimeStart - 5 / PixelsPerTime) / step.
  Real (*ExportFirstTick)(Real index);
};

const PictureStrategy& StrategyOf(PictureKind kind);

// The stacked picture: one panel per shown channel, each as high as its share of the ranges'
// sum. On the screen Rescale's rule: from row 4 each panel trunc(k * PanelRange) + 4 rows,
// k = (height - 30 - 4 (N - 1)) / the sum (1 for a zero sum); the export's rule is LayOutExport's.
void LayOutStackedScreen(PictureLayout& layout, const ViewState& view,
                         const table::ObservationTable& table);
void LayOutStackedExport(PictureLayout& layout, const ViewState& view,
                         const table::ObservationTable& table, const ExportFrame& frame);
// The all-in-one picture: one panel on the common range of every loaded channel. On the screen
// it ends where the stack would, and for one shown channel where the stack with k = (height -
// 34) / its range would.
void LayOutAllInOneScreen(PictureLayout& layout, const ViewState& view,
                          const table::ObservationTable& table);
void LayOutAllInOneExport(PictureLayout& layout, const ViewState& view,
                          const table::ObservationTable& table, const ExportFrame& frame);

}  // namespace zet::view
