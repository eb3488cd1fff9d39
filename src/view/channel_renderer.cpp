#include "view/channel_renderer.h"

namespace zet::view {

bool DrawChannelPicture(QPainter&, QSize, ViewState&, const table::ObservationTable&,
                        const ChannelPictureInputs&) {
  return false;
}

void DrawCursor(QPainter&, const ViewState&, const table::ObservationTable&,
                const SymbolSettings&) {}

}  // namespace zet::view
