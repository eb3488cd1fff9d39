#pragma once
// The drawing half of each kind's strategy (picture_strategy.h): the screen picture and the
// export of that kind, looked up by the kind their layout was made for.
#include <QPainter>

#include "table/observation_table.h"
#include "view/export_renderer.h"
#include "view/picture_layout.h"
#include "view/pictures_renderer.h"
#include "view/view_state.h"

namespace zet::view {

struct PictureDrawing {
  // Everything except the cursor, into a screen picture laid out by LayOut of the kind.
  bool (*Screen)(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                 const table::ObservationTable& table, const PictureInputs& inputs);
  // The export, into a picture laid out by LayOutExport of the kind.
  bool (*Export)(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                 const table::ObservationTable& table, const ExportInputs& inputs);
};

const PictureDrawing& DrawingOf(PictureKind kind);

}  // namespace zet::view
