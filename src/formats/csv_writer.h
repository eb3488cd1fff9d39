#pragma once
// Comma-separated values with one header row: the time column is named for its scale
// ("BJD_TDB - 2457000", "time" when unknown), the value columns as the ECSV names them.
#include <string>

#include "formats/table_export.h"

namespace zet::formats {

// The file's text, lines ending in CR LF; absent cells are empty.
std::string CsvText(const table::ObservationTable& table, const ExportTable& columns);

}  // namespace zet::formats
