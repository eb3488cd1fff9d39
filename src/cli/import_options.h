#pragma once
// How a command reads files from elsewhere: the options every loading command takes.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "formats/import_request.h"
#include "session/workspace.h"

namespace zet::cli {

// The import options, for the help of every command that loads a table.
extern const char* const ImportOptionsHelp;

// --time COL, --columns COL,..., --band COL, --object COL, --flux pdcsap|sap, --quality-mask N,
// --errors, --delimited, --time-scale SCALE, through formats::ParseImportFields. Throws
// UsageError on a bad value.
formats::ImportRequest TakeImportOptions(Arguments& arguments);

// A ".dat" file among `files` that looks like a delimited table is refused (UsageError naming
// --delimited) unless the request reads it as one.
void RefuseDelimitedDat(const formats::ImportRequest& request,
                        const std::vector<std::string>& files);

// The reader of the workspace's loads, after RefuseDelimitedDat.
void UseImport(session::Workspace& work, const formats::ImportRequest& request,
               const std::vector<std::string>& files);

}  // namespace zet::cli
