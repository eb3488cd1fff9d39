// The ECSV, CSV and FITS forms of one table, read back: the ECSV by a small reader of its
// header and rows, the FITS by cfitsio.
//
// astropy 5.2.1 (Debian's python3-astropy) read the ECSV of FixtureTable("BTJD", Magnitude),
// written to t.ecsv, and of the same table with the scale unknown (u.ecsv), by hand:
//   >>> t = Table.read('t.ecsv'); print(t.colnames, t['V'].unit, t['time'].scale, t['time'].format)
//   ['time', 'V', 'V_err', 'C1'] mag tdb jd
//   >>> print(t['time'].jd1 + t['time'].jd2 - 2457000, t['V'].mask, t.meta)
//   [1437.98123457 1438.0254321  1438.11      ] [False False  True]
//   OrderedDict([('time_scale', 'BJD_TDB - 2457000')])
//   >>> print(t)
//          time           V     V_err     C1
//                        mag     mag     mag
//   ------------------ -------- ------ -------
//   2458437.9812345677  12.8204 0.0051 11.4535
//      2458438.0254321 12.83011 0.0062 11.4601
//           2458438.11       --     --   11.46
//   >>> u = Table.read('u.ecsv'); print(u.colnames, u['time'].unit, type(u['time']),
//   u['time'].description)
//   ['time', 'V', 'V_err', 'C1'] d <class 'astropy.table.column.Column'> unknown
#include <fitsio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "base/errors.h"
#include "formats/csv_writer.h"
#include "formats/ecsv_writer.h"
#include "formats/fits_writer.h"
#include "support/temp_dir.h"

