#pragma once
// ECSV 1.0: a space-separated table under a YAML header with the columns' names, units and
// types. A time column on a known clock (UTC, TT, TDB) of a Julian or barycentric date is
// described as an astropy Time in two parts, the offset and the time as stored, so no digit is
// lost; other times are a plain column in days with the scale in its description.
#include <string>

#include "formats/table_export.h"

namespace zet::formats {

// The file's text, lines ending in CR LF; absent cells are empty quoted fields.
std::string EcsvText(const table::ObservationTable& table, const ExportTable& columns);

}  // namespace zet::formats
