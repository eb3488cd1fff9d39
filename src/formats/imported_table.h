#pragma once
// What a foreign file gave, before it joins the table: named columns on one time column, the
// time scale the file states, and what the reader left out.
//
// Folder formats/: files from elsewhere and files for elsewhere. Plain C++, links cfitsio.
#include <cstdint>
#include <string>
#include <vector>

#include "table/data_file_reader.h"
#include "table/observation_table.h"
#include "table/time_scale.h"

namespace zet::formats {

using base::Real;

struct ImportedColumn {
  std::string Name;
  std::vector<Real> Value;  // one per row of the imported table
  std::vector<std::uint8_t> Present;
};

struct ImportedTable {
  std::string Kind;      // "delimited table", "AAVSO download", "TESS light curve", ...
  std::string TimeName;  // the column the times came from
  std::vector<Real> Time;
  std::vector<ImportedColumn> Columns;
  table::TimeScale Times;
  table::ValueKind Values = table::ValueKind::Unknown;
  long long RowsLeftOut = 0;       // rows without a usable time
  long long ColumnsLeftOut = 0;    // value columns beyond the channel capacity
  std::vector<std::string> Notes;  // what else was left out, one sentence each
};

// The imported columns as channels after ShownChannels, their rows joined to the table's by time
// (sorted and merged as a data file's are). One note says what was read; the first file of a
// table gives it its time scale and value kind.
void AddChannels(table::ObservationTable& table, const ImportedTable& imported,
                 const std::string& fileName, table::LoadReport& report, base::Parallelism threads);

// The imported rows after the table's, column k on channel k (Add Data); times on another offset
// are moved to the table's. The caller sorts and merges.
void AddRows(table::ObservationTable& table, const ImportedTable& imported,
             const std::string& fileName, table::LoadReport& report);

// Rows of `more` after those of `into`, column by column by name; false when the columns differ.
bool AppendRows(ImportedTable& into, const ImportedTable& more);

}  // namespace zet::formats
