#include "view/selection_renderer.h"

#include <algorithm>

namespace zet::view {

void DrawSelectionRectangle(QPainter& painter, const MouseSelection& selection) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  const int left = std::min(selection.Left, selection.Right);
  const int right = std::max(selection.Left, selection.Right);
  const int top = std::min(selection.Top, selection.Bottom);
  const int bottom = std::max(selection.Top, selection.Bottom);
  // An aliased one-pixel outline of QRect(x, y, w, h) covers columns x..x+w and rows y..y+h.
  painter.drawRect(QRect(left, top, right - left, bottom - top));
  painter.restore();
}

}  // namespace zet::view
