#pragma once
// The choice of reader for each file of a load: FITS by its name or first bytes, a delimited
// table by ".csv"/".tsv" or by a header of names (survey downloads among them by their column
// names), else the system's own data-file format.
#include <string>
#include <vector>

#include "formats/import_request.h"
#include "table/data_file_reader.h"
#include "table/document.h"

namespace zet::formats {

enum class FileKind { DataFile, Delimited, Fits };
FileKind KindOf(const std::string& fileName, const ImportRequest& request);

// The files as channels, one file after the other; consecutive FITS light curves with the same
// columns (sectors, quarters) join into one set of channels.
void ReadFiles(table::ObservationTable& table, const std::vector<std::string>& files,
               table::LoadReport& report, const ImportRequest& request, base::Parallelism threads);

// The document's reader for this request.
decltype(table::DocumentState::ChannelReader) ChannelReaderFor(ImportRequest request);

// The document's reader of Add Data's files for this request: the system's own as
// table::ReadRowFile reads them, the others as rows of their columns.
decltype(table::DocumentState::RowReader) RowReaderFor(ImportRequest request);

// A ".dat" file whose first lines are a header of names separated by commas or semicolons: the
// data-file grammar would take its commas for decimal points.
bool LooksDelimitedDat(const std::string& fileName);

}  // namespace zet::formats
