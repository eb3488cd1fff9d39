#pragma once
// The separate window that "Open Image" shows a picture in.
#include <QDialog>
#include <QImage>
#include <QLabel>

namespace zet::app {

class ImageViewer : public QDialog {
 public:
  explicit ImageViewer(QWidget* parent);
  void ShowImage(const QImage& image, const QString& fileName);
  const QImage& Image() const { return image_; }

 private:
  QLabel* label_;
  QImage image_;
};

}  // namespace zet::app
