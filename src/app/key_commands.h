#pragma once
// The key table: rows of key, modifiers, what the key needs and its handler. A key that has a
// menu item runs that item's handler; the others call the view's and the table's functions and
// say what the command's end has to draw. The window hands every key here before its controls.
#include <QKeyEvent>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "app/actions.h"
#include "app/workspace.h"
#include "view/key_moves.h"
#include "view/virtual_keys.h"

namespace zet::app {

class MainWindow;

class KeyCommands {
 public:
  explicit KeyCommands(MainWindow& window);
  // True when the key ran a command.
  bool Handle(const QKeyEvent& event);

  // Esc: "Save change in file?" / "Exit from ZET" with Yes, No and Cancel.
  void ExitPrompt();

  // The key a toolkit key stands for; the numeric keypad is told apart by Qt::KeypadModifier.
  static view::KeyId KeyIdOf(const QKeyEvent& event);
  // The Windows virtual-key code the title shows for the key.
  static int VirtualKeyCodeOf(const QKeyEvent& event);
  // An Alt combination the table uses, which must not open a menu instead.
  bool TakesAltKey(const QKeyEvent& event) const;
  // A letter or digit key: what a menu would take as a mnemonic.
  static bool TypesALetterOrDigit(const QKeyEvent& event);
  // The help's key lines, "  Alt+K  zoom to the selection rectangle", one per built row in the
  // table's order; a key of a menu item names the item. `caption` gives an item's caption.
  QStringList HelpLines(const std::function<QString(ActionId)>& caption) const;
  // The keys of the table that run menu item `id`, as "Q" or "Ctrl+Z", joined by ", ".
  QString KeysOf(ActionId id) const;

 private:
  struct KeyRow {
    view::KeyId Key;
    Qt::KeyboardModifiers Held;  // all of these are held
    Qt::KeyboardModifiers Free;  // none of these is held
    Need Needs;
    // The menu item the key stands for; its handler runs.
    std::optional<ActionId> Action;
    // A key of its own, given the modifiers held; empty with no Action: not built, the title only.
    std::function<view::KeyEffect(Qt::KeyboardModifiers)> Handler;
  };
  std::vector<KeyRow> KeyTable();
  // What an editing key records in the journal before it edits, and keeps of it after.
  enum class Edit { Deletion, Table, CursorChannel, Channel2 };
  void Record(Edit edit);
  void Recorded(Edit edit);
  void TellDropped();
  // The first row for this key and these modifiers whose needs the workspace gives.
  const KeyRow* Find(view::KeyId key, Qt::KeyboardModifiers modifiers) const;
  bool Built(const KeyRow& row) const;
  // A space shows two channels; every character draws the picture again.
  void CharacterTyped(const QString& text);
  void Apply(view::KeyEffect effect);

  void WritePointList(bool endsLine);
  void ParabolicExtremum();
  void EditSelection(view::KeyId key, bool shift);
  void LoadSelectionList();
  void StepSelectionList(bool forward);
  void MeasureSelection();
  void ShowChannelList();

  MainWindow& window_;
  Workspace& work_;
  std::vector<KeyRow> rows_;
};

}  // namespace zet::app
