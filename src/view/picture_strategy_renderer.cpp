#include "view/picture_strategy_renderer.h"

#include "view/all_in_one_renderer.h"
#include "view/channel_renderer.h"

namespace zet::view {
namespace {

using table::ObservationTable;

bool DrawStackedScreen(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                       const ObservationTable& table, const PictureInputs& inputs) {
  return DrawChannelPicture(painter, layout, view, table, inputs.Channel);
}

bool DrawAllInOneScreen(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                        const ObservationTable& table, const PictureInputs& inputs) {
  return DrawAllInOnePicture(painter, layout, view, table, inputs.Channel, inputs.AllInOne);
}

// By PictureKind, in the order of the layout strategies.
constexpr PictureDrawing Drawings[] = {
    {DrawStackedScreen, DrawStackedExport},
    {DrawAllInOneScreen, DrawAllInOneExport},
};

}  // namespace

const PictureDrawing& DrawingOf(PictureKind kind) {
  return Drawings[static_cast<int>(kind)];
}

}  // namespace zet::view
