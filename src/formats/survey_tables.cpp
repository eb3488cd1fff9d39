#include "formats/survey_tables.h"

#include <algorithm>
#include <map>

#include "base/errors.h"
#include "table/time_scale.h"

namespace zet::formats {
namespace {

using table::TimeReference;
using table::TimeStandard;

// Why a row is left out, or nothing.
using RowRule = std::string (*)(const DelimitedText&, const std::vector<std::string>& row);

struct Survey {
  const char* Kind;
  const char* Time;   // the first of these names that the file has
  const char* Time2;  // or this one
  const char* Value;
  const char* Error;  // "" when there is none
  const char* Band;
  table::TimeScale Scale;
  RowRule Rule;
};

std::string Field(const DelimitedText& text, const std::vector<std::string>& row,
                  const char* name) {
  const int k = ColumnIndex(text.Names, name);
  return k < 0 ? std::string() : row[k];
}

std::string AavsoRule(const DelimitedText& text, const std::vector<std::string>& row) {
  const std::string magnitude = Field(text, row, "Magnitude");
  if (!magnitude.empty() && magnitude.front() == '<') return "fainter-than rows";
  if (Field(text, row, "Fainter Than") == "1") return "fainter-than rows";
  const std::string validation = Field(text, row, "Validation Flag");
  if (validation == "T" || validation == "D") return "discrepant rows";
  return {};
}

std::string ZtfRule(const DelimitedText& text, const std::vector<std::string>& row) {
  const std::string flags = Field(text, row, "catflags");
  return flags.empty() || flags == "0" ? std::string() : "rows flagged by catflags";
}

std::string AsasSnRule(const DelimitedText& text, const std::vector<std::string>& row) {
  const std::string magnitude = Field(text, row, "mag");
  if (!magnitude.empty() && magnitude.front() == '>') return "upper limits";
  if (magnitude == "99.99" || magnitude == "99.990") return "upper limits";
  return {};
}

std::string GaiaRule(const DelimitedText& text, const std::vector<std::string>& row) {
  for (const char* flag : {"rejected_by_photometry", "rejected_by_variability"}) {
    std::string value = Field(text, row, flag);
    std::transform(value.begin(), value.end(), value.begin(), ::tolower);
    if (value == "true" || value == "1") return "rejected rows";
  }
  return {};
}

std::string NoRule(const DelimitedText&, const std::vector<std::string>&) {
  return {};
}

const Survey Surveys[] = {
    {"AAVSO download",
     "JD",
     "",
     "Magnitude",
     "Uncertainty",
     "Band",
     {TimeStandard::Utc, TimeReference::Julian, 0},
     AavsoRule},
    {"ZTF light curve",
     "hjd",
     "mjd",
     "mag",
     "magerr",
     "filtercode",
     {TimeStandard::Unknown, TimeReference::Heliocentric, 0},
     ZtfRule},
    {"ASAS-SN light curve",
     "HJD",
     "",
     "mag",
     "mag_err",
     "Filter",
     {TimeStandard::Utc, TimeReference::Heliocentric, 0},
     AsasSnRule},
    // Gaia times are barycentric TCB days from 2010-01-01T00:00 (JD 2455197.5).
    {"Gaia epoch photometry",
     "time",
     "",
     "mag",
     "",
     "band",
     {TimeStandard::Unknown, TimeReference::Barycentric, 2455197.5L},
     GaiaRule},
};

bool Has(const DelimitedText& text, const char* name) {
  return *name != '\0' && ColumnIndex(text.Names, name) >= 0;
}

// A long table of no known survey: its values are in the first other column holding a number.
int FirstNumberColumn(const DelimitedText& text, const std::vector<int>& taken) {
  for (int k = 0; k < static_cast<int>(text.Names.size()); ++k) {
    if (std::find(taken.begin(), taken.end(), k) != taken.end()) continue;
    for (const auto& row : text.Rows) {
      Real value;
      if (ReadCell(row[k], value) == CellKind::Number) return k;
    }
  }
  return -1;
}

}  // namespace

std::optional<ImportedTable> SurveyTable(const DelimitedText& text, const ImportRequest& request) {
  const Survey* survey = nullptr;
  for (const Survey& known : Surveys)
    if ((Has(text, known.Time) || Has(text, known.Time2)) && Has(text, known.Value) &&
        Has(text, known.Band)) {
      survey = &known;
      break;
    }
  if (!survey && request.BandColumn.empty()) return std::nullopt;
  const Survey generic{"long table", "", "", "", "", "", {}, NoRule};
  if (!survey) survey = &generic;

  ImportedTable imported;
  imported.Kind = survey->Kind;
  imported.RowsLeftOut = text.RowsLeftOut;
  imported.Values = table::ValueKind::Magnitude;
  auto column = [&](const std::string& wanted, const char* own, const char* what) {
    const std::string name = wanted.empty() ? std::string(own) : wanted;
    const int k = name.empty() ? -1 : ColumnIndex(text.Names, name);
    if (k < 0 && *what != '\0')
      throw base::ConversionError("no " + std::string(what) + " column \"" + name + "\"");
    return k;
  };
  const std::string ownTime = Has(text, survey->Time) ? survey->Time : survey->Time2;
  const int time = TimeColumnIndex(
      text.Names, request.TimeColumn.empty() && survey != &generic ? ownTime : request.TimeColumn);
  const int band = column(request.BandColumn, survey->Band, "band");
  const int object = request.ObjectColumn.empty() ? -1 : column(request.ObjectColumn, "", "object");
  const int value = request.Columns.empty() && survey == &generic
                        ? FirstNumberColumn(text, {time, band, object})
                        : column(request.Columns.empty() ? std::string() : request.Columns.front(),
                                 survey->Value, "value");
  if (value < 0) throw base::ConversionError("no column of values; --columns names it");
  const int error = column({}, survey->Error, "");
  imported.TimeName = text.Names[time];
  if (survey == &generic || !request.TimeColumn.empty()) {
    if (std::optional<table::TimeScale> scale = table::ParseTimeScale(imported.TimeName))
      imported.Times = *scale;
    imported.Values = table::ValueKind::Unknown;
  } else {
    imported.Times = survey->Scale;
    // Without "hjd" a ZTF table has the observatory's modified Julian dates (UTC).
    if (imported.TimeName == "mjd")
      imported.Times = {TimeStandard::Utc, TimeReference::Julian, 2400000.5L};
  }

  // The channels in the order of their first row; each holds a time's value once.
  std::map<std::string, int> channelOf;
  std::vector<std::string> keys;
  struct Point {
    Real Time, Value, Error;
    int Channel;
    bool HasError;
  };
  std::vector<Point> points;
  std::map<std::string, long long> leftOut;
  const std::size_t keyLimit = table::MaxChannels / (request.Errors && error >= 0 ? 2 : 1);
  for (const auto& row : text.Rows) {
    Real t, v, e = 0;
    if (ReadCell(row[time], t) != CellKind::Number) {
      ++imported.RowsLeftOut;
      continue;
    }
    const std::string reason = survey->Rule(text, row);
    if (!reason.empty()) {
      ++leftOut[reason];
      continue;
    }
    if (ReadCell(row[value], v) != CellKind::Number) {
      ++leftOut["rows without a value"];
      continue;
    }
    const bool hasError = error >= 0 && ReadCell(row[error], e) == CellKind::Number;
    const std::string key = (object >= 0 ? row[object] + " " : std::string()) + row[band];
    // Each band costs a column over every time: no more than the table can show.
    if (!channelOf.count(key) && keys.size() >= keyLimit) {
      ++leftOut["rows of bands beyond the channels"];
      continue;
    }
    auto [at, added] = channelOf.emplace(key, static_cast<int>(keys.size()));
    if (added) keys.push_back(key);
    points.push_back({t, v, e, at->second, hasError});
  }
  for (const auto& [reason, count] : leftOut)
    imported.Notes.push_back(reason + ": " + std::to_string(count) + " left out");

  std::vector<Real> times;
  for (const Point& point : points) times.push_back(point.Time);
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  imported.Time = times;
  const bool errors = request.Errors && error >= 0;
  for (const std::string& key : keys) {
    imported.Columns.push_back(
        {key, std::vector<Real>(times.size()), std::vector<std::uint8_t>(times.size())});
    if (errors)
      imported.Columns.push_back(
          {key + " err", std::vector<Real>(times.size()), std::vector<std::uint8_t>(times.size())});
  }
  long long repeated = 0;
  for (const Point& point : points) {
    const std::size_t r = static_cast<std::size_t>(
        std::lower_bound(times.begin(), times.end(), point.Time) - times.begin());
    const std::size_t k = static_cast<std::size_t>(point.Channel) * (errors ? 2 : 1);
    ImportedColumn& cell = imported.Columns[k];
    if (cell.Present[r]) {
      ++repeated;
      continue;
    }
    cell.Value[r] = point.Value;
    cell.Present[r] = 1;
    if (errors && point.HasError) {
      imported.Columns[k + 1].Value[r] = point.Error;
      imported.Columns[k + 1].Present[r] = 1;
    }
  }
  if (repeated > 0)
    imported.Notes.push_back("repeated observations: " + std::to_string(repeated) + " left out");
  return imported;
}

}  // namespace zet::formats
