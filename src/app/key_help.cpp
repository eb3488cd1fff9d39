#include "app/key_help.h"

#include <QKeySequence>
#include <memory>

namespace zet::app {
namespace {

using view::KeyId;

struct KeyHelpRow {
  KeyId Key;
  Qt::KeyboardModifiers Held;
  const char* Text;
};

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// The keys of their own (the keys of menu items are described by the items' captions).
const KeyHelpRow KeyHelpRows[] = {
    {KeyId::Escape, None, "leave ZET; asks whether to save the data first"},
    {KeyId::Left, Alt, "move the selection's left edge (Shift: the right edge)"},
    {KeyId::Right, Alt, "move the selection's right edge (Shift: the left edge)"},
    {KeyId::Up, Alt, "move the selection's upper edge (Shift: the lower edge)"},
    {KeyId::Down, Alt, "move the selection's lower edge (Shift: the upper edge)"},
    {KeyId::Left, None, "cursor to the previous point"},
    {KeyId::Right, None, "cursor to the next point"},
    {KeyId::Up, Ctrl, "cursor to the previous channel"},
    {KeyId::Down, Ctrl, "cursor to the next channel"},
    {KeyId::Up, None, "cursor to the highest visible point"},
    {KeyId::Down, None, "cursor to the lowest visible point"},
    {KeyId::Home, None, "cursor to the first row"},
    {KeyId::End, None, "cursor to the last row"},
    {KeyId::Insert, None, "extremum of a parabola through the cursor and its neighbours"},
    {KeyId::Delete, Ctrl, "delete the cursor's row"},
    {KeyId::Delete, None, "delete the cursor point"},
    {KeyId::Digit0, None, "append the cursor's row and time to the point list, ending the line"},
    {KeyId::Digit9, None, "append the cursor's row and time to the point list"},
    {KeyId::Digit7, None, "scale to the rows of the time window"},
    {KeyId::Digit8, None, "zoom to the selection's times"},
    {KeyId::A, None, "mark or unmark the cursor channel"},
    {KeyId::D, None, "delete the cursor channel"},
    {KeyId::F, None, "phase curve on or off with the light elements"},
    {KeyId::G, None, "running means on or off"},
    {KeyId::I, None, "switch the kind of values (magnitudes, fluxes)"},
    {KeyId::K, Alt, "zoom to the selection rectangle"},
    {KeyId::K, None, "write the fit's report"},
    {KeyId::L, Alt, "the list of channels"},
    {KeyId::L, None, "line intervals on or off"},
    {KeyId::M, None, "convert the kind of values"},
    {KeyId::N, None, "equal scales for time and value"},
    {KeyId::O, Alt, "read a selection list"},
    {KeyId::P, None, "fit shown or hidden"},
    {KeyId::Z, Ctrl, "undo the last edit"},
    {KeyId::Z, Ctrl | Qt::ShiftModifier, "redo the last edit undone"},
    {KeyId::R, None, "show all data"},
    {KeyId::S, Alt, "measure the selection"},
    {KeyId::T, None, "copy the saved times to channel 2"},
    {KeyId::U, None, "set the cursor value to the value under the pointer"},
    {KeyId::V, None, "interpolate the cursor point from its neighbours"},
    {KeyId::Comma, Alt, "previous entry of the selection list"},
    {KeyId::Period, Alt, "next entry of the selection list"},
    {KeyId::NumpadAdd, None, "zoom the time window in about the cursor"},
    {KeyId::NumpadSubtract, None, "zoom the time window out about the cursor"},
    {KeyId::Numpad0, Ctrl, "set the lowest values to zero"},
    {KeyId::Numpad7, None, "cursor to the previous maximum"},
    {KeyId::Numpad9, None, "cursor to the next maximum"},
    {KeyId::Numpad1, None, "cursor to the previous minimum"},
    {KeyId::Numpad3, None, "cursor to the next minimum"},
    {KeyId::Numpad4, None, "cursor to the previous extremum"},
    {KeyId::Numpad6, None, "cursor to the next extremum"},
    {KeyId::Numpad8, Alt, "raise the cursor value (Ctrl: by more)"},
    {KeyId::Numpad2, Alt, "lower the cursor value (Ctrl: by more)"},
};

int Offset(KeyId key, KeyId first) {
  return static_cast<int>(key) - static_cast<int>(first);
}

QString BareKeyText(KeyId key) {
  if (key >= KeyId::A && key <= KeyId::Z) return QChar('A' + Offset(key, KeyId::A));
  if (key >= KeyId::Digit0 && key <= KeyId::Digit9) return QChar('0' + Offset(key, KeyId::Digit0));
  if (key >= KeyId::Numpad0 && key <= KeyId::Numpad9)
    return "Num " + QString::number(Offset(key, KeyId::Numpad0));
  if (key >= KeyId::F1 && key <= KeyId::F24)
    return "F" + QString::number(Offset(key, KeyId::F1) + 1);
  switch (key) {
    case KeyId::Escape:
      return "Esc";
    case KeyId::Space:
      return "Space";
    case KeyId::Left:
      return "Left";
    case KeyId::Up:
      return "Up";
    case KeyId::Right:
      return "Right";
    case KeyId::Down:
      return "Down";
    case KeyId::Home:
      return "Home";
    case KeyId::End:
      return "End";
    case KeyId::Insert:
      return "Ins";
    case KeyId::Delete:
      return "Del";
    case KeyId::NumpadMultiply:
      return "Num *";
    case KeyId::NumpadAdd:
      return "Num +";
    case KeyId::NumpadSubtract:
      return "Num -";
    case KeyId::NumpadDecimal:
      return "Num .";
    case KeyId::NumpadDivide:
      return "Num /";
    case KeyId::LeftBracket:
      return "[";
    case KeyId::RightBracket:
      return "]";
    case KeyId::Backslash:
      return "\\";
    case KeyId::Comma:
      return ",";
    case KeyId::Period:
      return ".";
    default:
      return "?";
  }
}

}  // namespace

QString KeyText(KeyId key, Qt::KeyboardModifiers held) {
  QString text;
  if (held & Qt::ControlModifier) text += "Ctrl+";
  if (held & Qt::AltModifier) text += "Alt+";
  if (held & Qt::ShiftModifier) text += "Shift+";
  return text + BareKeyText(key);
}

const char* KeyHelpText(KeyId key, Qt::KeyboardModifiers held) {
  for (const KeyHelpRow& row : KeyHelpRows)
    if (row.Key == key && row.Held == held) return row.Text;
  return nullptr;
}

QStringList MouseHelpLines() {
  return {
      "click                       cursor to the nearest point of the panel",
      "Ctrl+click                  delete from the cursor to the clicked time",
      "Alt+drag                    select a rectangle (Alt+K zooms to it)",
      "Ctrl+drag                   zoom to the rectangle drawn",
      "wheel                       zoom the time axis about the pointer",
      "Ctrl+wheel                  zoom the value axis about the pointer",
      "middle-button drag          move the window with the pointer",
      "drag a caption              move the caption",
  };
}

QString MenuKeyHint(const ActionRow& row, const QString& tableKeys) {
  QStringList keys;
  if (!row.Shortcut.isEmpty()) keys << row.Shortcut.toString();
  if (!row.ShortcutShownOnly.isEmpty()) keys << row.ShortcutShownOnly;
  if (!tableKeys.isEmpty()) keys << tableKeys;
  const QString caption = QString(row.Caption).remove('&');
  return keys.isEmpty() ? caption + ": no key" : caption + ": key " + keys.join(", ");
}

void ShowMenuHints(QMenu* menu, QLabel* statusLine, std::function<QString(QAction*)> hint) {
  struct Shown {
    bool On = false;
    QString Before;
  };
  auto shown = std::make_shared<Shown>();
  QObject::connect(menu, &QMenu::hovered, statusLine, [statusLine, hint, shown](QAction* action) {
    const QString text = hint(action);
    if (text.isEmpty()) return;
    if (!shown->On) shown->Before = statusLine->text();
    shown->On = true;
    statusLine->setText(text);
  });
  QObject::connect(menu, &QMenu::aboutToHide, statusLine, [statusLine, shown] {
    if (!shown->On) return;
    shown->On = false;
    statusLine->setText(shown->Before);
  });
}

}  // namespace zet::app