namespace zet::formats {
namespace {

table::ObservationTable FixtureTable(const char* scale, table::ValueKind values) {
  table::ObservationTable table;
  table.ReserveRows(3);
  table.RowCount = 3;
  table.ChannelCount = table.ShownChannels = 2;
  table.HeaderWord = {"V", "C1"};
  const long double times[] = {1437.98123456789L, 1438.0254321L, 1438.11L};
  const long double v[] = {12.8204L, 12.83011L, 0};
  const long double c1[] = {11.4535L, 11.4601L, 11.46L};
  for (int r = 1; r <= 3; ++r) {
    table.Time[r] = times[r - 1];
    table.UseChannel(1);
    table.UseChannel(2);
    table.Channels[1].Value[r] = v[r - 1];
    table.Channels[2].Value[r] = c1[r - 1];
    table.SetPresent(r, 1, r != 3);
    table.SetPresent(r, 2, true);
  }
  table.ErrorPairsOn = true;
  table.ErrorValues.assign(2, std::vector<double>(4, 0));
  table.ErrorValues[1] = {0, 0.0051, 0.0062, 0.0070};
  table.Times = *table::ParseTimeScale(scale);
  table.Values = values;
  return table;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "every line ends in CR LF: " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line, char separator) {
  std::vector<std::string> words;
  std::string word;
  std::istringstream in(line);
  while (std::getline(in, word, separator)) words.push_back(word);
  if (!line.empty() && line.back() == separator) words.emplace_back();
  return words;
}

// What a reader of ECSV needs: the columns with their units, the meta keys, and the cells.
struct EcsvRead {
  std::vector<std::string> Names;
  std::map<std::string, std::string> Units;
  std::map<std::string, std::string> Meta;  // "key: value" lines of the header, indent dropped
  std::vector<std::vector<std::string>> Rows;
};

EcsvRead ReadEcsv(const std::string& text) {
  EcsvRead read;
  const std::vector<std::string> lines = Lines(text);
  EXPECT_EQ(lines.at(0), "# %ECSV 1.0");
  EXPECT_EQ(lines.at(1), "# ---");
  std::size_t i = 2;
  for (; i < lines.size() && lines[i].rfind("#", 0) == 0; ++i) {
    const std::string& line = lines[i];
    const auto name = line.find("{name: ");
    if (line.rfind("# - {name: ", 0) == 0) {
      const std::string fields = line.substr(name + 1, line.rfind('}') - name - 1);
      std::string column;
      for (std::string field : Words(fields, ',')) {
        field.erase(0, field.find_first_not_of(' '));
        if (field.rfind("name: ", 0) == 0) column = field.substr(6);
        if (field.rfind("unit: ", 0) == 0) read.Units[column] = field.substr(6);
      }
      continue;
    }
    std::string body = line.substr(1);
    body.erase(0, body.find_first_not_of(" -{"));
    if (const auto colon = body.find(": "); colon != std::string::npos) {
      std::string value = body.substr(colon + 2);
      if (!value.empty() && value.back() == '}') value.pop_back();
      read.Meta[body.substr(0, colon)] = value;
    }
  }
  read.Names = Words(lines.at(i++), ' ');
  for (; i < lines.size(); ++i) read.Rows.push_back(Words(lines[i], ' '));
  return read;
}

TEST(EcsvWriter, AKnownScaleIsAnAstropyTimeInTwoPartsWithEveryDigit) {
  const table::ObservationTable table = FixtureTable("BTJD", table::ValueKind::Magnitude);
  EcsvRead read = ReadEcsv(EcsvText(table, ExportTableOf(table, 1, 3, {1, 2})));
  EXPECT_EQ(read.Names, (std::vector<std::string>{"time.jd1", "time.jd2", "V", "V_err", "C1"}));
  EXPECT_EQ(read.Units["V"], "mag");
  EXPECT_EQ(read.Units["V_err"], "mag");
  EXPECT_EQ(read.Meta["__class__"], "astropy.time.core.Time");
  EXPECT_EQ(read.Meta["scale"], "tdb");
  EXPECT_EQ(read.Meta["format"], "jd");
  EXPECT_EQ(read.Meta["time_scale"], "'BJD_TDB - 2457000'");
  const std::vector<std::vector<std::string>> rows{
      {"2457000", "1437.98123456789", "12.8204", "0.0051", "11.4535"},
      {"2457000", "1438.0254321", "12.83011", "0.0062", "11.4601"},
      {"2457000", "1438.11", "\"\"", "\"\"", "11.46"}};
  EXPECT_EQ(read.Rows, rows);
}

TEST(EcsvWriter, TimesAstropyHasNoScaleForStayNumbersInDays) {
  for (const char* scale : {"unknown", "HJD_UTC", "JD - 2400000"}) {
    const table::ObservationTable table = FixtureTable(scale, table::ValueKind::Unknown);
    EcsvRead read = ReadEcsv(EcsvText(table, ExportTableOf(table, 2, 3, {2})));
    EXPECT_EQ(read.Names, (std::vector<std::string>{"time", "C1"})) << scale;
    EXPECT_EQ(read.Units["time"], "d") << scale;
    EXPECT_EQ(read.Units.count("C1"), 0u) << "a unit only where the values are known";
    EXPECT_EQ(read.Meta.count("__class__"), 0u) << scale;
    EXPECT_EQ(read.Meta["time_scale"], std::string("'") + scale + "'");
    EXPECT_EQ(read.Rows, (std::vector<std::vector<std::string>>{{"1438.0254321", "11.4601"},
                                                                {"1438.11", "11.46"}}));
  }
}

TEST(ExportTable, NamesAreUniqueAndSafeAndRowsWithoutACellAreLeftOut) {
  table::ObservationTable table = FixtureTable("unknown", table::ValueKind::Unknown);
  table.ErrorPairsOn = false;
  table.HeaderWord = {"V mag", "V_mag"};
  const ExportTable only = ExportTableOf(table, 1, 9, {1});
  EXPECT_EQ(only.Rows, (std::vector<int>{1, 2}));
  const ExportTable both = ExportTableOf(table, 0, 9, {1, 2, 7});
  ASSERT_EQ(both.Columns.size(), 2u);
  EXPECT_EQ(both.Columns[0].Name, "V_mag");
  EXPECT_EQ(both.Columns[1].Name, "V_mag_2");
  EXPECT_EQ(both.Rows, (std::vector<int>{1, 2, 3}));
  table.HeaderWord.clear();
  EXPECT_EQ(ExportTableOf(table, 1, 3, {2}).Columns[0].Name, "channel_2");
}

TEST(CsvWriter, OneHeaderRowNamedForTheScaleAndEmptyAbsentCells) {
  const table::ObservationTable known = FixtureTable("BTJD", table::ValueKind::Magnitude);
  EXPECT_EQ(Lines(CsvText(known, ExportTableOf(known, 1, 3, {1, 2}))),
            (std::vector<std::string>{"BJD_TDB - 2457000,V,V_err,C1",
                                      "1437.98123456789,12.8204,0.0051,11.4535",
                                      "1438.0254321,12.83011,0.0062,11.4601", "1438.11,,,11.46"}));
  const table::ObservationTable unknown = FixtureTable("unknown", table::ValueKind::Unknown);
  EXPECT_EQ(Lines(CsvText(unknown, ExportTableOf(unknown, 3, 3, {2}))),
            (std::vector<std::string>{"time,C1", "1438.11,11.46"}));
}

// The FITS bytes as a file, opened by cfitsio at its table.
struct FitsRead {
  explicit FitsRead(const std::string& bytes) {
    const std::string path = folder.Write("t.fits", bytes);
    fits_open_table(&file, path.c_str(), READONLY, &status);
  }
  ~FitsRead() {
    int ignored = 0;
    if (file) fits_close_file(file, &ignored);
  }
  std::string Key(const char* key) {
    char value[FLEN_VALUE] = {};
    int keyStatus = 0;
    fits_read_key(file, TSTRING, key, value, nullptr, &keyStatus);
    return keyStatus == 0 ? value : "(none)";
  }
  std::vector<double> Column(const char* name) {
    int number = 0;
    fits_get_colnum(file, CASEINSEN, const_cast<char*>(name), &number, &status);
    long rows = 0;
    fits_get_num_rows(file, &rows, &status);
    std::vector<double> cells(static_cast<std::size_t>(rows));
    if (rows > 0)
      fits_read_col(file, TDOUBLE, number, 1, 1, rows, nullptr, cells.data(), nullptr, &status);
    return cells;
  }
  zet::testing::TempDir folder;
  fitsfile* file = nullptr;
  int status = 0;
};

TEST(FitsWriter, ABinaryTableWithTheScaleInTheHeaderAndNanForAbsentCells) {
  const table::ObservationTable table = FixtureTable("BTJD", table::ValueKind::Magnitude);
  const std::string bytes = FitsBytes(table, ExportTableOf(table, 1, 3, {1, 2}));
  EXPECT_EQ(bytes.size() % 2880, 0u);
  FitsRead read(bytes);
  ASSERT_EQ(read.status, 0);
  EXPECT_EQ(read.Key("EXTNAME"), "LIGHTCURVE");
  EXPECT_EQ(read.Key("TIMESYS"), "TDB");
  EXPECT_EQ(read.Key("TIMEREF"), "SOLARSYSTEM");
  EXPECT_EQ(read.Key("TIMEUNIT"), "d");
  EXPECT_EQ(read.Key("BJDREFI"), "2457000");
  EXPECT_EQ(read.Key("BJDREFF"), "0.");
  EXPECT_EQ(read.Key("TUNIT2"), "mag");
  EXPECT_EQ(read.Column("TIME"), (std::vector<double>{1437.98123456789, 1438.0254321, 1438.11}));
  const std::vector<double> v = read.Column("V");
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0], 12.8204);
  EXPECT_TRUE(std::isnan(v[2]));
  const std::vector<double> errors = read.Column("V_err");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[1], 0.0062);
  EXPECT_TRUE(std::isnan(errors[2])) << "an absent value has no error";
  EXPECT_EQ(read.Column("C1"), (std::vector<double>{11.4535, 11.4601, 11.46}));
  EXPECT_EQ(read.status, 0);
}

