#pragma once
// The plot picture: shows the off-screen picture stretched over its area, with a crosshair
// cursor. Its size is the size the renderers draw at, so its pixels are the picture's. Presses,
// moves (also without a button), releases and the wheel go to the handlers the window sets.
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <string>

namespace zet::app {

class PlotPicture : public QWidget {
 public:
  explicit PlotPicture(QWidget* parent);
  void Show(const QImage& image);  // the image is shared, not copied
  const QImage& Image() const { return image_; }
  void SetResized(std::function<void()> resized) { resized_ = std::move(resized); }
  using MouseHandler = std::function<void(const QMouseEvent&)>;
  void SetMouse(MouseHandler press, MouseHandler move, MouseHandler release);
  using WheelHandler = std::function<void(const QWheelEvent&)>;
  void SetWheel(WheelHandler wheel) { wheel_ = std::move(wheel); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  QImage image_;
  std::function<void()> resized_;
  MouseHandler press_, move_, release_;
  WheelHandler wheel_;
};

}  // namespace zet::app
