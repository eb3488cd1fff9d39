#pragma once
#include "session/workspace.h"

namespace zet::cli {

// The workspace of one zet-batch run: nothing in it is undone, so its edit journal keeps nothing.
struct BatchWorkspace : session::Workspace {
  BatchWorkspace() { Journal.Off = true; }
};

}  // namespace zet::cli
