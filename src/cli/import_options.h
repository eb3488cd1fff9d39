#pragma once
// How a command reads files from elsewhere: the options every loading command takes.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "formats/import_request.h"
#include "session/workspace.h"

namespace zet::cli {

// --time COL, --columns COL,..., --band COL, --object COL, --flux pdcsap|sap, --quality-mask N,
// --errors, --delimited, --time-scale SCALE. Throws UsageError on a bad value.
formats::ImportRequest TakeImportOptions(Arguments& arguments);

// The reader of the workspace's loads. A ".dat" file that looks like a delimited table is
// refused unless --delimited says how to read it.
void UseImport(session::Workspace& work, const formats::ImportRequest& request,
               const std::vector<std::string>& files);

}  // namespace zet::cli
