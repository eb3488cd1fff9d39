#include "formats/delimited_reader.h"

#include <algorithm>
#include <cctype>

#include "base/decimal_text.h"
#include "base/errors.h"
#include "base/line_reader.h"
#include "table/time_scale.h"

namespace zet::formats {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool Skipped(std::string_view line) {
  line = Trim(line);
  return line.empty() || line.front() == '#';
}

// A data line of a header's delimiter; the next few decide.
constexpr int LinesLooked = 3;

class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

template <typename Source>
DelimitedText Parse(Source& source, char delimiter) {
  DelimitedText text;
  std::string_view line;
  while (source.Next(line) && Skipped(line)) {
  }
  if (Skipped(line)) return text;
  if (delimiter == 0) delimiter = HeaderDelimiter(line);
  if (delimiter == 0) delimiter = ',';
  text.Delimiter = delimiter;
  text.Names = SplitFields(line, delimiter);
  while (source.Next(line)) {
    if (Skipped(line)) continue;
    std::vector<std::string> fields = SplitFields(line, delimiter);
    if (fields.size() != text.Names.size()) {
      ++text.RowsLeftOut;
      continue;
    }
    text.Rows.push_back(std::move(fields));
  }
  return text;
}

class FileLines {
 public:
  explicit FileLines(const std::string& fileName) : reader_(fileName) {}
  bool Next(std::string_view& line) { return reader_.Next(line); }

 private:
  base::LineReader reader_;
};

std::string Lower(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool NamedLikeTime(const std::string& name) {
  const std::string lower = Lower(name);
  return table::ParseTimeScale(name).has_value() || lower == "time" || lower == "date" || lower == "t";
}

}  // namespace

CellKind ReadCell(std::string_view field, Real& value) {
  field = Trim(field);
  if (field.empty() || field == "NaN" || field == "nan" || field == "NAN" || field == "INDEF" ||
      field == "null" || field == "NULL" || field == "--")
    return CellKind::Absent;
  return base::ParseDecimal(field, value) ? CellKind::Number : CellKind::Text;
}

std::vector<std::string> SplitFields(std::string_view line, char delimiter) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && Trim(field).empty()) {
      field.clear();
      quoted = wasQuoted = true;
    } else if (c == delimiter) {
      fields.push_back(wasQuoted ? field : std::string(Trim(field)));
      field.clear();
      wasQuoted = false;
    } else if (!wasQuoted) {
      field += c;
    }
  }
  fields.push_back(wasQuoted ? field : std::string(Trim(field)));
  return fields;
}

char HeaderDelimiter(std::string_view line) {
  char best = 0;
  std::size_t most = 1;
  for (char delimiter : {',', ';', '\t'}) {
    const std::vector<std::string> fields = SplitFields(line, delimiter);
    if (fields.size() <= most) continue;
    bool names = true;
    for (const std::string& field : fields) {
      Real value;
      names = names && ReadCell(field, value) != CellKind::Number;
    }
    if (!names) continue;
    best = delimiter;
    most = fields.size();
  }
  return best;
}

bool LooksDelimited(std::string_view text, std::string_view delimiters) {
  Lines lines(text);
  std::string_view line;
  while (lines.Next(line) && Skipped(line)) {
  }
  if (Skipped(line)) return false;
  const char delimiter = HeaderDelimiter(line);
  if (delimiter == 0 || delimiters.find(delimiter) == std::string_view::npos) return false;
  const std::size_t count = SplitFields(line, delimiter).size();
  int seen = 0;
  while (seen < LinesLooked && lines.Next(line)) {
    if (Skipped(line)) continue;
    // A line cut by the end of the bytes looked at does not count.
    if (line.data() + line.size() == text.data() + text.size()) break;
    if (SplitFields(line, delimiter).size() != count) return false;
    ++seen;
  }
  return seen > 0;
}

