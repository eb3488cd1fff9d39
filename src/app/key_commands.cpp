#include "app/key_commands.h"

#include "app/main_window.h"

namespace zet::app {

bool KeyCommands::Handle(const QKeyEvent& event) {
  // No key acts before a document has been opened.
  if (!window_.Work().Document.Opened) return false;
  if (event.key() == Qt::Key_Escape) {
    window_.RunCommand([this] { ExitPrompt(); });
    return true;
  }
  return false;
}

void KeyCommands::ExitPrompt() {
  Answer answer = window_.Ask().AskYesNoCancel("Save change in file?", "Exit from ZET");
  if (answer == Answer::Cancel) return;
  // A cancelled save dialog means nothing was saved: stay rather than lose the data.
  if (answer == Answer::Yes && !window_.File().SaveDataAs()) return;
  window_.EndProgram();
}

}  // namespace zet::app
