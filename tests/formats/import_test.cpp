// Files from elsewhere through the document's load: each fixture gives its channels, captions,
// present and absent cells, time scale and what the load says it read and left out.
#include "formats/import.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "support/near.h"
#include "support/temp_dir.h"
#include "table/document.h"
#include "table/time_scale.h"

namespace zet::formats {
namespace {

struct Loaded {
  table::ObservationTable Table;
  table::LoadResult Result;
};

Loaded Load(const std::vector<std::string>& files, const ImportRequest& request) {
  Loaded loaded;
  table::DocumentState document;
  document.ChannelReader = ChannelReaderFor(request);
  table::SessionSettings settings;
  loaded.Result = table::OpenDocument(loaded.Table, document, settings, files, true, {1});
  return loaded;
}

std::vector<std::string> Captions(const table::ObservationTable& table) {
  std::vector<std::string> captions;
  for (int c = 1; c <= table.ChannelCount; ++c) captions.push_back(table.Caption(c));
  return captions;
}

std::vector<int> PresentCounts(const table::ObservationTable& table) {
  std::vector<int> counts;
  for (int c = 1; c <= table.ChannelCount; ++c) {
    int present = 0;
    for (int r = 1; r <= table.RowCount; ++r) present += table.Present(r, c);
    counts.push_back(present);
  }
  return counts;
}

bool Says(const table::LoadReport& report, const std::string& part) {
  for (const auto* list : {&report.Notes, &report.Read})
    for (const std::string& line : *list)
      if (line.find(part) != std::string::npos) return true;
  return report.Text().find(part) != std::string::npos;
}

struct Case {
  const char* Name;
  const char* File;
  const char* Text;
  std::function<void(ImportRequest&)> Ask;
  std::vector<std::string> Captions;
  std::vector<int> Present;
  int Rows;
  const char* Scale;
  std::vector<std::string> Said;  // parts of what the report says
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.Name;
}

const char* const Aavso =
    "JD,Magnitude,Uncertainty,Band,Observer Code,Comments,Validation Flag,Star Name\n"
    "2460320.25010,12.820,0.012,V,ABC,\"clear, calm\",Z,SS Cyg\n"
    "2460320.25010,13.410,0.020,B,ABC,,Z,SS Cyg\n"
    "2460320.30000,12.835,0.011,V,DEF,,V,SS Cyg\n"
    "2460320.35000,<13.5,,V,GHI,,U,SS Cyg\n"
    "2460320.40000,11.2,0.3,V,JKL,,T,SS Cyg\n"
    "2460320.45000,12.850,,V,ABC,,Z,SS Cyg\n";

const char* const Ztf =
    "oid,expid,hjd,mjd,mag,magerr,catflags,filtercode,ra,dec\n"
    "633207400001234,101,2458300.71234,58300.21000,15.512,0.014,0,zg,310.1,44.2\n"
    "633207400001235,102,2458300.71234,58300.21000,15.102,0.012,0,zr,310.1,44.2\n"
    "633207400001234,103,2458301.70011,58301.19800,15.498,0.013,32768,zg,310.1,44.2\n"
    "633207400001235,104,2458302.69000,58302.18800,15.090,0.011,0,zr,310.1,44.2\n";

const std::vector<Case> Cases = {
    {"AavsoBandsFainterThanAndDiscrepant",
     "aavso.txt",
     Aavso,
     {},
     {"V", "B"},
     {3, 1},
     3,
     "JD_UTC",
     {"AAVSO download", "fainter-than rows: 1 left out", "discrepant rows: 1 left out"}},
    {"AavsoObjectAndBand",
     "aavso.csv",
     Aavso,
     [](ImportRequest& r) { r.ObjectColumn = "Star Name"; },
     {"SS Cyg V", "SS Cyg B"},
     {3, 1},
     3,
     "JD_UTC",
     {}},
    {"ZtfFlaggedRowsAbsent",
     "ztf.csv",
     Ztf,
     {},
     {"zg", "zr"},
     {1, 2},
     2,
     "HJD",
     {"ZTF light curve", "time from \"hjd\"", "rows flagged by catflags: 1 left out"}},
    {"ZtfErrorsAsChannels",
     "ztf.csv",
     Ztf,
     [](ImportRequest& r) { r.Errors = true; },
     {"zg", "zg err", "zr", "zr err"},
     {1, 1, 2, 2},
     2,
     "HJD",
     {}},
    {"ZtfModifiedJulianDates",
     "ztf.csv",
     "oid,mjd,mag,magerr,catflags,filtercode\n1,58300.21,15.5,0.01,0,zg\n1,58301.2,15.6,0.01,0,"
     "zg\n",
     {},
     {"zg"},
     {2},
     2,
     "MJD_UTC",
     {"time from \"mjd\""}},
    {"AsasSnLimitsAbsent",
     "asassn.csv",
     "HJD,UT Date,Camera,FWHM,Limit,mag,mag_err,flux(mJy),flux_err,Filter\n"
     "2458000.10,2017-09-03.6,bd,1.5,17.2,12.10,0.02,52.1,0.4,V\n"
     "2458001.10,2017-09-04.6,bd,1.5,17.1,>17.1,99.99,0.1,0.2,V\n"
     "2458002.10,2017-09-05.6,bt,1.6,16.9,99.99,99.99,0.1,0.2,g\n"
     "2458003.10,2017-09-06.6,bt,1.6,17.0,13.00,0.03,20.1,0.3,g\n",
     {},
     {"V", "g"},
     {1, 1},
     2,
     "HJD_UTC",
     {"ASAS-SN light curve", "upper limits: 2 left out"}},
    {"GaiaEpochPhotometry",
     "gaia.csv",
     "solution_id,source_id,transit_id,band,time,mag,flux,flux_error,flux_over_error,"
     "rejected_by_photometry,rejected_by_variability,other_flags\n"
     "375316653866487564,5853498713190525696,17147,G,1705.9437,13.43,45000.1,12.0,3750,false,"
     "false,4097\n"
     "375316653866487564,5853498713190525696,17147,BP,1705.9441,13.80,21000.2,30.1,700,false,"
     "false,0\n"
     "375316653866487564,5853498713190525696,17147,RP,1705.9442,12.90,30000.3,25.0,1200,false,"
     "false,0\n"
     "375316653866487564,5853498713190525696,17148,G,1712.0012,13.41,45500.0,12.0,3790,false,"
     "true,0\n"
     "375316653866487564,5853498713190525696,17149,G,1730.5001,,,,,false,false,0\n",
     {},
     {"G", "BP", "RP"},
     {1, 1, 1},
     3,
     "BJD - 2455197.5",
     {"Gaia epoch photometry", "rejected rows: 1 left out", "rows without a value: 1 left out"}},
    {"SemicolonWithDecimalCommas",
     "nacht.txt",
     "HJD;V;C1\n2459000,1234;12,345;11,2\n2459000,2234;12,40;NaN\n",
     {},
     {"V", "C1"},
     {2, 1},
     2,
     "HJD",
     {"delimited table"}},
    {"QuotedFields",
     "quoted.csv",
     "\"time\",\"star, a\",\"comment\"\n1.5,\"2.5\",\"x, y\"\n2.5,\"3,5\",z\n",
     {},
     {"star, a"},
     {2},
     2,
     "unknown",
     {"columns without numbers: comment"}},
    {"NaNAndEmptyCellsAreAbsentNotTheEndOfTheLine",
     "cells.csv",
     "JD,V,C1,C2\n1,NaN,2,INDEF\n2,7,null,--\n3,nan,4,5\n4,,,\n",
     {},
     {"V", "C1", "C2"},
     {1, 2, 1},
     3,
     "JD",
     {}},
    {"TabsAndARowOfOtherLength",
     "tabs.tsv",
     "BJD_TDB\tflux\n1.0\t10\n2.0\t11\t3\n3.0\t12\n",
     {},
     {"flux"},
     {2},
     2,
     "BJD_TDB",
     {"Data lines left out: 1"}},
    {"TimeAndColumnsByNumber",
     "numbers.csv",
     "a,b,c\n1,20,3\n2,30,4\n",
     [](ImportRequest& r) {
       r.TimeColumn = "3";
       r.Columns = {"1"};
     },
     {"a"},
     {2},
     2,
     "unknown",
     {"time from \"c\""}},
    {"BandOfAnyLongTable",
     "long.csv",
     "t,mag,filt\n1,10,x\n1,11,y\n2,12,x\n",
     [](ImportRequest& r) {
       r.BandColumn = "filt";
       r.Columns = {"mag"};
     },
     {"x", "y"},
     {2, 1},
     2,
     "unknown",
     {"long table"}},
    {"TimeScaleForFilesThatDoNotSay",
     "plain.csv",
     "time,V\n1,2\n",
     [](ImportRequest& r) { r.Scale = table::ParseTimeScale("BJD_TDB-2450000"); },
     {"V"},
     {1},
     1,
     "BJD_TDB - 2450000",
     {}},
    {"TimeScaleDoesNotOverrideWhatTheFileSays",
     "said.csv",
     "HJD,V\n1,2\n",
     [](ImportRequest& r) { r.Scale = table::ParseTimeScale("BTJD"); },
     {"V"},
     {1},
     1,
     "HJD",
     {}},
};

class ImportTest : public ::testing::TestWithParam<Case> {};

TEST_P(ImportTest, ChannelsCaptionsCellsAndTimeScale) {
  const Case& c = GetParam();
  zet::testing::TempDir dir;
  ImportRequest request;
  if (c.Ask) c.Ask(request);
  const Loaded loaded = Load({dir.Write(c.File, c.Text)}, request);
  EXPECT_EQ(Captions(loaded.Table), c.Captions);
  EXPECT_EQ(PresentCounts(loaded.Table), c.Present);
  EXPECT_EQ(loaded.Table.RowCount, c.Rows);
  EXPECT_EQ(table::TimeScaleText(loaded.Table.Times), c.Scale);
  for (const std::string& part : c.Said)
    EXPECT_TRUE(Says(loaded.Result.Report, part)) << part << "\n" << loaded.Result.Report.Text();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImportTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ImportValues, DecimalCommasQuotedNumbersAndValuesAfterAnAbsentCell) {
  zet::testing::TempDir dir;
  const Loaded semicolon = Load({dir.Write("a.txt", "HJD;V\n2459000,1234;12,345\n")}, {});
  ASSERT_EQ(semicolon.Table.RowCount, 1);
  EXPECT_TRUE(zet::testing::Near(semicolon.Table.Time[1], 2459000.1234L, 1e-12L));
  EXPECT_TRUE(zet::testing::Near(semicolon.Table.Channels[1].Value[1], 12.345L, 1e-15L));
  const Loaded cells = Load({dir.Write("b.csv", "JD,V,C1\n2460320.25,NaN,11.4535\n")}, {});
  ASSERT_EQ(cells.Table.RowCount, 1);
  EXPECT_FALSE(cells.Table.Present(1, 1));
  EXPECT_TRUE(zet::testing::Near(cells.Table.Channels[2].Value[1], 11.4535L, 1e-15L));
  EXPECT_EQ(cells.Table.Values, table::ValueKind::Unknown);
  EXPECT_EQ(cells.Table.Word(2), "C1");
}

TEST(ImportChoice, DataFilesKeepTheirGrammarAndADelimitedDatIsNoticed) {
  zet::testing::TempDir dir;
  const std::string delimited = dir.Write("a.dat",
                                          "JD,V,C1\n2460320.25,12.8204,11.4535\n"
                                          "2460320.26,12.8,11.45\n");
  const std::string own = dir.Write("b.dat", "2460320.25 12.8204 11.4535\n");
  const std::string semicolons = dir.Write("c.dat", "JD;V\n2460320,25;12,8\n2460321,25;12,9\n");
  EXPECT_TRUE(LooksDelimitedDat(delimited));
  EXPECT_TRUE(LooksDelimitedDat(semicolons));
  EXPECT_FALSE(LooksDelimitedDat(own));
  EXPECT_EQ(KindOf(delimited, {}), FileKind::DataFile);
  ImportRequest asked;
  asked.Delimited = true;
  EXPECT_EQ(KindOf(delimited, asked), FileKind::Delimited);
  EXPECT_EQ(KindOf(dir.Write("d.txt", "JD,V\n1,2\n3,4\n"), {}), FileKind::Delimited);
  // A data file through the import is what the data-file reader makes of it, scale unknown.
  const Loaded loaded = Load({own}, {});
  EXPECT_EQ(loaded.Table.ChannelCount, 2);
  EXPECT_FALSE(loaded.Table.Times.Known());
  EXPECT_TRUE(loaded.Result.Report.Read.empty());
}

TEST(ImportRequests, ColumnsThatAreNotThereAreRefused) {
  zet::testing::TempDir dir;
  const std::string file = dir.Write("a.csv", "JD,V\n1,2\n");
  for (auto ask : std::vector<std::function<void(ImportRequest&)>>{
           [](ImportRequest& r) { r.TimeColumn = "HJD"; },
           [](ImportRequest& r) {
             r.Columns = {"V", "B"};
           },
           [](ImportRequest& r) { r.Columns = {"3"}; }}) {
    ImportRequest request;
    ask(request);
    EXPECT_THROW(Load({file}, request), base::ConversionError);
  }
}

TEST(TimeScaleNames, WordsAndTheirText) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"JD", "JD"},
      {"hjd_utc", "HJD_UTC"},
      {"BJD_TDB", "BJD_TDB"},
      {"MJD", "MJD"},
      {"RJD", "JD - 2400000"},
      {"BTJD", "BJD_TDB - 2457000"},
      {"BKJD", "BJD_TDB - 2454833"},
      {"BJD_TDB-2450000", "BJD_TDB - 2450000"},
      {"BJD_TDB - 2457000", "BJD_TDB - 2457000"},
      {"unknown", "unknown"}};
  for (const auto& [word, text] : cases) {
    const std::optional<table::TimeScale> scale = table::ParseTimeScale(word);
    ASSERT_TRUE(scale) << word;
    EXPECT_EQ(table::TimeScaleText(*scale), text) << word;
  }
  for (const char* word : {"", "V", "JDX", "BJD_TAI", "JD-", "JD-x", "JD--5", "flux"})
    EXPECT_FALSE(table::ParseTimeScale(word)) << word;
}

}  // namespace
}  // namespace zet::formats

