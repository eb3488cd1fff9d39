#include "app/mouse_commands.h"

#include <QPainter>

#include "app/command_context.h"
#include "app/main_window.h"
#include "app/plot_picture.h"
#include "view/pictures_renderer.h"
#include "view/pointing.h"
#include "view/selection_renderer.h"
#include "view/status_texts.h"

namespace zet::app {

MouseCommands::MouseCommands(MainWindow& window) : window_(window), work_(window.Work()) {}

bool MouseCommands::Ready() const {
  const Workspace& work = work_;
  return work.DataLoaded && work.Table.RowCount >= 1;
}

void MouseCommands::Press(const QMouseEvent& event) {
  if (!Ready()) return;
  const QPoint at = event.position().toPoint();
  press_ = at;
  selecting_ = false;
  window_.RunCommand([this, at, &event] {
    Workspace& work = work_;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::AltModifier) {
      view::StartSelection(work.View, work.Buffers.Layout, at.x(), at.y());
      selecting_ = true;
      DrawSelection();
      return;
    }
    // The press is on the picture on screen: it maps through that picture's layout.
    const view::PictureLayout& layout = work.Buffers.Layout;
    if (mods & Qt::ControlModifier)
      view::DeleteRangeByClick(work.View, layout, work.Table, at.x(), at.y());
    else
      view::PickNearestPoint(work.View, layout, work.Table, at.x(), at.y());
    window_.Present(Changes(session::View));
  });
}

void MouseCommands::Move(const QMouseEvent& event) {
  if (!Ready()) return;
  const QPoint at = event.position().toPoint();
  const bool grows =
      selecting_ && (event.modifiers() & Qt::AltModifier) && (event.buttons() & Qt::LeftButton);
  window_.RunCommand([this, at, grows] {
    if (grows) {
      GrowSelection(at);
      return;
    }
    Workspace& work = work_;
    std::optional<view::PointerReadout> readout =
        view::ReadPointer(work.Buffers.Layout, work.Table, at.x(), at.y(), work.DecimalPoint);
    if (!readout) return;
    work.Keys.MouseValue = readout->Value;
    window_.PointerTimeLabel()->setText(QString::fromStdString(readout->TimeText));
    window_.PointerValueLabel()->setText(QString::fromStdString(readout->ValueText));
  });
}

void MouseCommands::Release(const QMouseEvent& event) {
  if (!Ready()) return;
  const bool finish = selecting_ && (event.modifiers() & Qt::AltModifier);
  const QPoint at = event.position().toPoint();
  window_.RunCommand([this, finish, at] {
    if (finish) GrowSelection(at);
  });
  selecting_ = false;
}

void MouseCommands::GrowSelection(QPoint pointer) {
  Workspace& work = work_;
  PaintSelection([&] {
    view::UpdateSelection(work.View, work.Buffers.Layout, press_.x(), press_.y(), pointer.x(),
                          pointer.y());
  });
  ShowSelectionReadout();
}

void MouseCommands::RedrawCursor() {
  Workspace& work = work_;
  if (!work.DataLoaded) return;
  view::RedrawCursor(work.Buffers, work.View, work.Table, work.Symbol);
  window_.Picture()->Show(work.Buffers.Picture);
  QString status = QString::fromStdString(view::StatusLineText(
      work.View, work.Table, window_.Phase().StatusEphemeris(), work.DecimalPoint));
  // The cursor redraw has always spelt the phase this way.
  status.replace(" phase:=", " fase:=");
  window_.StatusLineLabel()->setText(status);
}

void MouseCommands::DrawSelection() {
  PaintSelection({});
}

void MouseCommands::PaintSelection(const std::function<void()>& change) {
  Workspace& work = work_;
  if (work.Buffers.Picture.isNull()) {
    if (change) change();
    return;
  }
  // The widget lets go of its share first, so the picture is painted in place, not copied.
  window_.Picture()->Show(QImage());
  {
    QPainter painter(&work.Buffers.Picture);
    view::DrawSelectionRectangle(painter, work.View.Selection);
    if (change) {
      change();  // the drawing above erased the old rectangle
      view::DrawSelectionRectangle(painter, work.View.Selection);
    }
  }
  window_.Picture()->Show(work.Buffers.Picture);
}

void MouseCommands::ShowSelectionReadout() {
  const Workspace& work = work_;
  window_.StatusLineLabel()->setText(QString::fromStdString(
      view::SelectionReadout(work.View.Selection, work.Keys.SelectionIndex)));
}

}  // namespace zet::app
