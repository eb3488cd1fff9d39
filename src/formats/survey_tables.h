#pragma once
// Survey downloads: long tables with one row per observation and a band (and perhaps an object)
// column, recognised by their column names: the AAVSO download, ZTF light curves, ASAS-SN and
// Gaia epoch photometry. They become one channel per band, or per object and band, on the union
// of their times.
#include <optional>

#include "formats/delimited_reader.h"

namespace zet::formats {

// Nothing when the names are not those of a known download and the request names no band.
std::optional<ImportedTable> SurveyTable(const DelimitedText& text, const ImportRequest& request);

}  // namespace zet::formats