namespace zet::formats {
namespace {

TEST(ImportCapacity, BandsAndColumnsBeyondTheChannelsAreCounted) {
  zet::testing::TempDir dir;
  std::string bands = "t,mag,filt\n", wide = "JD";
  for (int k = 0; k < 60; ++k) {
    bands += std::to_string(k + 1) + ",10,b" + std::to_string(k) + "\n";
    wide += ",c" + std::to_string(k);
  }
  wide += "\n1";
  for (int k = 0; k < 60; ++k) wide += ",5";
  ImportRequest byBand;
  byBand.BandColumn = "filt";
  const Loaded long_ = Load({dir.Write("bands.csv", bands)}, byBand);
  EXPECT_EQ(long_.Table.ChannelCount, 52);
  EXPECT_TRUE(Says(long_.Result.Report, "rows of bands beyond the channels: 8 left out"));
  const Loaded broad = Load({dir.Write("wide.csv", wide + "\n")}, {});
  EXPECT_EQ(broad.Table.ChannelCount, 52);
  EXPECT_EQ(broad.Result.Report.ColumnsLeftOut, 8);
}

// Add Data: the rows of a file from elsewhere join channels 1.. of the table, on its offset.
TEST(ImportRows, AddDataTakesAForeignFilesRowsOnTheTablesChannelsAndOffset) {
  zet::testing::TempDir dir;
  const std::string own = dir.Write("own.dat", "59000.5 10.0 20.0 30.0\n59000.6 10.1 20.1 30.1\n");
  const std::string csv =
      dir.Write("more.csv", "JD,V,C1\n2459001.25,11.0,21.0\n2459001.5,NaN,21.5\n");
  table::ObservationTable table;
  table::DocumentState document;
  document.ChannelReader = ChannelReaderFor({});
  document.RowReader = RowReaderFor({});
  table::SessionSettings settings;
  table::OpenDocument(table, document, settings, {own}, true, {1});
  table.Times = *table::ParseTimeScale("MJD");
  const table::LoadResult added = table::AddData(table, document, {csv}, {1});
  ASSERT_EQ(table.RowCount, 4);
  EXPECT_EQ(table.ChannelCount, 3);
  EXPECT_EQ(table.Times, *table::ParseTimeScale("MJD")) << "the table keeps its scale";
  EXPECT_EQ(table.Time[3], 59000.75L);
  EXPECT_EQ(table.Time[4], 59001.0L);
  EXPECT_EQ(table.Channels[1].Value[3], 11.0L);
  EXPECT_EQ(table.Channels[2].Value[4], 21.5L);
  EXPECT_EQ(PresentCounts(table), (std::vector<int>{3, 4, 2}));
  ASSERT_EQ(added.Report.Read.size(), 1u);
  EXPECT_EQ(added.Report.Read[0],
            csv + ": delimited table, time from \"JD\" (JD), channels: V, C1");
  ASSERT_FALSE(added.Report.Notes.empty());
  EXPECT_EQ(added.Report.Notes.back(), csv + ": its times are JD, the table's MJD");
}

}  // namespace
}  // namespace zet::formats
