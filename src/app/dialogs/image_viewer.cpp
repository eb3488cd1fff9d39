#include "app/dialogs/image_viewer.h"

#include <QPainter>

namespace zet::app {

ImageViewer::ImageViewer(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  resize(InitialWidth, InitialHeight);
}

void ImageViewer::ShowImage(const QImage& image, const QString& fileName) {
  image_ = image;
  setToolTip(fileName);
  update();
  show();
  raise();
}

void ImageViewer::paintEvent(QPaintEvent*) {
  // Drawn over the window's background, so the transparent parts of a picture show it.
  QPainter painter(this);
  if (!image_.isNull()) painter.drawImage(rect(), image_);
}

}  // namespace zet::app
