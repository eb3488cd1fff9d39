#pragma once
// The geometry of an exported picture: the screen's mapping with the export's margins, drawn
// from the size dialog's numbers. Laid out on its own, so the window's layout is never touched.
#include "table/observation_table.h"
#include "view/export_settings.h"
#include "view/picture_layout.h"
#include "view/view_state.h"

namespace zet::view {

// The stacked export of a W x H picture (F symbol size, m = F div 4, R radius, N shown panels):
// data from x = 3F to W - m - 4, frame m outside; PanelTop[0] = R + m + 5 and each panel
// trunc(range * PixelsPerValue) + R below the last, PixelsPerValue starting at
// (H - (2F) div 3 + 2 - R N) / RangeSum and shrunk by 0.999 until the stack ends at or above
// H - 40 - (2F) div 3 (or every panel is flat). Values map from PanelTop[c - 1] + R.
PictureLayout LayOutExport(const ViewState& view, const table::ObservationTable& table,
                           const ExportSettings& settings);

}  // namespace zet::view
