#include "view/pictures_renderer.h"

namespace zet::view {

PicturesResult Pictures(PictureBuffers&, ViewState&, const table::ObservationTable&,
                        const PictureInputs&) {
  return {};
}

void RedrawCursor(PictureBuffers&, const ViewState&, const table::ObservationTable&,
                  const SymbolSettings&) {}

}  // namespace zet::view
