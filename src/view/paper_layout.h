#pragma once
// The geometry of a figure for print: room for tick values and titles around the data, each
// panel in a frame of its own that touches the next, the shared vertical scale of the stack (with
// a floor, so a flat channel's panel still holds its values), and the data kept a symbol's radius
// inside each frame. Plain: the renderer measures its texts and hands in the margins.
#include "table/observation_table.h"
#include "view/picture_layout.h"
#include "view/view_state.h"

namespace zet::view {

struct PaperMargins {
  int Left = 0;      // from the picture's edge to the left frame line: titles and tick values
  int Right = 0;     // to the right frame line: half a time label
  int Top = 0;       // to the first panel's top frame line
  int Bottom = 0;    // below the last panel's bottom frame line: time labels and title
  int Pad = 0;       // between a frame and the nearest data position
  int MinPanel = 0;  // the least height of a panel's value span
};

// Panel p's frame lies on rows PanelTop[p-1] - 2 and PanelTop[p] - 2 (shared with the next),
// columns LeftFrame and RightFrame; the data spans PlotLeft..PlotRight with the view's time window
// exactly and, per channel, AxisMin..AxisMax from AxisTop. PanelOverhang is 0: nothing of a
// channel is drawn outside its frame.
PictureLayout LayOutPaper(const ViewState& view, const table::ObservationTable& table, int width,
                          int height, PictureKind kind, const PaperMargins& margins);

}  // namespace zet::view
