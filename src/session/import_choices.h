#pragma once
// What the user says about the files and the times, beside what the files say: the import
// choices of the loads ("Import choices...", the shell's import options) and the time scale of
// the loaded table ("Time scale...", --time-scale).
#include <string>
#include <variant>

#include "formats/import_request.h"
#include "session/outcome.h"
#include "session/workspace.h"
#include "table/time_scale.h"

namespace zet::session {

// Open, reLoad, Add Data and Add Fig read files from elsewhere as `request` says.
Outcome ChooseImport(Workspace& work, const formats::ImportRequest& request);

// The "time scale" field: a text table::ParseTimeScale takes, else the refusal naming the forms.
std::variant<table::TimeScale, std::string> TimeScaleOfField(const std::string& text);
// The loaded table's times are on `scale`: the axis title, the window's title and every table
// written say it.
Outcome SetTimeScale(Workspace& work, const table::TimeScale& scale);

}  // namespace zet::session
