#pragma once
// A widget that shows an image its window draws at the widget's size: drawn again on every
// resize, and a left click told by its column (the periodogram takes a peak there).
#include <QImage>
#include <QWidget>
#include <functional>

namespace zet::app {

class ImagePicture : public QWidget {
 public:
  ImagePicture(QWidget* parent, const QImage& image, std::function<void()> resized,
               std::function<void(int)> clicked = {});

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const QImage& image_;
  std::function<void()> resized_;
  std::function<void(int)> clicked_;
};

}  // namespace zet::app
