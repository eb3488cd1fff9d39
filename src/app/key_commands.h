#pragma once
// The key table: a key with its modifiers mapped to the same functions the menus call. The
// window hands every key here before its controls see it.
#include <QKeyEvent>

namespace zet::app {

class MainWindow;

class KeyCommands {
 public:
  explicit KeyCommands(MainWindow& window) : window_(window) {}
  // True when the key ran a command.
  bool Handle(const QKeyEvent& event);

  // Esc: "Save change in file?" / "Exit from ZET" with Yes, No and Cancel.
  void ExitPrompt();

 private:
  MainWindow& window_;
};

}  // namespace zet::app
