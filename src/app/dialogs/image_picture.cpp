#include "app/dialogs/image_picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace zet::app {

ImagePicture::ImagePicture(QWidget* parent, const QImage& image, std::function<void()> resized,
                           std::function<void(int)> clicked)
    : QWidget(parent), image_(image), resized_(std::move(resized)), clicked_(std::move(clicked)) {
  if (clicked_) setCursor(Qt::CrossCursor);
}

void ImagePicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void ImagePicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  resized_();
}

void ImagePicture::mousePressEvent(QMouseEvent* event) {
  if (clicked_ && event->button() == Qt::LeftButton) clicked_(event->position().toPoint().x());
}

}  // namespace zet::app