DelimitedText ReadDelimitedText(const std::string& fileName, char delimiter) {
  FileLines lines(fileName);
  return Parse(lines, delimiter);
}

DelimitedText ParseDelimitedText(std::string_view text, char delimiter) {
  Lines lines(text);
  return Parse(lines, delimiter);
}

int ColumnIndex(const std::vector<std::string>& names, const std::string& wanted) {
  for (std::size_t k = 0; k < names.size(); ++k)
    if (names[k] == wanted) return static_cast<int>(k);
  for (std::size_t k = 0; k < names.size(); ++k)
    if (Lower(names[k]) == Lower(wanted)) return static_cast<int>(k);
  int number = 0;
  if (base::ParseInteger(wanted, number) && number >= 1 &&
      static_cast<std::size_t>(number) <= names.size())
    return number - 1;
  return -1;
}

int TimeColumnIndex(const std::vector<std::string>& names, const std::string& wanted) {
  if (!wanted.empty()) {
    const int time = ColumnIndex(names, wanted);
    if (time < 0) throw base::ConversionError("no time column \"" + wanted + "\"");
    return time;
  }
  const auto named = std::find_if(names.begin(), names.end(), NamedLikeTime);
  return named == names.end() ? 0 : static_cast<int>(named - names.begin());
}

ImportedTable WideTable(const DelimitedText& text, const ImportRequest& request) {
  ImportedTable imported;
  imported.Kind = "delimited table";
  imported.RowsLeftOut = text.RowsLeftOut;
  if (text.Names.empty()) return imported;
  const int time = TimeColumnIndex(text.Names, request.TimeColumn);
  imported.TimeName = text.Names[time];
  if (std::optional<table::TimeScale> scale = table::ParseTimeScale(imported.TimeName))
    imported.Times = *scale;

  std::vector<int> columns;
  for (const std::string& wanted : request.Columns) {
    const int k = ColumnIndex(text.Names, wanted);
    if (k < 0) throw base::ConversionError("no column \"" + wanted + "\"");
    columns.push_back(k);
  }
  if (request.Columns.empty()) {
    std::string textColumns;
    for (int k = 0; k < static_cast<int>(text.Names.size()); ++k) {
      if (k == time) continue;
      // A column of absent cells only is still a channel; one of words without numbers is not.
      bool number = false, words = false;
      for (const auto& row : text.Rows) {
        Real value;
        const CellKind kind = ReadCell(row[k], value);
        number = number || kind == CellKind::Number;
        words = words || kind == CellKind::Text;
        if (number) break;
      }
      if (number || !words)
        columns.push_back(k);
      else
        textColumns += (textColumns.empty() ? "" : ", ") + text.Names[k];
    }
    if (!textColumns.empty()) imported.Notes.push_back("columns without numbers: " + textColumns);
  }
  if (columns.size() > static_cast<std::size_t>(table::MaxChannels)) {
    imported.ColumnsLeftOut = static_cast<long long>(columns.size()) - table::MaxChannels;
    columns.resize(table::MaxChannels);
  }
  for (int k : columns) imported.Columns.push_back({text.Names[k], {}, {}});

  long long textCells = 0;
  for (const auto& row : text.Rows) {
    Real t;
    if (ReadCell(row[time], t) != CellKind::Number) {
      ++imported.RowsLeftOut;
      continue;
    }
    imported.Time.push_back(t);
    for (std::size_t j = 0; j < columns.size(); ++j) {
      Real value = 0;
      const CellKind kind = ReadCell(row[columns[j]], value);
      textCells += kind == CellKind::Text;
      imported.Columns[j].Value.push_back(kind == CellKind::Number ? value : 0);
      imported.Columns[j].Present.push_back(kind == CellKind::Number);
    }
  }
  if (textCells > 0)
    imported.Notes.push_back(std::to_string(textCells) + " cells that are not numbers left absent");
  return imported;
}

}  // namespace zet::formats
