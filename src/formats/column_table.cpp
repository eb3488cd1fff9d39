#include "formats/column_table.h"

#include <string_view>

namespace zet::formats {

namespace {

void Line(std::string& text, const std::string& line) {
  text += line + "\r\n";
}

std::string Quoted(const std::string& cell) {
  if (!cell.empty() && cell.find_first_of(" \t\"") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (const char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvCell(const std::string& cell) {
  if (cell.find_first_of(",\"") == std::string::npos) return cell;
  return Quoted(cell);
}

// Fields separated by `separator` (blanks: any run of them), with "..." quoting and "" inside.
std::vector<std::string> SplitFields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  const bool blanks = separator == ' ';
  while (at <= line.size()) {
    if (blanks) {
      while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
      if (at == line.size()) break;
    }
    std::string field;
    if (at < line.size() && line[at] == '"') {
      ++at;
      while (at < line.size()) {
        if (line[at] == '"') {
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += line[at++];
      }
      while (at < line.size() && line[at] != separator && !(blanks && line[at] == '\t')) ++at;
    } else {
      while (at < line.size() && line[at] != separator && !(blanks && line[at] == '\t'))
        field += line[at++];
    }
    fields.push_back(field);
    ++at;
    if (!blanks && at == line.size() + 1) break;
  }
  return fields;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// "key: value" with the value's quotes removed.
void TakeMeta(std::string_view entry, ColumnTable& table) {
  const std::size_t colon = entry.find(':');
  if (colon == std::string_view::npos) return;
  std::string value = Trimmed(entry.substr(colon + 1));
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
    value = value.substr(1, value.size() - 2);
  table.Meta.emplace_back(Trimmed(entry.substr(0, colon)), value);
}

}  // namespace

std::string EcsvColumnRows(const ColumnTable& table) {
  std::string text;
  for (const std::vector<std::string>& row : table.Rows) {
    std::string line;
    for (const std::string& cell : row) line += (line.empty() ? "" : " ") + Quoted(cell);
    Line(text, line);
  }
  return text;
}

std::string EcsvColumnText(const ColumnTable& table) {
  std::string text;
  Line(text, "# %ECSV 1.0");
  Line(text, "# ---");
  Line(text, "# datatype:");
  for (const NamedColumn& column : table.Columns) {
    std::string entry = "# - {name: " + column.Name;
    if (!column.Unit.empty()) entry += ", unit: " + column.Unit;
    entry += column.Text ? ", datatype: string" : ", datatype: float64";
    if (!column.Description.empty()) entry += ", description: '" + column.Description + "'";
    Line(text, entry + "}");
  }
  if (!table.Meta.empty()) {
    Line(text, "# meta: !!omap");
    for (const auto& [key, value] : table.Meta) Line(text, "# - {" + key + ": '" + value + "'}");
  }
  Line(text, "# schema: astropy-2.0");
  std::string names;
  for (const NamedColumn& column : table.Columns) names += (names.empty() ? "" : " ") + column.Name;
  Line(text, names);
  return text + EcsvColumnRows(table);
}

std::string CsvColumnRows(const ColumnTable& table) {
  std::string text;
  for (const std::vector<std::string>& row : table.Rows) {
    std::string line;
    for (std::size_t k = 0; k < row.size(); ++k) line += (k ? "," : "") + CsvCell(row[k]);
    Line(text, line);
  }
  return text;
}

std::string CsvColumnText(const ColumnTable& table) {
  std::string text;
  for (const auto& [key, value] : table.Meta) Line(text, "# " + key + ": " + value);
  std::string names;
  for (std::size_t k = 0; k < table.Columns.size(); ++k)
    names += (k ? "," : "") + table.Columns[k].Name;
  Line(text, names);
  return text + CsvColumnRows(table);
}

std::optional<ColumnTable> ReadColumnText(const std::string& text) {
  ColumnTable table;
  bool ecsv = false, named = false, inMeta = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Trimmed(line).empty()) continue;
    if (line.front() == '#') {
      std::string_view body = line.substr(1);
      if (table.Columns.empty() && !named && body.find("%ECSV") != std::string_view::npos)
        ecsv = true;
      const std::string trimmed = Trimmed(body);
      if (ecsv) {
        if (trimmed.rfind("meta:", 0) == 0)
          inMeta = true;
        else if (trimmed.rfind("schema:", 0) == 0 || trimmed.rfind("datatype:", 0) == 0)
          inMeta = false;
        else if (inMeta && trimmed.rfind("- {", 0) == 0 && trimmed.back() == '}')
          TakeMeta(std::string_view(trimmed).substr(3, trimmed.size() - 4), table);
      } else {
        TakeMeta(trimmed, table);
      }
      continue;
    }
    const std::vector<std::string> fields = SplitFields(line, ecsv ? ' ' : ',');
    if (!named) {
      for (const std::string& name : fields) {
        NamedColumn column;
        column.Name = Trimmed(name);
        table.Columns.push_back(column);
      }
      named = true;
      continue;
    }
    std::vector<std::string> row;
    for (const std::string& field : fields) row.push_back(ecsv ? field : Trimmed(field));
    table.Rows.push_back(std::move(row));
  }
  if (!named) return std::nullopt;
  return table;
}

std::optional<std::string> MetaValue(const ColumnTable& table, const std::string& key) {
  for (const auto& [name, value] : table.Meta)
    if (name == key) return value;
  return std::nullopt;
}

int ColumnIndex(const ColumnTable& table, const std::string& name) {
  for (std::size_t k = 0; k < table.Columns.size(); ++k)
    if (table.Columns[k].Name == name) return static_cast<int>(k);
  return -1;
}

}  // namespace zet::formats
