#include "formats/fits_writer.h"

#include <fitsio.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/errors.h"

namespace zet::formats {

namespace {

void Check(int status) {
  if (status == 0) return;
  char reason[FLEN_STATUS] = {};
  fits_get_errstatus(status, reason);
  throw base::IoError("FITS table", reason);
}

const char* TimeSystem(table::TimeStandard standard) {
  switch (standard) {
    case table::TimeStandard::Utc:
      return "UTC";
    case table::TimeStandard::Tt:
      return "TT";
    case table::TimeStandard::Tdb:
      return "TDB";
    case table::TimeStandard::Unknown:
      break;
  }
  return nullptr;
}

const char* TimeReferencePosition(table::TimeReference reference) {
  switch (reference) {
    case table::TimeReference::Julian:
      return "TOPOCENT";
    case table::TimeReference::Heliocentric:
      return "HELIOCEN";
    case table::TimeReference::Barycentric:
      return "SOLARSYSTEM";
    case table::TimeReference::Unknown:
      break;
  }
  return nullptr;
}

// The memory file and its buffer, released on every path.
struct MemoryFits {
  fitsfile* File = nullptr;
  void* Buffer = nullptr;
  size_t Size = 2880;
  ~MemoryFits() {
    int status = 0;
    if (File) fits_close_file(File, &status);
    std::free(Buffer);
  }
};

void WriteKey(fitsfile* file, const char* key, const char* value, const char* comment) {
  int status = 0;
  fits_write_key_str(file, key, value, comment, &status);
  Check(status);
}

}  // namespace

std::string FitsBytes(const table::ObservationTable& table, const ExportTable& columns) {
  std::vector<std::string> names{"TIME"};
  if (columns.Fold) names.insert(names.begin(), "PHASE");
  for (const ExportColumn& column : columns.Columns) {
    names.push_back(column.Name);
    if (column.Errors) names.push_back(column.Name + "_err");
  }
  std::vector<char*> types, forms, units;
  std::vector<std::string> unitTexts{"d"};
  if (columns.Fold) unitTexts.insert(unitTexts.begin(), "");
  unitTexts.resize(names.size(), columns.Unit);
  std::string form = "D";
  for (std::size_t i = 0; i < names.size(); ++i) {
    types.push_back(names[i].data());
    forms.push_back(form.data());
    units.push_back(unitTexts[i].data());
  }

  MemoryFits fits;
  fits.Buffer = std::malloc(fits.Size);
  if (!fits.Buffer) throw std::bad_alloc();
  int status = 0;
  fits_create_memfile(&fits.File, &fits.Buffer, &fits.Size, 2880 * 16, std::realloc, &status);
  Check(status);
  fits_create_tbl(fits.File, BINARY_TBL, 0, static_cast<int>(names.size()), types.data(),
                  forms.data(), units.data(), "LIGHTCURVE", &status);
  Check(status);
  const table::TimeScale& scale = table.Times;
  WriteKey(fits.File, "TIMEUNIT", "d", "unit of TIME");
  if (const char* system = TimeSystem(scale.Standard))
    WriteKey(fits.File, "TIMESYS", system, "time scale of TIME");
  if (const char* position = TimeReferencePosition(scale.Reference))
    WriteKey(fits.File, "TIMEREF", position, "where TIME is referred to");
  if (scale.Known()) {
    const double whole = static_cast<double>(std::floor(scale.Offset));
    const double fraction = static_cast<double>(scale.Offset - std::floor(scale.Offset));
    const bool barycentric = scale.Reference == table::TimeReference::Barycentric;
    long wholeDays = static_cast<long>(whole);
    fits_write_key_lng(fits.File, barycentric ? "BJDREFI" : "JDREFI", wholeDays,
                       "integer part of the Julian date of TIME = 0", &status);
    fits_write_key_dbl(fits.File, barycentric ? "BJDREFF" : "JDREFF", fraction, -15,
                       "fraction of the Julian date of TIME = 0", &status);
    Check(status);
  }
  if (const auto& fold = columns.Fold) {
    fits_write_key_dbl(fits.File, "PH_EPOCH", static_cast<double>(fold->Epoch), -17,
                       "T0 of PHASE, on the time scale of TIME", &status);
    fits_write_key_dbl(fits.File, "PH_PER", static_cast<double>(fold->Period), -17,
                       "[d] period P of PHASE", &status);
    fits_write_key_dbl(fits.File, "PH_QUAD", static_cast<double>(fold->Quadratic), -17,
                       "[d] Q of T0 + P E + Q E^2", &status);
    Check(status);
  }

  const long long rows = static_cast<long long>(columns.Rows.size());
  std::vector<double> cells(columns.Rows.size());
  const double absent = std::numeric_limits<double>::quiet_NaN();
  auto writeColumn = [&](int number) {
    if (rows > 0) fits_write_col(fits.File, TDOUBLE, number, 1, 1, rows, cells.data(), &status);
    Check(status);
  };
  int number = 1;
  if (columns.Fold) {
    for (std::size_t i = 0; i < cells.size(); ++i)
      cells[i] = static_cast<double>(table.Time[columns.Rows[i]]);
    writeColumn(number++);
  }
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = static_cast<double>(ExportTimeOf(table, columns, columns.Rows[i]));
  writeColumn(number++);
  for (const ExportColumn& column : columns.Columns) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int r = columns.Rows[i];
      cells[i] = table.Present(r, column.Channel)
                     ? static_cast<double>(table.Channels[column.Channel].Value[r])
                     : absent;
    }
    writeColumn(number++);
    if (!column.Errors) continue;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int r = columns.Rows[i];
      const auto error = ErrorOf(table, r, column.Channel);
      cells[i] = table.Present(r, column.Channel) && error ? *error : absent;
    }
    writeColumn(number++);
  }
  // The end of the last data unit, fill included, is the file's length.
  LONGLONG headStart = 0, dataStart = 0, dataEnd = 0;
  fits_flush_file(fits.File, &status);
  fits_get_hduaddrll(fits.File, &headStart, &dataStart, &dataEnd, &status);
  Check(status);
  fits_close_file(fits.File, &status);
  fits.File = nullptr;
  Check(status);
  return std::string(static_cast<const char*>(fits.Buffer), static_cast<std::size_t>(dataEnd));
}

}  // namespace zet::formats
