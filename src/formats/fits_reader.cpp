#include "formats/fits_reader.h"

#include <fitsio.h>

#include <cmath>
#include <memory>
#include <string_view>

#include "base/errors.h"
#include "base/line_reader.h"
#include "table/time_scale.h"

namespace zet::formats {
namespace {

using table::TimeReference;
using table::TimeStandard;

struct FitsCloser {
  void operator()(fitsfile* file) const {
    int status = 0;
    fits_close_file(file, &status);
  }
};
using FitsFile = std::unique_ptr<fitsfile, FitsCloser>;

[[noreturn]] void Fail(const std::string& fileName, int status) {
  char text[FLEN_STATUS] = {};
  fits_get_errstatus(status, text);
  fits_clear_errmsg();
  throw base::IoError(fileName, text);
}

std::string Keyword(fitsfile* file, const char* name) {
  char value[FLEN_VALUE] = {};
  int status = 0;
  if (fits_read_key(file, TSTRING, name, value, nullptr, &status) != 0) {
    fits_clear_errmsg();
    return {};
  }
  return value;
}

bool Number(fitsfile* file, const char* name, double& value) {
  int status = 0;
  if (fits_read_key(file, TDOUBLE, name, &value, nullptr, &status) == 0) return true;
  fits_clear_errmsg();
  return false;
}

int ColumnNumber(fitsfile* file, const std::string& name) {
  int status = 0, number = 0;
  std::string wanted = name;
  if (fits_get_colnum(file, CASEINSEN, wanted.data(), &number, &status) != 0) {
    fits_clear_errmsg();
    return 0;
  }
  return number;
}

table::TimeScale ScaleOf(fitsfile* file) {
  table::TimeScale scale;
  double whole = 0, fraction = 0, reference = 0;
  if (Number(file, "BJDREFI", whole)) {
    Number(file, "BJDREFF", fraction);
    scale.Offset = static_cast<Real>(whole) + static_cast<Real>(fraction);
    scale.Reference = TimeReference::Barycentric;
  } else if (Number(file, "BJDREF", reference)) {
    scale.Offset = reference;
    scale.Reference = TimeReference::Barycentric;
  } else if (Number(file, "MJDREF", reference)) {
    scale.Offset = static_cast<Real>(reference) + 2400000.5L;
  } else if (Number(file, "JDREF", reference)) {
    scale.Offset = reference;
  }
  const std::string where = Keyword(file, "TIMEREF");
  if (where == "SOLARSYSTEM")
    scale.Reference = TimeReference::Barycentric;
  else if (where == "HELIOCENTRIC")
    scale.Reference = TimeReference::Heliocentric;
  else if (where == "LOCAL" || where == "GEOCENTER" || where == "TOPOCENTER")
    scale.Reference = TimeReference::Julian;
  else if (scale.Reference == TimeReference::Unknown && scale.Offset != 0)
    scale.Reference = TimeReference::Julian;
  const std::string system = Keyword(file, "TIMESYS");
  if (system == "TDB")
    scale.Standard = TimeStandard::Tdb;
  else if (system == "UTC")
    scale.Standard = TimeStandard::Utc;
  else if (system == "TT" || system == "TDT")
    scale.Standard = TimeStandard::Tt;
  return scale;
}

// One column as reals; null and NaN cells absent.
void ReadColumn(fitsfile* file, const std::string& fileName, int column, long rows,
                std::vector<Real>& values, std::vector<std::uint8_t>& present) {
  std::vector<double> cells(static_cast<std::size_t>(rows));
  std::vector<char> nulls(static_cast<std::size_t>(rows));
  int status = 0, anyNull = 0;
  if (rows > 0 && fits_read_colnull(file, TDOUBLE, column, 1, 1, rows, cells.data(), nulls.data(),
                                    &anyNull, &status) != 0)
    Fail(fileName, status);
  values.resize(cells.size());
  present.resize(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    present[i] = nulls[i] == 0 && std::isfinite(cells[i]);
    values[i] = present[i] ? static_cast<Real>(cells[i]) : 0;
  }
}

constexpr std::size_t Block = 2880, Card = 80;

// The integer value of a header card "NAME    =    value"; false when the card is another.
bool CardNumber(std::string_view card, std::string_view name, long long& value) {
  if (card.substr(0, name.size()) != name || card.substr(8, 2) != "= ") return false;
  for (std::size_t k = name.size(); k < 8; ++k)
    if (card[k] != ' ') return false;
  std::size_t at = 10;
  while (at < Card && card[at] == ' ') ++at;
  bool negative = at < Card && card[at] == '-';
  if (negative) ++at;
  value = 0;
  for (; at < Card && card[at] >= '0' && card[at] <= '9'; ++at)
    if ((value = value * 10 + (card[at] - '0')) > (1LL << 50)) return false;
  if (negative) value = -value;
  return true;
}

// Every header of the file holds text cards only, and every data unit lies within the file.
// cfitsio trusts its headers further than a damaged file deserves, so they are checked first.
void CheckHeaders(const std::string& fileName) {
  const std::string bytes = base::ReadFileText(fileName, std::size_t(1) << 34);
  std::size_t at = 0;
  while (at < bytes.size()) {
    long long bitpix = 0, axes = 0, pcount = 0, gcount = 1, elements = 1;
    bool ended = false;
    while (!ended) {
      if (at + Block > bytes.size()) throw base::IoError(fileName, "a FITS header is cut short");
      for (std::size_t c = at; c < at + Block; c += Card) {
        const std::string_view card(bytes.data() + c, Card);
        for (char ch : card)
          if (ch < ' ' || ch > '~')
            throw base::IoError(fileName, "a FITS header holds bytes that are not text");
        if (ended) continue;
        long long value = 0;
        if (card.substr(0, 8) == "END     ") ended = true;
        if (CardNumber(card, "BITPIX", value)) bitpix = value;
        if (CardNumber(card, "NAXIS", value)) axes = value;
        if (CardNumber(card, "PCOUNT", value)) pcount = value;
        if (CardNumber(card, "GCOUNT", value)) gcount = value;
        for (long long k = 1; k <= axes && k <= 999; ++k)
          if (CardNumber(card, "NAXIS" + std::to_string(k), value)) {
            if (value < 0 || (value > 0 && elements > (1LL << 50) / value))
              throw base::IoError(fileName, "a FITS header claims more data than the file holds");
            elements *= value;
          }
      }
      at += Block;
    }
    const long long bytesPer = (bitpix < 0 ? -bitpix : bitpix) / 8;
    const long long data = axes == 0 ? 0 : bytesPer * gcount * (pcount + elements);
    if (data < 0 || static_cast<unsigned long long>(data) > bytes.size() - at)
      throw base::IoError(fileName, "a FITS header claims more data than the file holds");
    at += (static_cast<std::size_t>(data) + Block - 1) / Block * Block;
  }
}

}  // namespace

bool LooksFits(const std::string& firstBytes) {
  return firstBytes.rfind("SIMPLE  =", 0) == 0;
}

ImportedTable ReadFitsTable(const std::string& fileName, const ImportRequest& request) {
  CheckHeaders(fileName);
  fitsfile* raw = nullptr;
  int status = 0;
  // The name as it is: cfitsio's extended syntax would read "[1]" or "-" in it as instructions.
  if (fits_open_diskfile(&raw, fileName.c_str(), READONLY, &status) != 0) Fail(fileName, status);
  FitsFile file(raw);
  const std::string timeName = request.TimeColumn.empty() ? "TIME" : request.TimeColumn;
  int hdus = 0;
  if (fits_get_num_hdus(raw, &hdus, &status) != 0) Fail(fileName, status);
  int time = 0;
  for (int hdu = 2; hdu <= hdus && time == 0; ++hdu) {
    int type = 0;
    if (fits_movabs_hdu(raw, hdu, &type, &status) != 0) Fail(fileName, status);
    if (type == BINARY_TBL) time = ColumnNumber(raw, timeName);
  }
  if (time == 0)
    throw base::ConversionError(fileName + ": no binary table with a column \"" + timeName + "\"");

  ImportedTable imported;
  const std::string telescope = Keyword(raw, "TELESCOP");
  imported.Kind = telescope.empty() ? "FITS binary table" : telescope + " light curve";
  imported.TimeName = timeName;
  imported.Times = ScaleOf(raw);
  if (!Keyword(raw, "TIMEUNIT").empty() && Keyword(raw, "TIMEUNIT") != "d")
    imported.Notes.push_back("times in \"" + Keyword(raw, "TIMEUNIT") + "\", not days");

  std::vector<std::string> names = request.Columns;
  if (names.empty()) {
    const std::string flux = request.Flux == FluxColumn::Sap ? "SAP_FLUX" : "PDCSAP_FLUX";
    if (ColumnNumber(raw, flux) == 0)
      throw base::ConversionError(fileName + ": no column \"" + flux +
                                  "\"; --columns names others");
    names.push_back(flux);
    if (request.Errors && ColumnNumber(raw, flux + "_ERR") != 0) names.push_back(flux + "_ERR");
  }
  long rows = 0;
  if (fits_get_num_rows(raw, &rows, &status) != 0) Fail(fileName, status);
  // A header may claim any number of rows; the table holds no more than its capacity.
  if (rows > base::MaxRows) {
    imported.RowsLeftOut += rows - base::MaxRows;
    rows = base::MaxRows;
  }
  std::vector<Real> times;
  std::vector<std::uint8_t> timed;
  ReadColumn(raw, fileName, time, rows, times, timed);

  std::vector<std::uint8_t> good(static_cast<std::size_t>(rows), 1);
  const int quality = ColumnNumber(raw, "QUALITY");
  if (quality != 0) {
    std::vector<Real> flags;
    std::vector<std::uint8_t> flagged;
    ReadColumn(raw, fileName, quality, rows, flags, flagged);
    long long bad = 0;
    for (std::size_t i = 0; i < good.size(); ++i) {
      const auto bits = static_cast<std::uint32_t>(static_cast<long long>(flags[i]));
      good[i] = (bits & request.QualityMask) == 0;
      bad += timed[i] && !good[i];
    }
    if (bad > 0) imported.Notes.push_back(std::to_string(bad) + " rows with QUALITY flags absent");
  }

  std::vector<ImportedColumn> columns;
  for (const std::string& name : names) {
    const int number = ColumnNumber(raw, name);
    if (number == 0) throw base::ConversionError(fileName + ": no column \"" + name + "\"");
    ImportedColumn column{name, {}, {}};
    ReadColumn(raw, fileName, number, rows, column.Value, column.Present);
    columns.push_back(std::move(column));
  }
  imported.Values = names.front().find("FLUX") != std::string::npos  ? table::ValueKind::Flux
                    : names.front().find("MAG") != std::string::npos ? table::ValueKind::Magnitude
                                                                     : table::ValueKind::Unknown;
  for (const ImportedColumn& column : columns) imported.Columns.push_back({column.Name, {}, {}});
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (!timed[i]) {
      ++imported.RowsLeftOut;
      continue;
    }
    imported.Time.push_back(times[i]);
    for (std::size_t k = 0; k < columns.size(); ++k) {
      // An error is present only with its flux.
      const bool pairedError = k > 0 && columns[k].Name == columns[k - 1].Name + "_ERR";
      imported.Columns[k].Value.push_back(columns[k].Value[i]);
      imported.Columns[k].Present.push_back(columns[k].Present[i] && good[i] &&
                                            (!pairedError || columns[k - 1].Present[i]));
    }
  }
  return imported;
}

}  // namespace zet::formats
