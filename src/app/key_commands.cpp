#include "app/key_commands.h"

#include "analysis/parabolic_extremum.h"
#include "app/command_context.h"
#include "app/dialogs/channel_list_window.h"
#include "app/dialogs/line_catalogue_dialog.h"
#include "app/key_help.h"
#include "app/main_window.h"
#include "table/data_file_writer.h"
#include "table/key_edits.h"
#include "table/key_files.h"
#include "view/pointing.h"
#include "view/view_changes.h"

namespace zet::app {
namespace {

using view::KeyAfter;
using view::KeyEffect;
using view::KeyId;

// One toolkit key code and the KeyId it counts as. Several codes may share an id, as comma and
// less-than do, but a code should stand only once in a table because Look stops at the first
// match.
struct QtKeyRow {
  int QtKey;
  KeyId Key;
};

// The keys of the main block that are no letter, digit or F-key. With Shift the toolkit names the
// character; the virtual key is still the unshifted key's.
constexpr QtKeyRow MainBlock[] = {
    {Qt::Key_ParenRight, KeyId::Digit0},
    {Qt::Key_Exclam, KeyId::Digit1},
    {Qt::Key_At, KeyId::Digit2},
    {Qt::Key_NumberSign, KeyId::Digit3},
    {Qt::Key_Dollar, KeyId::Digit4},
    {Qt::Key_Percent, KeyId::Digit5},
    {Qt::Key_AsciiCircum, KeyId::Digit6},
    {Qt::Key_Ampersand, KeyId::Digit7},
    {Qt::Key_Asterisk, KeyId::Digit8},
    {Qt::Key_ParenLeft, KeyId::Digit9},
    {Qt::Key_BracketLeft, KeyId::LeftBracket},
    {Qt::Key_BraceLeft, KeyId::LeftBracket},
    {Qt::Key_BracketRight, KeyId::RightBracket},
    {Qt::Key_BraceRight, KeyId::RightBracket},
    {Qt::Key_Backslash, KeyId::Backslash},
    {Qt::Key_Bar, KeyId::Backslash},
    {Qt::Key_Comma, KeyId::Comma},
    {Qt::Key_Less, KeyId::Comma},
    {Qt::Key_Period, KeyId::Period},
    {Qt::Key_Greater, KeyId::Period},
    {Qt::Key_Semicolon, KeyId::Semicolon},
    {Qt::Key_Colon, KeyId::Semicolon},
    {Qt::Key_Equal, KeyId::Equal},
    {Qt::Key_Plus, KeyId::Equal},
    {Qt::Key_Minus, KeyId::Minus},
    {Qt::Key_Underscore, KeyId::Minus},
    {Qt::Key_Slash, KeyId::Slash},
    {Qt::Key_Question, KeyId::Slash},
    {Qt::Key_QuoteLeft, KeyId::Grave},
    {Qt::Key_AsciiTilde, KeyId::Grave},
    {Qt::Key_Apostrophe, KeyId::Quote},
    {Qt::Key_QuoteDbl, KeyId::Quote},
    {Qt::Key_Space, KeyId::Space},
    {Qt::Key_Escape, KeyId::Escape},
    // The same on the keypad with Num Lock off.
    {Qt::Key_Left, KeyId::Left},
    {Qt::Key_Right, KeyId::Right},
    {Qt::Key_Up, KeyId::Up},
    {Qt::Key_Down, KeyId::Down},
    {Qt::Key_Home, KeyId::Home},
    {Qt::Key_End, KeyId::End},
    {Qt::Key_Insert, KeyId::Insert},
    {Qt::Key_Delete, KeyId::Delete},
    {Qt::Key_PageUp, KeyId::PageUp},
    {Qt::Key_PageDown, KeyId::PageDown},
    {Qt::Key_Clear, KeyId::Clear},
    {Qt::Key_Return, KeyId::Return},
    {Qt::Key_Enter, KeyId::Return},
    {Qt::Key_Backspace, KeyId::Backspace},
    {Qt::Key_Tab, KeyId::Tab},
    {Qt::Key_Backtab, KeyId::Tab},
    {Qt::Key_Shift, KeyId::Shift},
    {Qt::Key_Control, KeyId::Control},
    {Qt::Key_Alt, KeyId::Alt},
    {Qt::Key_Pause, KeyId::Pause},
    {Qt::Key_CapsLock, KeyId::CapsLock},
    {Qt::Key_Print, KeyId::PrintScreen},
    {Qt::Key_Meta, KeyId::Meta},
    {Qt::Key_Menu, KeyId::Menu},
    {Qt::Key_NumLock, KeyId::NumLock},
    {Qt::Key_ScrollLock, KeyId::ScrollLock},
};

// The keypad's own keys besides its digits.
constexpr QtKeyRow Keypad[] = {
    {Qt::Key_Asterisk, KeyId::NumpadMultiply}, {Qt::Key_Plus, KeyId::NumpadAdd},
    {Qt::Key_Minus, KeyId::NumpadSubtract},    {Qt::Key_Slash, KeyId::NumpadDivide},
    {Qt::Key_Period, KeyId::NumpadDecimal},    {Qt::Key_Comma, KeyId::NumpadDecimal},
};

// The array is taken by reference so that its length N comes with it, which lets one search serve
// both tables.
template <std::size_t N>
std::optional<KeyId> Look(const QtKeyRow (&rows)[N], int key) {
  for (const QtKeyRow& row : rows)
    if (row.QtKey == key) return row.Key;
  return std::nullopt;
}

}  // namespace

// Keypad keys are told apart by KeypadModifier, so they are tried first: Key_7 with it becomes
// Numpad7, without it Digit7. A keypad key that neither keypad test knows, such as Home with Num
// Lock off, falls through to MainBlock. The KeyAfter steps need digits, letters and F-keys to lie
// in unbroken runs in KeyId as they do in Qt.
KeyId KeyCommands::KeyIdOf(const QKeyEvent& event) {
  const int key = event.key();
  if (event.modifiers() & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return KeyAfter(KeyId::Numpad0, key - Qt::Key_0);
    if (std::optional<KeyId> id = Look(Keypad, key)) return *id;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return KeyAfter(KeyId::Digit0, key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return KeyAfter(KeyId::A, key - Qt::Key_A);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return KeyAfter(KeyId::F1, key - Qt::Key_F1);
  // The key table has no row for Other, so an unknown key runs no command, yet Handle still puts
  // its code in the title.
  return Look(MainBlock, key).value_or(KeyId::Other);
}

int KeyCommands::VirtualKeyCodeOf(const QKeyEvent& event) {
  const KeyId id = KeyIdOf(event);
  if (id != KeyId::Other) return view::VirtualKeyCode(id);
  return static_cast<int>(event.nativeVirtualKey());
}

KeyCommands::KeyCommands(MainWindow& window)
    : window_(window), work_(window.Work()), rows_(KeyTable()) {}

std::vector<KeyCommands::KeyRow> KeyCommands::KeyTable() {
  using A = ActionId;
  using M = Qt::KeyboardModifiers;
  const M any;
  const M alt = Qt::AltModifier;
  const M ctrl = Qt::ControlModifier;
  const M shift = Qt::ShiftModifier;
  // No key acts before a document has been opened and data are there.
  const Need data = Need::Document | Need::Data;
  const Need selection = data | Need::Selection;
  const Need list = data | Need::SelectionList;
  view::ViewState& view = work_.View;
  table::ObservationTable& table = work_.Table;
  // A view function of (view, table) that says what to draw; one that changes the picture.
  auto move = [&view, &table](auto function) {
    return [&view, &table, function](M) { return function(view, table); };
  };
  auto redraws = [&view, &table](auto function) {
    return [&view, &table, function](M) {
      function(view, table);
      return KeyEffect::Redraw;
    };
  };
  auto only = [](auto command) {
    return [command](M) {
      command();
      return KeyEffect::None;
    };
  };
  auto selectionEdit = [this](KeyId key) {
    return [this, key](M held) {
      EditSelection(key, held & Qt::ShiftModifier);
      return KeyEffect::None;
    };
  };
  auto extremum = [&view, &table](view::LocalExtremumKind kind, bool leftward) {
    return [&view, &table, kind, leftward](M) {
      return view::CursorToLocalExtremum(view, table, kind, leftward);
    };
  };
  auto nudge = [&view, &table](bool raise) {
    return [&view, &table, raise](M held) {
      return view::NudgeCursorValue(view, table, raise, held & Qt::ControlModifier);
    };
  };
  // A key that edits the table records first what it is about to change.
  auto journaled = [this](Edit edit, auto handler) {
    return [this, edit, handler](M held) {
      Record(edit);
      const KeyEffect effect = handler(held);
      Recorded(edit);
      return effect;
    };
  };
  // In "single chanel" another channel becomes channel 1: the steps recorded on the one shown
  // before do not fit it.
  auto otherChannel = [this](auto handler) {
    return [this, handler](M held) {
      if (work_.View.Mode == view::DataMode::SingleChanel) session::ClearJournal(work_.Journal);
      return handler(held);
    };
  };
  auto journal = [this](bool redo) {
    return [this, redo](M) {
      session::Workspace& work = work_;
      const bool done = redo ? session::RedoEdit(work.Journal, work.Table, work.View)
                             : session::UndoEdit(work.Journal, work.Table, work.View);
      if (done) window_.Present(Changes(session::Data));
      return KeyEffect::None;
    };
  };
  using K = KeyId;
  using view::LocalExtremumKind;
  using ViewState = view::ViewState;
  using Table = table::ObservationTable;

  return {
      {K::Escape, any, any, Need::Document, {}, only([this] { ExitPrompt(); })},
      {K::Left, alt, any, selection, {}, selectionEdit(K::Left)},
      {K::Right, alt, any, selection, {}, selectionEdit(K::Right)},
      {K::Up, alt, any, selection, {}, selectionEdit(K::Up)},
      {K::Down, alt, any, selection, {}, selectionEdit(K::Down)},
      {K::Left, any, any, data, {}, move(view::StepLeft)},
      {K::Right, any, any, data, {}, move(view::StepRight)},
      {K::Up, ctrl, any, data, {}, otherChannel(move(view::PreviousChannel))},
      {K::Down, ctrl, any, data, {}, otherChannel(move(view::NextChannel))},
      {K::Up, any, any, data, {}, move(view::CursorToHighestVisible)},
      {K::Down, any, any, data, {}, move(view::CursorToLowestVisible)},
      {K::Home, any, any, data, {}, move(view::CursorToFirstRow)},
      {K::End, any, any, data, {}, move(view::CursorToLastRow)},
      {K::Insert, any, any, data, {}, only([this] { ParabolicExtremum(); })},
      {K::Delete, ctrl, any, data, {}, journaled(Edit::Table, move(view::DeleteCursorRow))},
      {K::Delete, any, any, data, {}, journaled(Edit::Deletion, move(view::DeleteCursorPoint))},
      {K::Digit0, any, any, data, {}, only([this] { WritePointList(true); })},
      {K::Digit9, any, any, data, {}, only([this] { WritePointList(false); })},
      {K::Digit7, any, any, data, {}, redraws(view::ScaleToWindowNow)},
      {K::Digit8, any, any, data, {}, move([](ViewState& v, const Table& t) {
         return view::ZoomToSelection(v, t) ? KeyEffect::Redraw : KeyEffect::None;
       })},
      {K::A, any, any, data, {}, redraws([](ViewState& v, Table& t) {
         table::ToggleMark(t, v.CursorChannel);
       })},
      {K::D, any, any, data, {}, journaled(Edit::Table, move(view::DeleteCursorChannel))},
      {K::E, any, any, data, A::CenterOnCursor, {}},
      {K::F, any, any, data, {}, only([this] { window_.Phase().PhaseCurveKey(); })},
      {K::G, any, any, data, {}, only([this] { window_.Binning().ToggleRunningMeans(); })},
      {K::I, any, any, data, {}, move(view::SwitchKindOfValues)},
      {K::K, alt, any, selection, {}, move(view::ZoomToSelectionRectangle)},
      {K::K, any, any, data, {}, only([this] { window_.Approximation().WriteReport(); })},
      {K::L, alt, any, data, {}, only([this] { ShowChannelList(); })},
      {K::L, any, any, data, {}, only([this] { window_.Binning().ToggleLineIntervals(); })},
      {K::M, any, any, data, {}, journaled(Edit::Table, move([](ViewState& v, Table& t) {
                                             return view::ConvertKindOfValues(v, t);
                                           }))},
      {K::N, any, any, data, {}, redraws([this](view::ViewState& v, table::ObservationTable& t) {
         view::EqualScales(v, t, work_.Buffers.Layout);
       })},
      {K::O, alt, any, data, {}, only([this] { LoadSelectionList(); })},
      // Ctrl+P and Ctrl+Alt+P belong to the menus.
      {K::P, any, ctrl | alt, data, {}, only([this] { window_.Approximation().ToggleFit(); })},
      {K::Q, any, any, data, A::PhasePlusToStart, {}},
      {K::W, any, any, data, A::PhasePlusToEnd, {}},
      {K::Z, ctrl | shift, any, data, {}, journal(true)},
      {K::Z, ctrl, any, data, {}, journal(false)},
      {K::Z, any, any, data, A::PhaseMinusToStart, {}},
      {K::X, any, any, data, A::PhaseMinusToEnd, {}},
      {K::R, any, any, data, {}, redraws(view::ShowAll)},
      {K::S, alt, any, selection, {}, only([this] { MeasureSelection(); })},
      {K::T, any, any, data, {}, journaled(Edit::Channel2, only([&table] {
                                             table::CopySavedTimeToChannel2(table);
                                           }))},
      {K::U,
       any,
       any,
       data,
       {},
       journaled(Edit::CursorChannel, move([this](ViewState& v, Table& t) {
                   return view::SetCursorValue(v, t, work_.Keys.MouseValue);
                 }))},
      {K::V,
       any,
       any,
       data,
       {},
       journaled(Edit::CursorChannel, move(view::InterpolateCursorPoint))},
      {K::LeftBracket, any, any, data, A::LeftEdgeOnCursor, {}},
      {K::RightBracket, any, any, data, A::RightEdgeOnCursor, {}},
      {K::Backslash, any, any, data, A::XMinusX, {}},
      {K::Comma, alt, any, list, {}, only([this] { StepSelectionList(false); })},
      {K::Period, alt, any, list, {}, only([this] { StepSelectionList(true); })},
      {K::NumpadMultiply, any, any, data, A::Day2Cycle, {}},
      {K::NumpadAdd, any, any, data, {}, redraws([](ViewState& v, const Table& t) {
         view::Zoom(v, t);
       })},
      {K::NumpadSubtract, any, any, data, {}, redraws([](ViewState& v, const Table& t) {
         view::Unzoom(v, t);
       })},
      {K::NumpadDivide, ctrl, any, data, A::InverseYCurrentChannel, {}},
      {K::NumpadDivide, any, any, data, A::NonReverseYAxis, {}},
      {K::Numpad0,
       ctrl,
       any,
       data,
       {},
       journaled(Edit::CursorChannel, move(view::ZeroLowestValues))},
      {K::Numpad7, any, any, data, {}, extremum(LocalExtremumKind::Top, true)},
      {K::Numpad9, any, any, data, {}, extremum(LocalExtremumKind::Top, false)},
      {K::Numpad1, any, any, data, {}, extremum(LocalExtremumKind::Bottom, true)},
      {K::Numpad3, any, any, data, {}, extremum(LocalExtremumKind::Bottom, false)},
      {K::Numpad4, any, any, data, {}, extremum(LocalExtremumKind::Either, true)},
      {K::Numpad6, any, any, data, {}, extremum(LocalExtremumKind::Either, false)},
      {K::Numpad8, alt, any, data, {}, journaled(Edit::CursorChannel, nudge(true))},
      {K::Numpad2, alt, any, data, {}, journaled(Edit::CursorChannel, nudge(false))},
  };
}

const KeyCommands::KeyRow* KeyCommands::Find(KeyId key, Qt::KeyboardModifiers modifiers) const {
  for (const KeyRow& row : rows_) {
    if (row.Key != key || (modifiers & row.Held) != row.Held || (modifiers & row.Free)) continue;
    if (NeedsMet(row.Needs, work_)) return &row;
  }
  return nullptr;
}

// An action counts as built when the window says so, a handler when it is not empty. Calling an
// empty std::function throws, so Handle asks here first.
bool KeyCommands::Built(const KeyRow& row) const {
  return row.Action ? window_.Built(*row.Action) : static_cast<bool>(row.Handler);
}

bool KeyCommands::TakesAltKey(const QKeyEvent& event) const {
  if (!(event.modifiers() & Qt::AltModifier) || !NeedsMet(Need::Data, work_)) return false;
  const KeyId key = KeyIdOf(event);
  for (const KeyRow& row : rows_)
    if (row.Key == key && (row.Held & Qt::AltModifier) && Built(row)) return true;
  return false;
}

// Goes by the key, not the character: Shift+1 arrives as an exclamation mark, which MainBlock maps
// to Digit1, so it counts. Keypad digits have ids of their own and do not.
bool KeyCommands::TypesALetterOrDigit(const QKeyEvent& event) {
  const KeyId id = KeyIdOf(event);
  return (id >= KeyId::A && id <= KeyId::Z) || (id >= KeyId::Digit0 && id <= KeyId::Digit9);
}

bool KeyCommands::Handle(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const KeyRow* row = Find(KeyIdOf(event), modifiers);
  const bool handled = row && Built(*row);
  if (handled) {
    window_.RunCommand([this, row, modifiers] {
      if (row->Action)
        window_.RunAction(*row->Action);
      else
        Apply(row->Handler(modifiers));
    });
  }
  if (window_.Ended()) return true;
  // Every key leaves its code in the title, until the next drawing.
  window_.setWindowTitle(QString::fromStdString(
      view::KeyPressTitle(work_.View, work_.Table, VirtualKeyCodeOf(event))));
  window_.MarkUnsavedTitle();
  // Alt combinations type no character, and a control character (Delete, Ctrl+Z, Enter) is
  // none either: their code stays in the title.
  const QString text = event.text();
  if (!(modifiers & Qt::AltModifier) && !text.isEmpty() && text.front().isPrint()) {
    window_.RunCommand([this, text] { CharacterTyped(text); }, Need::Document);
  }
  return handled;
}

QStringList KeyCommands::HelpLines(const std::function<QString(ActionId)>& caption) const {
  QStringList lines;
  for (const KeyRow& row : rows_) {
    if (!Built(row)) continue;
    const QString text =
        row.Action ? caption(*row.Action) : QString::fromUtf8(KeyHelpText(row.Key, row.Held));
    lines << QString("  %1%2").arg(KeyText(row.Key, row.Held), -28).arg(text);
  }
  return lines;
}

QString KeyCommands::KeysOf(ActionId id) const {
  QStringList keys;
  for (const KeyRow& row : rows_)
    if (row.Action == id) keys << KeyText(row.Key, row.Held);
  return keys.join(", ");
}

void KeyCommands::CharacterTyped(const QString& text) {
  if (text == " " && work_.DataLoaded) view::SetShownChannels(work_.View, work_.Table, 2);
  window_.Present(Changes(session::View));
}

void KeyCommands::Record(Edit edit) {
  session::Workspace& work = work_;
  bool dropped = false;
  switch (edit) {
    case Edit::Deletion:
      dropped = session::RecordDeletion(work.Journal);
      break;
    case Edit::Table:
      // What the key changed is known only after it: Recorded keeps that.
      session::BeginEdit(work.Journal, work.Table);
      break;
    case Edit::CursorChannel:
      dropped = session::RecordChannels(
          work.Journal, work.Table, {std::clamp(work.View.CursorChannel, 1, base::MaxChannels)});
      break;
    case Edit::Channel2:
      dropped = session::RecordChannels(work.Journal, work.Table, {2});
      break;
  }
  if (dropped) TellDropped();
}

void KeyCommands::Recorded(Edit edit) {
  if (edit != Edit::Table) return;
  if (session::FinishEdit(work_.Journal, work_.Table) == session::EditEnd::KeptOldestDropped)
    TellDropped();
}

void KeyCommands::TellDropped() {
  session::Outcome outcome;
  outcome.Notes.push_back(session::JournalDroppedText);
  window_.Present(outcome);
}

void KeyCommands::Apply(KeyEffect effect) {
  switch (effect) {
    case KeyEffect::None:
      break;
    case KeyEffect::RedrawCursor:
      window_.Present(Changes(session::Cursor));
      break;
    case KeyEffect::Redraw:
      window_.Present(Changes(session::View));
      break;
  }
}

void KeyCommands::WritePointList(bool endsLine) {
  const int row = work_.View.CursorRow;
  if (row < 1 || row > work_.Table.RowCount) return;
  table::RefuseLoadedFile(work_.Document.PointListPath, work_.Document.LoadedFiles);
  table::AppendPointList(work_.Document.PointListPath, row, work_.Table.Time[row], endsLine);
}

void KeyCommands::ParabolicExtremum() {
  std::optional<analysis::ParabolicVertex> vertex =
      analysis::FindParabolicExtremum(work_.Table, work_.View.CursorRow, work_.View.CursorChannel);
  if (!vertex) return;
  window_.Ask().Inform("ZET", QString::fromStdString(analysis::ParabolicExtremumMessage(*vertex)));
  table::RefuseLoadedFile(table::FileInDirectory("", analysis::ParabolicExtremumFile),
                          work_.Document.LoadedFiles);
  analysis::AppendExtremum("", *vertex);
}

void KeyCommands::EditSelection(KeyId key, bool shift) {
  MouseCommands& mouse = window_.Mouse();
  mouse.PaintSelection([&] {
    if (key == KeyId::Left || key == KeyId::Right)
      view::MoveSelectionTime(work_.View, work_.Buffers.Layout, shift, key == KeyId::Right);
    else
      view::MoveSelectionValue(work_.View, work_.Buffers.Layout, shift, key == KeyId::Up);
  });
  mouse.ShowSelectionReadout();
}

void KeyCommands::LoadSelectionList() {
  FileQuestion question;
  question.Title = "Open";
  const QStringList chosen = window_.Ask().ChooseFilesToOpen(question, false);
  std::vector<table::SelectionEntry> entries = work_.Keys.SelectionList;
  std::string message;
  if (!chosen.isEmpty()) {
    table::SelectionListRead read =
        table::ReadSelectionList(chosen.front().toLocal8Bit().toStdString());
    entries = std::move(read.Entries);
    message = std::move(read.Message);
  }
  view::UseSelectionList(work_.View, work_.Table, work_.Keys, std::move(entries));
  window_.Present(Changes(session::Selection));
  if (!message.empty()) window_.Ask().Inform("ZET", QString::fromStdString(message));
}

void KeyCommands::StepSelectionList(bool forward) {
  if (!view::StepSelectionList(work_.View, work_.Table, work_.Keys, forward)) return;
  window_.Present(Changes(session::Selection));
}

void KeyCommands::MeasureSelection() {
  // Both measurements are appended to the same file, never to one the table came from.
  table::RefuseLoadedFile(table::FileInDirectory("", table::SelectionMeasurementFile),
                          work_.Document.LoadedFiles);
  if (!work_.Keys.SelectionList.empty()) {
    view::MeasureSelectionWithList(work_.View, work_.Keys, "");
    window_.Present(Changes(session::View));
    return;
  }
  auto load = [this]() -> std::optional<std::vector<std::string>> {
    FileQuestion question;
    question.Title = "lines file";
    const QStringList chosen = window_.Ask().ChooseFilesToOpen(question, false);
    if (chosen.isEmpty()) return std::nullopt;
    bool read = false;
    // Runs inside the dialog's own loop: a failure is reported here and the dialog stays.
    window_.RunCommand([&] {
      work_.Keys.LineCatalogue =
          table::ReadLineCatalogue(chosen.front().toLocal8Bit().toStdString());
      work_.Keys.MeasurementCounter = 0;
      read = true;
    });
    if (!read) return std::nullopt;
    return work_.Keys.LineCatalogue;
  };
  const std::optional<std::string> line =
      window_.Dialog().LineCatalogue.Ask(work_.Keys.LineCatalogue, load);
  if (!line) return;
  view::MeasureSelectionWithCatalogue(work_.View, work_.Keys, *line, "");
  window_.Present(Changes(session::View));
}

void KeyCommands::ShowChannelList() {
  window_.Dialog().ChannelList.Show(work_.Table.ChannelCaption, [this](int channel) {
    window_.RunCommand([this, channel] {
      // Only a shown channel has a panel to carry the cursor.
      if (channel > work_.Table.ShownChannels) return;
      work_.View.CursorChannel = channel;
      window_.Present(Changes(session::View));
    });
  });
}

// Puts the data question directly rather than through MayEnd. The program ends on No, or on Yes
// once the data are written; a cancelled save keeps it running.
void KeyCommands::ExitPrompt() {
  if (window_.File().AskToSaveData()) window_.EndProgram();
}

}  // namespace zet::app
