#include "formats/ecsv_writer.h"

#include "base/number_text.h"

namespace zet::formats {

namespace {

const char* AstropyScale(table::TimeStandard standard) {
  switch (standard) {
    case table::TimeStandard::Utc:
      return "utc";
    case table::TimeStandard::Tt:
      return "tt";
    case table::TimeStandard::Tdb:
      return "tdb";
    case table::TimeStandard::Unknown:
      break;
  }
  return nullptr;
}

// Heliocentric dates have no astropy Time scale: they stay numbers.
bool IsAstropyTime(const table::TimeScale& scale) {
  return AstropyScale(scale.Standard) && (scale.Reference == table::TimeReference::Julian ||
                                          scale.Reference == table::TimeReference::Barycentric);
}

void Line(std::string& text, const std::string& line) {
  text += line + "\r\n";
}

}  // namespace

std::string EcsvText(const table::ObservationTable& table, const ExportTable& columns) {
  const table::TimeScale& scale = table.Times;
  const bool asTime = IsAstropyTime(scale);
  const std::string description = table::TimeScaleText(scale);
  const std::string unit = columns.Unit.empty() ? "" : ", unit: " + columns.Unit;
  std::string text;
  Line(text, "# %ECSV 1.0");
  Line(text, "# ---");
  Line(text, "# datatype:");
  if (const auto& fold = columns.Fold)
    Line(text, "# - {name: phase, datatype: float64, description: 'phase of T0 = " +
                   base::ExactText(fold->Epoch) + " (" + description +
                   "), P = " + base::ExactText(fold->Period) +
                   " d, Q = " + base::ExactText(fold->Quadratic) + " d'}");
  if (asTime) {
    Line(text, "# - {name: time.jd1, datatype: float64}");
    Line(text, "# - {name: time.jd2, datatype: float64}");
  } else {
    Line(text, "# - {name: time, unit: d, datatype: float64, description: '" + description + "'}");
  }
  for (const ExportColumn& column : columns.Columns) {
    Line(text, "# - {name: " + column.Name + unit + ", datatype: float64}");
    if (column.Errors)
      Line(text, "# - {name: " + column.Name + "_err" + unit + ", datatype: float64}");
  }
  Line(text, "# meta: !!omap");
  Line(text, "# - {time_scale: '" + description + "'}");
  if (const auto& fold = columns.Fold) {
    Line(text, "# - {phase_epoch: " + base::ExactText(fold->Epoch) + "}");
    Line(text, "# - {phase_period: " + base::ExactText(fold->Period) + "}");
    Line(text, "# - {phase_quadratic: " + base::ExactText(fold->Quadratic) + "}");
  }
  if (asTime) {
    Line(text, "# - __serialized_columns__:");
    Line(text, "#     time:");
    Line(text, "#       __class__: astropy.time.core.Time");
    Line(text, "#       format: jd");
    Line(text, "#       in_subfmt: '*'");
    Line(text, "#       jd1: !astropy.table.SerializedColumn {name: time.jd1}");
    Line(text, "#       jd2: !astropy.table.SerializedColumn {name: time.jd2}");
    Line(text, "#       out_subfmt: '*'");
    Line(text, "#       precision: 6");
    Line(text, std::string("#       scale: ") + AstropyScale(scale.Standard));
  }
  Line(text, "# schema: astropy-2.0");
  std::string names = columns.Fold ? "phase " : "";
  names += asTime ? "time.jd1 time.jd2" : "time";
  for (const ExportColumn& column : columns.Columns) {
    names += " " + column.Name;
    if (column.Errors) names += " " + column.Name + "_err";
  }
  Line(text, names);
  const std::string offset = base::ExactText(scale.Offset);
  std::string line;
  for (const int r : columns.Rows) {
    line = columns.Fold ? base::ExactText(table.Time[r]) + " " : "";
    if (asTime) line += offset + " ";
    line += base::ExactText(ExportTimeOf(table, columns, r));
    for (const ExportColumn& column : columns.Columns) {
      const bool present = table.Present(r, column.Channel);
      line += ' ';
      line += present ? base::ExactText(table.Channels[column.Channel].Value[r]) : "\"\"";
      if (column.Errors) {
        const auto error = ErrorOf(table, r, column.Channel);
        line += ' ';
        line += present && error ? base::ExactText(*error) : "\"\"";
      }
    }
    Line(text, line);
  }
  return text;
}

}  // namespace zet::formats
