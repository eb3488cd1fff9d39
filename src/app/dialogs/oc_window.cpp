#include "app/dialogs/oc_window.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/image_picture.h"

namespace zet::app {
OcWindow::OcWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  picture_ = new ImagePicture(this, image_, [this] { Draw(); });
  picture_->setMinimumSize(360, 260);
  layout->addWidget(picture_, 1);
  auto* buttons = new QHBoxLayout();
  layout->addLayout(buttons);
  auto* save = new QPushButton("Save Image As", this);
  auto* print = new QPushButton("Print", this);
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(print);
  connect(save, &QPushButton::clicked, this, [this] {
    if (handlers_.Save) handlers_.Save();
  });
  connect(print, &QPushButton::clicked, this, [this] {
    if (handlers_.Print) handlers_.Print();
  });
  resize(800, 600);
}

void OcWindow::Show(view::OcDiagram diagram, const QString& title, Handlers handlers) {
  diagram_ = std::move(diagram);
  handlers_ = std::move(handlers);
  setWindowTitle(QString(Caption) + "  " + title);
  Draw();
  show();
  raise();
}

QImage OcWindow::Rendered(QSize size) const {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  view::DrawOcDiagram(painter, view::MapOcDiagram(diagram_, size.width(), size.height()), diagram_,
                      size.width(), size.height());
  return image;
}

void OcWindow::Draw() {
  const QSize size = picture_->size();
  if (size.isEmpty()) return;
  mapping_ = view::MapOcDiagram(diagram_, size.width(), size.height());
  image_ = QImage(size, QImage::Format_RGB32);
  QPainter painter(&image_);
  painter.setFont(picture_->font());
  view::DrawOcDiagram(painter, mapping_, diagram_, size.width(), size.height());
  picture_->update();
}

}  // namespace zet::app
