#include "formats/table_export.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace zet::formats {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Names go unquoted into the YAML header, the column line and the FITS TTYPE keys.
std::string SafeName(const std::string& word) {
  std::string name;
  for (const char c : word)
    name +=
        std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ? c : '_';
  return name;
}

}  // namespace

std::optional<TableFormat> ParseTableFormat(const std::string& text) {
  const std::string name = Lower(text);
  if (name == "dat") return TableFormat::Dat;
  if (name == "ecsv") return TableFormat::Ecsv;
  if (name == "csv") return TableFormat::Csv;
  if (name == "fits") return TableFormat::Fits;
  return std::nullopt;
}

TableFormat TableFormatOfName(const std::string& file) {
  const std::string name = Lower(file);
  if (EndsWith(name, ".ecsv")) return TableFormat::Ecsv;
  if (EndsWith(name, ".csv")) return TableFormat::Csv;
  return TableFormat::Dat;
}

std::optional<double> ErrorOf(const table::ObservationTable& table, int row, int channel) {
  if (!table.ErrorPairsOn || channel < 0 ||
      static_cast<std::size_t>(channel) >= table.ErrorValues.size())
    return std::nullopt;
  const auto& errors = table.ErrorValues[channel];
  if (row < 0 || static_cast<std::size_t>(row) >= errors.size()) return std::nullopt;
  return errors[row];
}

base::Real ExportTimeOf(const table::ObservationTable& table, const ExportTable& columns, int r) {
  if (columns.Fold && static_cast<std::size_t>(r) < table.SavedTime.size())
    return table.SavedTime[r];
  return table.Time[r];
}

ExportTable ExportTableOf(const table::ObservationTable& table, int first, int last,
                          const std::vector<int>& channels, const std::optional<PhaseFold>& fold) {
  ExportTable result;
  result.Fold = fold;
  std::set<std::string> taken{"time", "time.jd1", "time.jd2"};
  if (fold) taken.insert("phase");
  for (const int c : channels) {
    if (c < 1 || c > table.ChannelCount) continue;
    ExportColumn column;
    column.Channel = c;
    column.Name = SafeName(table.Word(c));
    if (column.Name.empty() || taken.count(column.Name))
      column.Name = (column.Name.empty() ? "channel" : column.Name) + "_" + std::to_string(c);
    column.Errors = table.ErrorPairsOn && static_cast<std::size_t>(c) < table.ErrorValues.size();
    taken.insert(column.Name);
    taken.insert(column.Name + "_err");
    result.Columns.push_back(std::move(column));
  }
  for (int r = std::max(first, 1); r <= std::min(last, table.RowCount); ++r)
    if (std::any_of(result.Columns.begin(), result.Columns.end(),
                    [&](const ExportColumn& column) { return table.Present(r, column.Channel); }))
      result.Rows.push_back(r);
  if (table.Values == table::ValueKind::Magnitude) result.Unit = "mag";
  return result;
}

}  // namespace zet::formats
