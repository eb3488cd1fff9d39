#pragma once
// The mouse on the picture: the pointer read-out, the click that picks the nearest point, the
// Ctrl+click range deletion and the Alt selection rectangle; the wheel's zoom, the middle button's
// pan and the Ctrl+drag rubber band that zooms like Alt+K. Also the cursor redraw and the
// rectangle drawing that the keys share with the mouse.
#include <QMouseEvent>
#include <QPoint>
#include <QWheelEvent>
#include <functional>

#include "app/workspace.h"

namespace zet::app {

class MainWindow;

class MouseCommands {
 public:
  explicit MouseCommands(MainWindow& window);

  void Press(const QMouseEvent& event);
  void Move(const QMouseEvent& event);
  void Release(const QMouseEvent& event);
  // Zooms the time axis about the pointer, with Ctrl the value axis.
  void Wheel(const QWheelEvent& event);

  // The clean copy with the cursor drawn again, and the status line of the cursor.
  void RedrawCursor();
  // The selection rectangle in not-xor mode on the picture shown: a second drawing erases it.
  void DrawSelection();
  // Draws the rectangle once (erasing it when it is shown); with `change`, runs it and draws the
  // changed rectangle, all in one painting.
  void PaintSelection(const std::function<void()>& change);
  // The selection's bounds and list entry in the status line.
  void ShowSelectionReadout();

 private:
  bool Ready() const;
  void GrowSelection(QPoint pointer);

  MainWindow& window_;
  Workspace& work_;
  QPoint press_;
  // An Alt or Shift press, or a right-button press, started the rectangle being dragged with
  // this button: window managers that move windows on Alt+drag still leave two ways.
  bool selecting_ = false;
  Qt::MouseButton selectButton_ = Qt::NoButton;
  bool panning_ = false;  // a middle press started a pan; press_ follows the pointer
  // A Ctrl+press: a click deletes the range on its release, a drag becomes a rubber band.
  bool ctrlPressed_ = false;
  bool rubberBand_ = false;
};

}  // namespace zet::app
