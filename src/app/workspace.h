#pragma once
// The window's workspace: the session's records, and beside them what only the window has (the
// drawn pictures, the dialogs' shared switch). Owned by the MainWindow, created empty at start,
// changed in place by the commands, alive until exit.
#include "app/dialogs/shared_switches.h"
#include "session/workspace.h"
#include "view/pictures_renderer.h"

namespace zet::app {

using session::WriteState;

struct Workspace : session::Workspace {
  // The window has no thread setting: its computations use every core.
  Workspace() {
    Threads = base::AllCores();
    View.Threads = Threads;
  }

  view::PictureBuffers Buffers;  // the plot picture and its copy without the cursor
  SharedSwitches DialogSwitches;
};

}  // namespace zet::app
