#pragma once
// A caption laid over the picture that the mouse can drag: while the left button is held after a
// press on it, its top-left corner follows the pointer over its parent.
#include <QLabel>

namespace zet::app {

class CaptionLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool dragging_ = false;
};

}  // namespace zet::app
