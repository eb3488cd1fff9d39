#pragma once
// The separate window that "Open Image" shows a picture in ("Form13"): the picture stretched
// over the whole window, whatever its size.
#include <QDialog>
#include <QImage>

namespace zet::app {

class ImageViewer : public QDialog {
 public:
  static constexpr const char* Caption = "Form13";
  static constexpr int InitialWidth = 793;
  static constexpr int InitialHeight = 435;

  explicit ImageViewer(QWidget* parent);
  void ShowImage(const QImage& image, const QString& fileName);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace zet::app
