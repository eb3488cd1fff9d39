#pragma once
// A FITS file with one binary table: TIME in days as stored, the value columns (and errors) as
// doubles with NaN for absent cells, and the time scale in the standard keywords (TIMESYS,
// TIMEREF, TIMEUNIT, and BJDREFI/BJDREFF or JDREFI/JDREFF for the offset).
#include <string>

#include "formats/table_export.h"

namespace zet::formats {

// The file's bytes, made in memory so that the safe replacement writes them. Throws
// base::IoError with cfitsio's reason when the library refuses.
std::string FitsBytes(const table::ObservationTable& table, const ExportTable& columns);

}  // namespace zet::formats
