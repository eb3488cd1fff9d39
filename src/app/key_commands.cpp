#include "app/key_commands.h"

#include "app/dialogs/channel_list_window.h"
#include "app/dialogs/line_catalogue_dialog.h"
#include "app/main_window.h"
#include "table/key_edits.h"
#include "table/key_files.h"
#include "view/pointing.h"
#include "view/view_commands.h"

namespace zet::app {
namespace {

using view::KeyId;

KeyId Offset(KeyId first, int by) {
  return static_cast<KeyId>(static_cast<int>(first) + by);
}

// The keys that are the same on the keypad with Num Lock off and on the main block.
KeyId NavigationKey(int key) {
  switch (key) {
    case Qt::Key_Left:
      return KeyId::Left;
    case Qt::Key_Right:
      return KeyId::Right;
    case Qt::Key_Up:
      return KeyId::Up;
    case Qt::Key_Down:
      return KeyId::Down;
    case Qt::Key_Home:
      return KeyId::Home;
    case Qt::Key_End:
      return KeyId::End;
    case Qt::Key_Insert:
      return KeyId::Insert;
    case Qt::Key_Delete:
      return KeyId::Delete;
    default:
      return KeyId::Other;
  }
}

}  // namespace

KeyId KeyCommands::KeyIdOf(const QKeyEvent& event) {
  const int key = event.key();
  if (event.modifiers() & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return Offset(KeyId::Numpad0, key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk:
        return KeyId::NumpadMultiply;
      case Qt::Key_Plus:
        return KeyId::NumpadAdd;
      case Qt::Key_Minus:
        return KeyId::NumpadSubtract;
      case Qt::Key_Slash:
        return KeyId::NumpadDivide;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return KeyId::NumpadDecimal;
      default:
        return NavigationKey(key);
    }
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return Offset(KeyId::Digit0, key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return Offset(KeyId::A, key - Qt::Key_A);
  switch (key) {
    // With Shift the toolkit names the character; the virtual key is still the digit's.
    case Qt::Key_ParenRight:
      return KeyId::Digit0;
    case Qt::Key_Exclam:
      return KeyId::Digit1;
    case Qt::Key_At:
      return KeyId::Digit2;
    case Qt::Key_NumberSign:
      return KeyId::Digit3;
    case Qt::Key_Dollar:
      return KeyId::Digit4;
    case Qt::Key_Percent:
      return KeyId::Digit5;
    case Qt::Key_AsciiCircum:
      return KeyId::Digit6;
    case Qt::Key_Ampersand:
      return KeyId::Digit7;
    case Qt::Key_Asterisk:
      return KeyId::Digit8;
    case Qt::Key_ParenLeft:
      return KeyId::Digit9;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return KeyId::LeftBracket;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return KeyId::RightBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return KeyId::Backslash;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return KeyId::Comma;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return KeyId::Period;
    case Qt::Key_Space:
      return KeyId::Space;
    case Qt::Key_Escape:
      return KeyId::Escape;
    default:
      return NavigationKey(key);
  }
}

int KeyCommands::VirtualKeyCodeOf(const QKeyEvent& event) {
  const KeyId id = KeyIdOf(event);
  if (id != KeyId::Other) return view::VirtualKeyCode(id);
  const int key = event.key();
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Clear:
      return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_Print:
      return 44;
    case Qt::Key_Meta:
      return 91;
    case Qt::Key_Menu:
      return 93;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_ScrollLock:
      return 145;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return 187;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 189;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 192;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 222;
    default:
      return static_cast<int>(event.nativeVirtualKey());
  }
}

bool KeyCommands::TakesAltKey(const QKeyEvent& event) const {
  if (!(event.modifiers() & Qt::AltModifier) || !window_.Work().DataLoaded) return false;
  switch (KeyIdOf(event)) {
    case KeyId::O:
    case KeyId::S:
    case KeyId::K:
    case KeyId::L:
    case KeyId::Comma:
    case KeyId::Period:
      return true;
    default:
      return false;
  }
}

bool KeyCommands::Handle(const QKeyEvent& event) {
  Workspace& work = window_.Work();
  const KeyId key = KeyIdOf(event);
  bool handled = false;
  // No key acts before a document has been opened.
  if (work.Document.Opened) {
    if (key == KeyId::Escape) {
      window_.RunCommand([this] { ExitPrompt(); });
      handled = true;
    } else if (work.DataLoaded && work.Table.RowCount >= 1) {
      window_.RunCommand([&] { handled = Dispatch(key, event.modifiers()); });
    }
  }
  if (window_.Ended()) return true;
  // Every key leaves its code in the title, until the next drawing.
  window_.setWindowTitle(
      QString::fromStdString(view::KeyPressTitle(work.View, work.Table, VirtualKeyCodeOf(event))));
  // Alt combinations type no character.
  if (!(event.modifiers() & Qt::AltModifier) && !event.text().isEmpty())
    window_.RunCommand([&] { CharacterTyped(event.text()); });
  return handled;
}

void KeyCommands::CharacterTyped(const QString& text) {
  Workspace& work = window_.Work();
  if (!work.Document.Opened) return;
  if (text == " " && work.DataLoaded) {
    window_.SyncPictureSize();
    view::SetShownChannels(work.View, work.Table, 2);
    window_.SyncChannelSpinner();
  }
  window_.Redraw();
}

void KeyCommands::Apply(view::KeyEffect effect) {
  switch (effect) {
    case view::KeyEffect::None:
      break;
    case view::KeyEffect::RedrawCursor:
      window_.Mouse().RedrawCursor();
      break;
    case view::KeyEffect::Redraw:
      window_.Redraw();
      break;
  }
}

bool KeyCommands::Dispatch(KeyId key, Qt::KeyboardModifiers modifiers) {
  Workspace& work = window_.Work();
  view::ViewState& view = work.View;
  table::ObservationTable& table = work.Table;
  const bool alt = modifiers & Qt::AltModifier;
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool selection = view.Selection.Valid;
  // The functions that rescale take the picture's size from the view.
  window_.SyncPictureSize();

  switch (key) {
    case KeyId::Left:
    case KeyId::Right:
    case KeyId::Up:
    case KeyId::Down:
      if (alt && selection) {
        EditSelection(key, shift);
      } else if (key == KeyId::Left) {
        Apply(view::StepLeft(view, table));
      } else if (key == KeyId::Right) {
        Apply(view::StepRight(view, table));
      } else if (ctrl) {
        Apply(key == KeyId::Up ? view::PreviousChannel(view, table)
                               : view::NextChannel(view, table));
      } else {
        Apply(key == KeyId::Up ? view::CursorToHighestVisible(view, table)
                               : view::CursorToLowestVisible(view, table));
      }
      return true;
    case KeyId::Home:
      Apply(view::CursorToFirstRow(view, table));
      return true;
    case KeyId::End:
      Apply(view::CursorToLastRow(view, table));
      return true;
    case KeyId::Insert:
      ParabolicExtremum();
      return true;
    case KeyId::Delete:
      Apply(ctrl ? view::DeleteCursorRow(view, table) : view::DeleteCursorPoint(view, table));
      return true;
    case KeyId::Digit0:
      WritePointList(true);
      return true;
    case KeyId::Digit9:
      WritePointList(false);
      return true;
    case KeyId::Digit7:
      view::ScaleToWindowNow(view, table);
      window_.Redraw();
      return true;
    case KeyId::Digit8:
      if (view::ZoomToSelection(view, table)) window_.Redraw();
      return true;
    case KeyId::A:
      table::ToggleMark(table, view.CursorChannel);
      window_.Redraw();
      return true;
    case KeyId::D:
      Apply(view::DeleteCursorChannel(view, table));
      window_.SyncChannelSpinner();
      return true;
    case KeyId::E:
      window_.ViewMenu().CenterOnCursor();
      return true;
    case KeyId::I:
      Apply(view::SwitchKindOfValues(view, table));
      window_.SetChecked(ActionId::NonReverseYAxis, view.NonReverseYAxis);
      return true;
    case KeyId::K:
      if (alt && selection) {
        Apply(view::ZoomToSelectionRectangle(view, table));
        return true;
      }
      window_.Approximation().WriteReport();
      return true;
    case KeyId::L:
      if (alt) {
        ShowChannelList();
        return true;
      }
      return false;  // the line-interval fits are not built yet
    case KeyId::M:
      Apply(view::ConvertKindOfValues(view, table));
      window_.SetChecked(ActionId::NonReverseYAxis, view.NonReverseYAxis);
      return true;
    case KeyId::N:
      view::EqualScales(view, table);
      window_.Redraw();
      return true;
    case KeyId::O:
      if (!alt) return false;
      LoadSelectionList();
      return true;
    case KeyId::P:
      if (ctrl || alt) return false;  // Ctrl+P and Ctrl+Alt+P belong to the menus
      window_.Approximation().ToggleFit();
      return true;
    case KeyId::R:
      view::ShowAll(view, table);
      window_.Redraw();
      return true;
    case KeyId::S:
      if (!alt || !selection) return false;
      MeasureSelection();
      return true;
    case KeyId::T:
      table::CopySavedTimeToChannel2(table);
      return true;
    case KeyId::U:
      Apply(view::SetCursorValue(view, table, work.Keys.MouseValue));
      return true;
    case KeyId::V:
      Apply(view::InterpolateCursorPoint(view, table));
      return true;
    case KeyId::Z:
      if (!ctrl) return false;  // the phase corrections are not built yet
      Apply(view::UndoLastDeletion(view, table));
      return true;
    case KeyId::LeftBracket:
      window_.ViewMenu().LeftEdgeOnCursor();
      return true;
    case KeyId::RightBracket:
      window_.ViewMenu().RightEdgeOnCursor();
      return true;
    case KeyId::Comma:
    case KeyId::Period:
      if (!alt || work.Keys.SelectionList.empty()) return false;
      StepSelectionList(key == KeyId::Period);
      return true;
    case KeyId::NumpadAdd:
      view::Zoom(view, table);
      window_.Redraw();
      return true;
    case KeyId::NumpadSubtract:
      view::Unzoom(view, table);
      window_.Redraw();
      return true;
    case KeyId::NumpadDivide:
      if (ctrl)
        window_.ViewMenu().InverseYForCurrentChannel();
      else
        window_.ViewMenu().NonReverseYAxis();
      return true;
    case KeyId::Numpad0:
      if (!ctrl) return false;
      Apply(view::ZeroLowestValues(view, table));
      return true;
    case KeyId::Numpad7:
    case KeyId::Numpad9:
      Apply(view::CursorToLocalExtremum(view, table, view::LocalExtremumKind::Top,
                                        key == KeyId::Numpad7));
      return true;
    case KeyId::Numpad1:
    case KeyId::Numpad3:
      Apply(view::CursorToLocalExtremum(view, table, view::LocalExtremumKind::Bottom,
                                        key == KeyId::Numpad1));
      return true;
    case KeyId::Numpad4:
    case KeyId::Numpad6:
      Apply(view::CursorToLocalExtremum(view, table, view::LocalExtremumKind::Either,
                                        key == KeyId::Numpad4));
      return true;
    case KeyId::Numpad8:
    case KeyId::Numpad2:
      if (!alt) return false;
      Apply(view::NudgeCursorValue(view, table, key == KeyId::Numpad8, ctrl));
      return true;
    // F, G, Q, W, X, "\" and numpad * belong to commands not built yet: the title only.
    default:
      return false;
  }
}

void KeyCommands::WritePointList(bool endsLine) {
  Workspace& work = window_.Work();
  const int row = work.View.CursorRow;
  if (row < 1 || row > work.Table.RowCount) return;
  table::AppendPointList(work.Document.PointListPath, row, work.Table.Time[row], endsLine);
}

void KeyCommands::ParabolicExtremum() {
  Workspace& work = window_.Work();
  std::optional<table::ParabolicVertex> vertex =
      table::FindParabolicExtremum(work.Table, work.View.CursorRow, work.View.CursorChannel);
  if (!vertex) return;
  window_.Ask().Inform("ZET", QString::fromStdString(table::ParabolicExtremumMessage(*vertex)));
  table::AppendExtremum("", *vertex);
}

void KeyCommands::EditSelection(KeyId key, bool shift) {
  Workspace& work = window_.Work();
  MouseCommands& mouse = window_.Mouse();
  mouse.PaintSelection([&] {
    if (key == KeyId::Left || key == KeyId::Right)
      view::MoveSelectionTime(work.View, shift, key == KeyId::Right);
    else
      view::MoveSelectionValue(work.View, work.Table, shift, key == KeyId::Up);
  });
  mouse.ShowSelectionReadout();
}

void KeyCommands::ShowSelectionZoom() {
  Workspace& work = window_.Work();
  window_.Redraw();
  view::SelectionPixelsFromBounds(work.View, work.Table);
  window_.Mouse().DrawSelection();
  window_.Mouse().ShowSelectionReadout();
}

void KeyCommands::LoadSelectionList() {
  Workspace& work = window_.Work();
  FileQuestion question;
  question.Title = "Open";
  const QStringList chosen = window_.Ask().ChooseFilesToOpen(question, false);
  std::vector<table::SelectionEntry> entries = work.Keys.SelectionList;
  std::string message;
  if (!chosen.isEmpty()) {
    table::SelectionListRead read =
        table::ReadSelectionList(chosen.front().toLocal8Bit().toStdString());
    entries = std::move(read.Entries);
    message = std::move(read.Message);
  }
  view::UseSelectionList(work.View, work.Table, work.Keys, std::move(entries));
  ShowSelectionZoom();
  if (!message.empty()) window_.Ask().Inform("ZET", QString::fromStdString(message));
}

void KeyCommands::StepSelectionList(bool forward) {
  Workspace& work = window_.Work();
  if (!view::StepSelectionList(work.View, work.Table, work.Keys, forward)) return;
  ShowSelectionZoom();
}

void KeyCommands::MeasureSelection() {
  Workspace& work = window_.Work();
  if (!work.Keys.SelectionList.empty()) {
    view::MeasureSelectionWithList(work.View, work.Keys, "");
    window_.Redraw();
    return;
  }
  auto load = [this, &work]() -> std::optional<std::vector<std::string>> {
    FileQuestion question;
    question.Title = "lines file";
    const QStringList chosen = window_.Ask().ChooseFilesToOpen(question, false);
    if (chosen.isEmpty()) return std::nullopt;
    bool read = false;
    // Runs inside the dialog's own loop: a failure is reported here and the dialog stays.
    window_.RunCommand([&] {
      work.Keys.LineCatalogue =
          table::ReadLineCatalogue(chosen.front().toLocal8Bit().toStdString());
      work.Keys.MeasurementCounter = 0;
      read = true;
    });
    if (!read) return std::nullopt;
    return work.Keys.LineCatalogue;
  };
  const std::optional<std::string> line =
      window_.LineCatalogue().Ask(work.Keys.LineCatalogue, load);
  if (!line) return;
  view::MeasureSelectionWithCatalogue(work.View, work.Keys, *line, "");
  window_.Redraw();
}

void KeyCommands::ShowChannelList() {
  Workspace& work = window_.Work();
  window_.ChannelList().Show(work.Table.ChannelCaption, [this](int channel) {
    window_.RunCommand([this, channel] {
      Workspace& work = window_.Work();
      // Only a shown channel has a panel to carry the cursor.
      if (channel > work.Table.ShownChannels) return;
      work.View.CursorChannel = channel;
      window_.Redraw();
    });
  });
}

void KeyCommands::ExitPrompt() {
  if (window_.File().AskToSaveData()) window_.EndProgram();
}

}  // namespace zet::app
