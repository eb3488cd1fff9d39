#include "app/mouse_commands.h"

#include <QPainter>
#include <utility>

#include "app/main_window.h"
#include "app/plot_picture.h"
#include "view/key_moves.h"
#include "view/pictures_renderer.h"
#include "view/pointer_zoom.h"
#include "view/pointing.h"
#include "view/selection_renderer.h"
#include "view/status_texts.h"

namespace zet::app {
namespace {

// The Manhattan distance a Ctrl+press must move before it draws a rubber band instead of clicking.
constexpr int RubberBandStart = 4;

using base::Real;

}  // namespace

bool MouseCommands::Ready() const {
  const Workspace& work = window_.Work();
  return work.DataLoaded && work.Table.RowCount >= 1;
}

void MouseCommands::Press(const QMouseEvent& event) {
  if (!Ready()) return;
  const QPoint at = event.position().toPoint();
  press_ = at;
  selecting_ = false;
  rubberBand_ = false;
  ctrlPressed_ = false;
  panning_ = event.button() == Qt::MiddleButton;
  if (panning_) return;
  window_.RunCommand([this, at, &event] {
    Workspace& work = window_.Work();
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
      ctrlPressed_ = true;  // decided on the move or the release
      return;
    }
    if (mods & Qt::AltModifier) {
      view::StartSelection(work.View, work.Buffers.Layout, at.x(), at.y());
      selecting_ = true;
      DrawSelection();
      return;
    }
    // The press is on the picture on screen: it maps through that picture's layout.
    view::PickNearestPoint(work.View, work.Buffers.Layout, work.Table, at.x(), at.y());
    window_.Redraw();
  });
}

void MouseCommands::Move(const QMouseEvent& event) {
  if (!Ready()) return;
  const QPoint at = event.position().toPoint();
  if (selecting_ && (event.modifiers() & Qt::AltModifier) && (event.buttons() & Qt::LeftButton)) {
    GrowSelection(at);
    return;
  }
  Workspace& work = window_.Work();
  if (panning_ && (event.buttons() & Qt::MiddleButton)) {
    const QPoint from = press_;
    press_ = at;
    window_.RunCommand([&] {
      if (view::PanByPixels(work.View, work.Table, work.Buffers.Layout, from.y(), at.x() - from.x(),
                            at.y() - from.y()))
        window_.Redraw();
    });
    return;
  }
  // A few pixels of hand shake still count as a click.
  if (ctrlPressed_ && (event.buttons() & Qt::LeftButton) &&
      (rubberBand_ || (at - press_).manhattanLength() > RubberBandStart)) {
    if (!rubberBand_) {
      rubberBand_ = true;
      view::StartSelection(work.View, work.Buffers.Layout, press_.x(), press_.y());
      DrawSelection();
    }
    GrowSelection(at);
    return;
  }
  std::optional<view::PointerReadout> readout =
      view::ReadPointer(work.Buffers.Layout, work.Table, at.x(), at.y(), work.DecimalPoint);
  if (!readout) return;
  work.Keys.MouseValue = readout->Value;
  window_.PointerTimeLabel()->setText(QString::fromStdString(readout->TimeText));
  window_.PointerValueLabel()->setText(QString::fromStdString(readout->ValueText));
}

void MouseCommands::Release(const QMouseEvent& event) {
  if (!Ready()) return;
  const QPoint at = event.position().toPoint();
  const bool finish = selecting_ && (event.modifiers() & Qt::AltModifier);
  if (finish) GrowSelection(at);
  selecting_ = false;
  panning_ = false;
  if (!ctrlPressed_ || event.button() != Qt::LeftButton) return;
  ctrlPressed_ = false;
  const bool band = std::exchange(rubberBand_, false);
  window_.RunCommand([&] {
    Workspace& work = window_.Work();
    if (band) {
      GrowSelection(at);
      view::ZoomToSelectionRectangle(work.View, work.Table);
    } else {
      // The press is on the picture on screen: it maps through that picture's layout.
      view::DeleteRangeByClick(work.View, work.Buffers.Layout, work.Table, press_.x(), press_.y());
    }
    window_.Redraw();
  });
}

void MouseCommands::Wheel(const QWheelEvent& event) {
  if (!Ready()) return;
  // A notch is 120; touch pads send fractions of it.
  const Real notches = event.angleDelta().y() / 120.0L;
  if (notches == 0) return;
  const QPoint at = event.position().toPoint();
  window_.RunCommand([&] {
    Workspace& work = window_.Work();
    const view::PictureLayout& layout = work.Buffers.Layout;
    const bool changed =
        (event.modifiers() & Qt::ControlModifier)
            ? view::ZoomValuesAtPixel(work.View, work.Table, layout, at.y(), notches)
            : view::ZoomTimeAtPixel(work.View, work.Table, layout, at.x(), notches);
    if (changed) window_.Redraw();
  });
}

void MouseCommands::GrowSelection(QPoint pointer) {
  Workspace& work = window_.Work();
  PaintSelection([&] {
    view::UpdateSelection(work.View, work.Buffers.Layout, press_.x(), press_.y(), pointer.x(),
                          pointer.y());
  });
  ShowSelectionReadout();
}

void MouseCommands::RedrawCursor() {
  Workspace& work = window_.Work();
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
  Workspace& work = window_.Work();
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
  const Workspace& work = window_.Work();
  window_.StatusLineLabel()->setText(QString::fromStdString(
      view::SelectionReadout(work.View.Selection, work.Keys.SelectionIndex)));
}

}  // namespace zet::app
