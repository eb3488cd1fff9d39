#pragma once
// A caption laid over the picture that the mouse can drag: while the left button is held after a
// press on it, its top-left corner follows the pointer over its parent. Where it goes is told to
// `dragged`, which keeps the place and moves the label.
#include <QLabel>
#include <functional>

namespace zet::app {

class CaptionLabel : public QLabel {
 public:
  CaptionLabel(QWidget* parent, std::function<void(QPoint)> dragged)
      : QLabel(parent), dragged_(std::move(dragged)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void(QPoint)> dragged_;
  bool dragging_ = false;
};

}  // namespace zet::app
