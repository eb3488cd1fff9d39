#pragma once
// The plot picture: shows the off-screen picture stretched over its area, with a crosshair
// cursor. Its size is the size the renderers draw at.
#include <QImage>
#include <QWidget>
#include <functional>

namespace zet::app {

class PlotPicture : public QWidget {
 public:
  explicit PlotPicture(QWidget* parent);
  void Show(const QImage& image);  // the image is shared, not copied
  const QImage& Image() const { return image_; }
  void SetResized(std::function<void()> resized) { resized_ = std::move(resized); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
  std::function<void()> resized_;
};

}  // namespace zet::app
