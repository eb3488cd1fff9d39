#pragma once
// "Save plt file" as an operation: the window and zet-batch's "plot" write the same file.
#include <string>

#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

// The shown channels as the plotting program's command file, under the chosen name with ".dat"
// appended.
Outcome SavePlotFile(const Workspace& work, const std::string& chosen);

}  // namespace zet::session
