#pragma once
// The table written as "&Save Data As" writes it, for the sub-commands that end with a table.
#include <iosfwd>
#include <string>

#include "table/document.h"
#include "table/observation_table.h"
#include "table/settings_file.h"

namespace zet::cli {

// Every row to OUTPUT (".dat" appended unless it ends in "dat" or "DAT"), OUTPUT.log and
// OUTPUT.lov; a file the document was loaded from is replaced only when OUTPUT names it exactly.
// Prints the three names on `out`. The rows are written on up to `threads` threads.
void WriteWholeTable(table::ObservationTable& table, const std::string& output,
                     const table::SessionSettings& settings, const table::DocumentState& document,
                     base::Parallelism threads, std::ostream& out);

}  // namespace zet::cli
