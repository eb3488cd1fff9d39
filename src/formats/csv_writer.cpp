#include "formats/csv_writer.h"

#include "base/number_text.h"

namespace zet::formats {

std::string CsvText(const table::ObservationTable& table, const ExportTable& columns) {
  std::string text = columns.Fold ? "phase," : "";
  text += table.Times.Known() ? table::TimeScaleText(table.Times) : "time";
  for (const ExportColumn& column : columns.Columns) {
    text += "," + column.Name;
    if (column.Errors) text += "," + column.Name + "_err";
  }
  text += "\r\n";
  for (const int r : columns.Rows) {
    if (columns.Fold) text += base::ExactText(table.Time[r]) + ",";
    text += base::ExactText(ExportTimeOf(table, columns, r));
    for (const ExportColumn& column : columns.Columns) {
      const bool present = table.Present(r, column.Channel);
      text += ',';
      if (present) text += base::ExactText(table.Channels[column.Channel].Value[r]);
      if (column.Errors) {
        text += ',';
        if (const auto error = ErrorOf(table, r, column.Channel); present && error)
          text += base::ExactText(*error);
      }
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace zet::formats
