#pragma once
// The geometry of an exported picture: the screen's mapping with the export's margins, drawn
// from the size dialog's numbers. Laid out on its own, so the window's layout is never touched.
#include "table/observation_table.h"
#include "view/export_settings.h"
#include "view/picture_layout.h"
#include "view/view_state.h"

namespace zet::view {

// The export of a W x H picture (F symbol size, m = F div 4, R radius, N shown panels): data from
// x = 3F to W - m - 4, frame m outside, PlotTop = R + m + 5, Ylim = H - 40 - (2F) div 3.
// Stacked: each panel trunc(range * PixelsPerValue) + R below the last, PixelsPerValue starting
// at (H - (2F) div 3 + 2 - R N) / RangeSum and shrunk by 0.999 until the stack ends at or above
// Ylim (or every panel is flat); values map from PanelTop[c - 1] + R.
// All in one: one panel on the common range, PixelsPerValue starting at (H - (2F) div 3 + 2 - R)
// / range and shrunk by 0.99 until PlotBottom = PlotTop + R + trunc(range * PixelsPerValue) is
// at or above Ylim, then (PlotBottom - PlotTop - 2R) / range; values map from PlotTop + R. Its
// panel (where points and overlays clip) is everything inside the frame bands.
PictureLayout LayOutExport(const ViewState& view, const table::ObservationTable& table,
                           const ExportSettings& settings, PictureKind kind);

}  // namespace zet::view
