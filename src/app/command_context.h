#pragma once
// What a command group needs of the window, and nothing more: the workspace, the prompter, the
// dialogs, the presenter of outcomes and the command boundary. MainWindow implements it.
#include "session/outcome.h"

namespace zet::app {

// An outcome that only says what changed: a switch or a key that the epilogue draws.
inline session::Outcome Changes(unsigned changed) {
  session::Outcome outcome;
  outcome.Add(changed);
  return outcome;
}

}  // namespace zet::app
