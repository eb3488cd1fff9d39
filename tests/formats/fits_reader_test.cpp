// TESS-like light curves written here with cfitsio, read through the document's load.
#include "formats/fits_reader.h"

#include <fitsio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/line_reader.h"
#include "formats/import.h"
#include "table/time_scale.h"
#include "support/near.h"
#include "support/temp_dir.h"
#include "table/document.h"

namespace zet::formats {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct LightCurve {
  std::vector<double> Time, Sap, Pdcsap;
  std::vector<long> Quality;
};

// A primary header and one binary table as the TESS pipeline writes them, in the columns and
// keywords the reader uses.
std::string WriteLightCurve(const zet::testing::TempDir& dir, const std::string& name,
                            const LightCurve& curve) {
  const std::string path = dir / name;
  fitsfile* file = nullptr;
  int status = 0;
  fits_create_file(&file, ("!" + path).c_str(), &status);
  fits_create_img(file, 8, 0, nullptr, &status);
  char* types[] = {const_cast<char*>("TIME"),
                   const_cast<char*>("SAP_FLUX"),
                   const_cast<char*>("SAP_FLUX_ERR"),
                   const_cast<char*>("PDCSAP_FLUX"),
                   const_cast<char*>("PDCSAP_FLUX_ERR"),
                   const_cast<char*>("QUALITY")};
  char* forms[] = {const_cast<char*>("D"), const_cast<char*>("E"), const_cast<char*>("E"),
                   const_cast<char*>("E"), const_cast<char*>("E"), const_cast<char*>("J")};
  fits_create_tbl(file, BINARY_TBL, 0, 6, types, forms, nullptr, "LIGHTCURVE", &status);
  fits_write_key_str(file, "TELESCOP", "TESS", nullptr, &status);
  long whole = 2457000;
  double fraction = 0;
  fits_write_key(file, TLONG, "BJDREFI", &whole, nullptr, &status);
  fits_write_key(file, TDOUBLE, "BJDREFF", &fraction, nullptr, &status);
  fits_write_key_str(file, "TIMESYS", "TDB", nullptr, &status);
  fits_write_key_str(file, "TIMEREF", "SOLARSYSTEM", nullptr, &status);
  fits_write_key_str(file, "TIMEUNIT", "d", nullptr, &status);
  const long rows = static_cast<long>(curve.Time.size());
  std::vector<double> errors(curve.Time.size(), 0.5);
  auto column = [&](int number, const std::vector<double>& values) {
    fits_write_col(file, TDOUBLE, number, 1, 1, rows, const_cast<double*>(values.data()), &status);
  };
  column(1, curve.Time);
  column(2, curve.Sap);
  column(3, errors);
  column(4, curve.Pdcsap);
  column(5, errors);
  fits_write_col(file, TLONG, 6, 1, 1, rows, const_cast<long*>(curve.Quality.data()), &status);
  fits_close_file(file, &status);
  if (status != 0) ADD_FAILURE() << "cfitsio status " << status;
  return path;
}

const LightCurve Sector1{{1437.98, 1438.00, NaN, 1438.04, 1438.06},
                         {100, 101, 102, 103, 104},
                         {200, 201, 202, NaN, 204},
                         {0, 0, 0, 0, 128}};
const LightCurve Sector2{{1465.10, 1465.12}, {110, 111}, {210, 211}, {0, 0}};

struct Read {
  table::ObservationTable Table;
  table::LoadResult Result;
};

Read Load(const std::vector<std::string>& files, const ImportRequest& request) {
  Read read;
  table::DocumentState document;
  document.ChannelReader = ChannelReaderFor(request);
  table::SessionSettings settings;
  read.Result = table::OpenDocument(read.Table, document, settings, files, true, {1});
  return read;
}

int Present(const table::ObservationTable& table, int channel) {
  int present = 0;
  for (int r = 1; r <= table.RowCount; ++r) present += table.Present(r, channel);
  return present;
}

struct Case {
  const char* Name;
  std::function<void(ImportRequest&)> Ask;
  std::vector<std::string> Captions;
  std::vector<int> Present;
  int Rows;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.Name;
}

// One sector: a row without a time, a NaN flux and a QUALITY flag.
const std::vector<Case> Cases = {
    {"PdcsapByDefault", {}, {"PDCSAP_FLUX"}, {2}, 2},
    {"Sap", [](ImportRequest& r) { r.Flux = FluxColumn::Sap; }, {"SAP_FLUX"}, {3}, 3},
    {"NoMaskKeepsFlaggedCells",
     [](ImportRequest& r) { r.QualityMask = 0; },
     {"PDCSAP_FLUX"},
     {3},
     3},
    {"MaskOfOtherBits", [](ImportRequest& r) { r.QualityMask = 1; }, {"PDCSAP_FLUX"}, {3}, 3},
    {"Errors",
     [](ImportRequest& r) { r.Errors = true; },
     {"PDCSAP_FLUX", "PDCSAP_FLUX_ERR"},
     {2, 2},
     2},
    {"OtherColumns",
     [](ImportRequest& r) {
       r.TimeColumn = "time";
       r.Columns = {"SAP_FLUX", "QUALITY"};
     },
     {"SAP_FLUX", "QUALITY"},
     {3, 3},
     3},
};

class FitsReaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(FitsReaderTest, ColumnsFlagsAndTheHeadersTimeScale) {
  const Case& c = GetParam();
  zet::testing::TempDir dir;
  ImportRequest request;
  if (c.Ask) c.Ask(request);
  const Read read = Load({WriteLightCurve(dir, "tess.fits", Sector1)}, request);
  std::vector<std::string> captions;
  std::vector<int> present;
  for (int k = 1; k <= read.Table.ChannelCount; ++k) {
    captions.push_back(read.Table.Caption(k));
    present.push_back(Present(read.Table, k));
  }
  EXPECT_EQ(captions, c.Captions);
  EXPECT_EQ(present, c.Present);
  EXPECT_EQ(read.Table.RowCount, c.Rows);
  EXPECT_EQ(table::TimeScaleText(read.Table.Times), "BJD_TDB - 2457000");
  EXPECT_EQ(read.Result.Report.LinesLeftOut, 1);  // the row without a time
}

INSTANTIATE_TEST_SUITE_P(Sector, FitsReaderTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FitsReader, SectorsMergeIntoOneChannelAndValuesAreRead) {
  zet::testing::TempDir dir;
  const Read read = Load(
      {WriteLightCurve(dir, "s1.fits", Sector1), WriteLightCurve(dir, "s2.fits", Sector2)}, {});
  ASSERT_EQ(read.Table.ChannelCount, 1);
  EXPECT_EQ(read.Table.RowCount, 4);
  EXPECT_EQ(Present(read.Table, 1), 4);
  EXPECT_TRUE(zet::testing::Near(read.Table.Time[1], 1437.98L, 1e-12L));
  EXPECT_TRUE(zet::testing::Near(read.Table.Time[4], 1465.12L, 1e-12L));
  EXPECT_TRUE(zet::testing::Near(read.Table.Channels[1].Value[4], 211, 1e-9L));
  EXPECT_EQ(read.Table.Values, table::ValueKind::Flux);
  ASSERT_EQ(read.Result.Report.Read.size(), 1u);
  EXPECT_NE(read.Result.Report.Read[0].find("TESS light curve"), std::string::npos);
  EXPECT_NE(read.Result.Report.Read[0].find("s2.fits"), std::string::npos);
}

TEST(FitsReader, TheFileIsKnownByItsBytesAndDamageIsAnIoError) {
  zet::testing::TempDir dir;
  const std::string fits = WriteLightCurve(dir, "tess.fits", Sector1);
  std::filesystem::copy_file(fits, dir / "tess.lc");
  EXPECT_EQ(KindOf(dir / "tess.lc", {}), FileKind::Fits);
  EXPECT_THROW(Load({dir.Write("broken.fits", "SIMPLE  = T\nnot really")}, {}), base::IoError);
  // A header byte that is not text (cfitsio would copy past a buffer on some of these).
  std::string bytes = base::ReadFileText(fits, 1 << 20);
  bytes[2880 + 80 * 9 + 12] = '\xff';
  EXPECT_THROW(Load({dir.Write("damaged.fits", bytes)}, {}), base::IoError);
  // A table claiming more rows than the file holds.
  bytes = base::ReadFileText(fits, 1 << 20);
  const std::size_t rows = bytes.find("NAXIS2  =");
  ASSERT_NE(rows, std::string::npos);
  bytes.replace(rows + 10, 20, "            99999999");
  EXPECT_THROW(Load({dir.Write("claims.fits", bytes)}, {}), base::IoError);
  ImportRequest missing;
  missing.Columns = {"FLUX"};
  EXPECT_THROW(Load({fits}, missing), base::ConversionError);
}

}  // namespace
}  // namespace zet::formats
