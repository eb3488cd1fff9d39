#include "app/plot_picture.h"

#include <QPainter>
#include <QResizeEvent>

namespace zet::app {

PlotPicture::PlotPicture(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::CrossCursor);
  setFocusPolicy(Qt::NoFocus);
  // Qt no longer clears the background, so paintEvent must cover the whole widget in every branch.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(1, 1);
  setMouseTracking(true);  // the pointer read-out follows the pointer without a button
}

void PlotPicture::SetMouse(MouseHandler press, MouseHandler move, MouseHandler release) {
  press_ = std::move(press);
  move_ = std::move(move);
  release_ = std::move(release);
}

void PlotPicture::mousePressEvent(QMouseEvent* event) {
  if (press_) press_(*event);
}

void PlotPicture::mouseMoveEvent(QMouseEvent* event) {
  if (move_) move_(*event);
}

void PlotPicture::mouseReleaseEvent(QMouseEvent* event) {
  if (release_) release_(*event);
}

void PlotPicture::wheelEvent(QWheelEvent* event) {
  if (!wheel_) return QWidget::wheelEvent(event);
  wheel_(*event);
  event->accept();
}

void PlotPicture::Show(const QImage& image) {
  // This shares the pixels instead of copying them; painting on the caller's image while the share
  // is held makes Qt copy it.
  image_ = image;
  update();
}

void PlotPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (image_.isNull()) {
    painter.fillRect(rect(), Qt::white);
  } else if (image_.size() == size()) {
    painter.drawImage(0, 0, image_);
  } else {
    painter.fillRect(rect(), Qt::white);
    // While the sizes differ, the old image is stretched to fit.
    painter.drawImage(rect(), image_);
  }
}

void PlotPicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (resized_) resized_();
}

}  // namespace zet::app
