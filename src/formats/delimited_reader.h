#pragma once
// Delimited tables: a header line of names separated by commas, semicolons or tabs, then rows of
// as many fields. Fields may be quoted ("a, b", "" for a quote); numbers take a decimal point, or
// a decimal comma in a semicolon table; "NaN", "nan", "INDEF", "null", "--" and empty fields are
// absent cells.
#include <string>
#include <string_view>
#include <vector>

#include "formats/import_request.h"
#include "formats/imported_table.h"

namespace zet::formats {

struct DelimitedText {
  char Delimiter = ',';
  std::vector<std::string> Names;
  std::vector<std::vector<std::string>> Rows;
  long long RowsLeftOut = 0;  // rows with another number of fields than the header
};

enum class CellKind { Absent, Number, Text };
CellKind ReadCell(std::string_view field, Real& value);

// The fields of one line; a quoted field keeps its delimiters and blanks.
std::vector<std::string> SplitFields(std::string_view line, char delimiter);

// The delimiter of a header line of names: the one of ",", ";", TAB that gives most fields; 0
// when the line has none or a field is a number.
char HeaderDelimiter(std::string_view line);

// Whether the text starts (after "#" comment lines and empty lines) with a header of names and
// the next data lines have as many fields. `delimiters` limits the ones that count.
bool LooksDelimited(std::string_view text, std::string_view delimiters = ",;\t");

// Throws base::IoError when the file cannot be read.
DelimitedText ReadDelimitedText(const std::string& fileName, char delimiter = 0);
DelimitedText ParseDelimitedText(std::string_view text, char delimiter = 0);

// The column a request names ("V" or "3"); -1 when there is none.
int ColumnIndex(const std::vector<std::string>& names, const std::string& wanted);

// The time column: the one asked for, else the first named like a time ("JD", "HJD", "mjd",
// "time", ...), else the first. Throws base::ConversionError when the one asked for is not there.
int TimeColumnIndex(const std::vector<std::string>& names, const std::string& wanted);

// One row per time: the time column (the request's, or the first named like a time, or the
// first) and every column that holds a number, or the request's columns.
ImportedTable WideTable(const DelimitedText& text, const ImportRequest& request);

}  // namespace zet::formats
