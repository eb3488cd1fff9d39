#pragma once
// A small table of named columns whose cells are already text (numbers, words), as ECSV 1.0 or
// CSV: for the records other than the observation table (timings, fitted elements), under the
// same conventions as the table's own ECSV and CSV files.
#include <optional>
#include <string>
#include <vector>

namespace zet::formats {

struct NamedColumn {
  std::string Name;
  std::string Unit;         // empty: none
  bool Text = false;        // string cells, quoted where they hold blanks
  std::string Description;  // empty: none
};

struct ColumnTable {
  std::vector<NamedColumn> Columns;
  // Header values (ECSV meta, CSV "# key: value" lines before the names).
  std::vector<std::pair<std::string, std::string>> Meta;
  std::vector<std::vector<std::string>> Rows;
};

// The header and the rows, lines ending in CR LF.
std::string EcsvColumnText(const ColumnTable& table);
std::string CsvColumnText(const ColumnTable& table);
// Only the rows, for appending to a file that already has its header.
std::string EcsvColumnRows(const ColumnTable& table);
std::string CsvColumnRows(const ColumnTable& table);

// Either form read back: the column names (units and types are not kept), the meta values and
// the rows' cells as text. ECSV is recognised by its first line. nullopt when no line of names
// is found.
std::optional<ColumnTable> ReadColumnText(const std::string& text);

// The value of header key `key`, when the table has it.
std::optional<std::string> MetaValue(const ColumnTable& table, const std::string& key);
// The index of column `name`, -1 when absent.
int ColumnIndex(const ColumnTable& table, const std::string& name);

}  // namespace zet::formats
