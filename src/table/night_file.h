#pragma once
// The single-night files that "&Nightly mean" writes and the periodogram's batch mode reads: two
// numbers per line, time and value; and the lines of the night list that name them.
#include <string>
#include <string_view>

#include "table/data_file_reader.h"
#include "table/observation_table.h"

namespace zet::table {

// Replaces the table by the night in `fileName`: rows 1..n of channel 1, every point present.
// A line that is not two numbers is left out with a note naming file and line (a few per file,
// then a count); lines beyond the row capacity are counted. Throws base::IoError when the file
// cannot be opened or read.
void ReadNight(const std::string& fileName, ObservationTable& table, LoadReport& report);

// The stem a line of the night list names: its first word (the night file is stem + ".dat");
// empty for a line of blanks.
std::string NightStem(std::string_view listLine);

}  // namespace zet::table
