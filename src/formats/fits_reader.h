#pragma once
// FITS binary-table light curves (TESS, Kepler, K2 and others) through cfitsio: the time column,
// the flux columns, QUALITY flags, and the time reference and scale from the header.
#include <string>

#include "formats/import_request.h"
#include "formats/imported_table.h"

namespace zet::formats {

// Whether the bytes start as a FITS file does.
bool LooksFits(const std::string& firstBytes);

// The first binary table holding the time column. Throws base::IoError when cfitsio cannot read
// the file, base::ConversionError when a column asked for is not there.
ImportedTable ReadFitsTable(const std::string& fileName, const ImportRequest& request);

}  // namespace zet::formats
