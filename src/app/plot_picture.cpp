#include "app/plot_picture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QResizeEvent>

#include "base/errors.h"
#include "base/text_file.h"

namespace zet::app {

PlotPicture::PlotPicture(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::CrossCursor);
  setFocusPolicy(Qt::NoFocus);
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

void PlotPicture::Show(const QImage& image) {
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
    painter.drawImage(rect(), image_);
  }
}

void PlotPicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (resized_) resized_();
}

void SavePicture(const QImage& image, const std::string& fileName, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // Encoding in memory fails only for the image itself; the file is not touched then.
  if (!writer.write(image)) throw base::IoError(fileName, writer.errorString().toStdString());
  base::ReplacingFile file(fileName);
  file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  file.Commit();
}

}  // namespace zet::app
