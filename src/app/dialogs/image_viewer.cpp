#include "app/dialogs/image_viewer.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zet::app {

ImageViewer::ImageViewer(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Image");
  label_ = new QLabel(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(label_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll);
  resize(800, 600);
}

void ImageViewer::ShowImage(const QImage& image, const QString& fileName) {
  image_ = image;
  label_->setPixmap(QPixmap::fromImage(image));
  label_->adjustSize();
  setWindowTitle(fileName);
  show();
  raise();
}

}  // namespace zet::app
