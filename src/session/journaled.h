#pragma once
// An edit of the table run through the edit journal, for the window's undo: whatever the edit
// changed is recorded, and nothing when it changed nothing.
#include <functional>

#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

// A note says so when the oldest steps had to go. An edit that throws keeps its step: what it
// changed before failing can be undone too.
Outcome Journaled(Workspace& work, const std::function<Outcome()>& edit);

}  // namespace zet::session
