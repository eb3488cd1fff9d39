#include "app/mouse_commands.h"

#include <QPainter>
#include <utility>

#include "app/command_context.h"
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

MouseCommands::MouseCommands(MainWindow& window) : window_(window), work_(window.Work()) {}

bool MouseCommands::Ready() const {
  return work_.DataLoaded && work_.Table.RowCount >= 1;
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
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::ShiftModifier))) {
      ctrlPressed_ = true;  // decided on the move or the release
      return;
    }
    if ((mods & (Qt::AltModifier | Qt::ShiftModifier)) || event.button() == Qt::RightButton) {
      selectButton_ = event.button();
      view::StartSelection(work_.View, work_.Buffers.Layout, at.x(), at.y());
      selecting_ = true;
      DrawSelection();
      return;
    }
    // The press is on the picture on screen: it maps through that picture's layout.
    view::PickNearestPoint(work_.View, work_.Buffers.Layout, work_.Table, at.x(), at.y());
    window_.Present(Changes(session::View));
  });
}

void MouseCommands::Move(const QMouseEvent& event) {
  if (!Ready()) return;
  const QPoint at = event.position().toPoint();
  const bool grows = selecting_ && (event.buttons() & selectButton_);
  const bool pans = panning_ && (event.buttons() & Qt::MiddleButton);
  // A few pixels of hand shake still count as a click.
  const bool bands = !grows && !pans && ctrlPressed_ && (event.buttons() & Qt::LeftButton) &&
                     (rubberBand_ || (at - press_).manhattanLength() > RubberBandStart);
  const QPoint from = press_;
  if (pans) press_ = at;
  window_.RunCommand([this, at, from, grows, pans, bands] {
    if (grows) {
      GrowSelection(at);
      return;
    }
    if (pans) {
      if (view::PanByPixels(work_.View, work_.Table, work_.Buffers.Layout, from.y(),
                            at.x() - from.x(), at.y() - from.y()))
        window_.Present(Changes(session::View));
      return;
    }
    if (bands) {
      if (!rubberBand_) {
        rubberBand_ = true;
        view::StartSelection(work_.View, work_.Buffers.Layout, from.x(), from.y());
        DrawSelection();
      }
      GrowSelection(at);
      return;
    }
    std::optional<view::PointerReadout> readout =
        view::ReadPointer(work_.Buffers.Layout, work_.Table, at.x(), at.y(), work_.DecimalPoint);
    if (!readout) return;
    work_.Keys.MouseValue = readout->Value;
    window_.PointerTimeLabel()->setText(QString::fromStdString(readout->TimeText));
    window_.PointerValueLabel()->setText(QString::fromStdString(readout->ValueText));
  });
}

void MouseCommands::Release(const QMouseEvent& event) {
  if (!Ready()) return;
  const bool finish = selecting_ && event.button() == selectButton_;
  const QPoint at = event.position().toPoint();
  window_.RunCommand([this, finish, at] {
    if (finish) GrowSelection(at);
  });
  selecting_ = false;
  panning_ = false;
  if (!ctrlPressed_ || event.button() != Qt::LeftButton) return;
  ctrlPressed_ = false;
  const bool band = std::exchange(rubberBand_, false);
  window_.RunCommand([this, band, at] {
    if (band) {
      GrowSelection(at);
      view::ZoomToSelectionRectangle(work_.View, work_.Table);
    } else {
      // The press is on the picture on screen: it maps through that picture's layout. Deleted
      // rows come back with one Ctrl+Z, deleted points one at a time from the log.
      session::Outcome outcome;
      session::BeginEdit(work_.Journal, work_.Table);
      const view::RangeDeletion done = view::DeleteRangeByClick(
          work_.View, work_.Buffers.Layout, work_.Table, press_.x(), press_.y());
      bool dropped = false;
      if (done.RowsDeleted == 0)
        session::ForgetLastStep(work_.Journal);
      else
        dropped =
            session::FinishEdit(work_.Journal, work_.Table) == session::EditEnd::KeptOldestDropped;
      for (int p = 0; p < done.PointsDeleted; ++p)
        dropped = session::RecordDeletion(work_.Journal) || dropped;
      if (dropped) outcome.Notes.push_back(session::JournalDroppedText);
      window_.Present(outcome);
    }
    window_.Present(Changes(session::View));
  });
}

void MouseCommands::Wheel(const QWheelEvent& event) {
  if (!Ready()) return;
  // A notch is 120; touch pads send fractions of it.
  const Real notches = event.angleDelta().y() / 120.0L;
  if (notches == 0) return;
  const QPoint at = event.position().toPoint();
  const bool values = event.modifiers() & Qt::ControlModifier;
  window_.RunCommand([this, at, notches, values] {
    const view::PictureLayout& layout = work_.Buffers.Layout;
    const bool changed =
        values ? view::ZoomValuesAtPixel(work_.View, work_.Table, layout, at.y(), notches)
               : view::ZoomTimeAtPixel(work_.View, work_.Table, layout, at.x(), notches);
    if (changed) window_.Present(Changes(session::View));
  });
}

void MouseCommands::GrowSelection(QPoint pointer) {
  PaintSelection([&] {
    view::UpdateSelection(work_.View, work_.Buffers.Layout, press_.x(), press_.y(), pointer.x(),
                          pointer.y());
  });
  ShowSelectionReadout();
}

void MouseCommands::RedrawCursor() {
  if (!work_.DataLoaded) return;
  view::RedrawCursor(work_.Buffers, work_.View, work_.Table, work_.Symbol);
  window_.Picture()->Show(work_.Buffers.Picture);
  QString status = QString::fromStdString(view::StatusLineText(
      work_.View, work_.Table, window_.Phase().StatusEphemeris(), work_.DecimalPoint));
  // The cursor redraw has always spelt the phase this way.
  status.replace(" phase:=", " fase:=");
  window_.StatusLineLabel()->setText(status);
}

void MouseCommands::DrawSelection() {
  PaintSelection({});
}

void MouseCommands::PaintSelection(const std::function<void()>& change) {
  if (work_.Buffers.Picture.isNull()) {
    if (change) change();
    return;
  }
  // The widget lets go of its share first, so the picture is painted in place, not copied.
  window_.Picture()->Show(QImage());
  {
    QPainter painter(&work_.Buffers.Picture);
    view::DrawSelectionRectangle(painter, work_.View.Selection);
    if (change) {
      change();  // the drawing above erased the old rectangle
      view::DrawSelectionRectangle(painter, work_.View.Selection);
    }
  }
  window_.Picture()->Show(work_.Buffers.Picture);
}

void MouseCommands::ShowSelectionReadout() {
  window_.StatusLineLabel()->setText(QString::fromStdString(
      view::SelectionReadout(work_.View.Selection, work_.Keys.SelectionIndex)));
}

}  // namespace zet::app
