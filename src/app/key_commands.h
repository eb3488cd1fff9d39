#pragma once
// The key table: a key with its modifiers mapped to the same functions the menus call. The
// window hands every key here before its controls see it.
#include <QKeyEvent>

#include "view/key_moves.h"
#include "view/virtual_keys.h"

namespace zet::app {

class MainWindow;

class KeyCommands {
 public:
  explicit KeyCommands(MainWindow& window) : window_(window) {}
  // True when the key ran a command.
  bool Handle(const QKeyEvent& event);

  // Esc: "Save change in file?" / "Exit from ZET" with Yes, No and Cancel.
  void ExitPrompt();

  // The key of the table a toolkit key stands for; the numeric keypad is told apart by
  // Qt::KeypadModifier.
  static view::KeyId KeyIdOf(const QKeyEvent& event);
  // The Windows virtual-key code the title shows for the key.
  static int VirtualKeyCodeOf(const QKeyEvent& event);
  // An Alt combination the table uses, which must not open a menu instead.
  bool TakesAltKey(const QKeyEvent& event) const;

 private:
  // The key table proper; false when the key (with these modifiers) does nothing.
  bool Dispatch(view::KeyId key, Qt::KeyboardModifiers modifiers);
  // A space shows two channels; every character draws the picture again.
  void CharacterTyped(const QString& text);
  void Apply(view::KeyEffect effect);

  void WritePointList(bool endsLine);
  void ParabolicExtremum();
  void EditSelection(view::KeyId key, bool shift);
  void ShowSelectionZoom();
  void LoadSelectionList();
  void StepSelectionList(bool forward);
  void MeasureSelection();
  void ShowChannelList();

  MainWindow& window_;
};

}  // namespace zet::app