TEST(FitsWriter, AnUnknownScaleWritesNoScaleKeysAndAnEmptyTableIsAFile) {
  const table::ObservationTable table = FixtureTable("unknown", table::ValueKind::Unknown);
  FitsRead read(FitsBytes(table, ExportTableOf(table, 5, 9, {1})));
  ASSERT_EQ(read.status, 0);
  EXPECT_EQ(read.Key("TIMESYS"), "(none)");
  EXPECT_EQ(read.Key("JDREFI"), "(none)");
  EXPECT_EQ(read.Key("TUNIT2"), "(none)");
  EXPECT_TRUE(read.Column("V").empty());
}

// A folded table: Time holds phases, SavedTime the real times, as the fold leaves them.
table::ObservationTable FoldedTable() {
  table::ObservationTable table = FixtureTable("BTJD", table::ValueKind::Magnitude);
  table.SavedTime = table.Time;
  table.Time[1] = 0.25L;
  table.Time[2] = 0.5L;
  table.Time[3] = 1.25L;
  return table;
}

TEST(TableWriters, AFoldedTableWritesItsPhaseBeforeTheRealTimeWithTheElements) {
  const table::ObservationTable table = FoldedTable();
  const PhaseFold fold{1437.9L, 0.125L, 0};
  const ExportTable columns = ExportTableOf(table, 1, 3, {2}, fold);

  EcsvRead ecsv = ReadEcsv(EcsvText(table, columns));
  EXPECT_EQ(ecsv.Names, (std::vector<std::string>{"phase", "time.jd1", "time.jd2", "C1"}));
  EXPECT_EQ(ecsv.Meta["time_scale"], "'BJD_TDB - 2457000'");
  EXPECT_EQ(ecsv.Meta["phase_epoch"], "1437.9");
  EXPECT_EQ(ecsv.Meta["phase_period"], "0.125");
  EXPECT_EQ(ecsv.Meta["phase_quadratic"], "0");
  EXPECT_EQ(ecsv.Meta["scale"], "tdb");
  EXPECT_EQ(ecsv.Rows, (std::vector<std::vector<std::string>>{
                           {"0.25", "2457000", "1437.98123456789", "11.4535"},
                           {"0.5", "2457000", "1438.0254321", "11.4601"},
                           {"1.25", "2457000", "1438.11", "11.46"}}));
  EXPECT_NE(EcsvText(table, columns).find("phase of T0 = 1437.9 (BJD_TDB - 2457000), P = 0.125"),
            std::string::npos);

  EXPECT_EQ(Lines(CsvText(table, columns)),
            (std::vector<std::string>{"phase,BJD_TDB - 2457000,C1", "0.25,1437.98123456789,11.4535",
                                      "0.5,1438.0254321,11.4601", "1.25,1438.11,11.46"}));

  FitsRead fits(FitsBytes(table, columns));
  ASSERT_EQ(fits.status, 0);
  EXPECT_EQ(fits.Column("PHASE"), (std::vector<double>{0.25, 0.5, 1.25}));
  EXPECT_EQ(fits.Column("TIME"), (std::vector<double>{1437.98123456789, 1438.0254321, 1438.11}));
  EXPECT_EQ(fits.Key("TTYPE2"), "TIME");
  EXPECT_EQ(std::stod(fits.Key("PH_EPOCH")), 1437.9);
  EXPECT_EQ(std::stod(fits.Key("PH_PER")), 0.125);
  EXPECT_EQ(fits.Key("TUNIT3"), "mag");
  EXPECT_EQ(fits.status, 0);

  // The name of the phase column is the fold's own.
  table::ObservationTable named = FoldedTable();
  named.HeaderWord = {"V", "phase"};
  EXPECT_EQ(ExportTableOf(named, 1, 3, {2}, fold).Columns[0].Name, "phase_2");
  EXPECT_EQ(ExportTableOf(named, 1, 3, {2}).Columns[0].Name, "phase");
}

}  // namespace
}  // namespace zet::formats
