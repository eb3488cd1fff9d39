#include "app/caption_label.h"

#include <QMouseEvent>
#include <algorithm>

namespace zet::app {

void CaptionLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
  dragging_ = true;
  event->accept();
}

void CaptionLabel::mouseMoveEvent(QMouseEvent* event) {
  QWidget* area = parentWidget();
  if (!dragging_ || !(event->buttons() & Qt::LeftButton) || !area)
    return QLabel::mouseMoveEvent(event);
  QPoint corner = area->mapFromGlobal(event->globalPosition().toPoint());
  // Kept on the picture, so a label dropped beyond its edge can still be grabbed again.
  corner.setX(std::clamp(corner.x(), 0, std::max(0, area->width() - 4)));
  corner.setY(std::clamp(corner.y(), 0, std::max(0, area->height() - 4)));
  dragged_(corner);
  event->accept();
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QLabel::mouseReleaseEvent(event);
}

}  // namespace zet::app
