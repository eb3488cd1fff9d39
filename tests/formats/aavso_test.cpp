// The AAVSO Extended Format as its published field list has it (AAVSO Extended File Format,
// version 1.2): the six parameters #TYPE, #OBSCODE, #SOFTWARE, #DELIM, #DATE (JD, HJD or EXCEL),
// #OBSTYPE; then fifteen fields per line, "na" where not known: STARID (30 characters), DATE (16),
// MAGNITUDE (8, with a dot), MAGERR (6), FILTER, TRANS (YES/NO), MTYPE (STD, ABS, DIF), CNAME,
// CMAG, KNAME, KMAG, AIRMASS, GROUP, CHART, NOTES.
#include "formats/aavso.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zet::formats {
namespace {

table::ObservationTable FixtureTable(const char* scale) {
  table::ObservationTable table;
  table.ReserveRows(3);
  table.RowCount = 3;
  table.ChannelCount = table.ShownChannels = 1;
  table.UseChannel(1);
  const long double times[] = {60320.123456L, 60320.2345678L, 60320.3L};
  const long double values[] = {12.8204L, 12.83L, 0};
  for (int r = 1; r <= 3; ++r) {
    table.Time[r] = times[r - 1];
    table.Channels[1].Value[r] = values[r - 1];
    table.SetPresent(r, 1, r != 3);
  }
  table.Times = *table::ParseTimeScale(scale);
  return table;
}

// The fields in the dialog's order: observer, star, filter, comparison name and magnitude, check
// name and magnitude, chart; the ones left out are empty.
AavsoFieldTexts TextsOf(const std::vector<std::string>& words, bool transformed = false) {
  AavsoFieldTexts texts;
  std::string* targets[] = {&texts.Observer,
                            &texts.Star,
                            &texts.Filter,
                            &texts.ComparisonName,
                            &texts.ComparisonMagnitude,
                            &texts.CheckName,
                            &texts.CheckMagnitude,
                            &texts.Chart};
  for (std::size_t i = 0; i < words.size() && i < std::size(targets); ++i) *targets[i] = words[i];
  texts.Transformed = transformed;
  return texts;
}

AavsoFields Fields(const std::vector<std::string>& words, bool transformed = false) {
  auto fields = ParseAavsoFields(TextsOf(words, transformed));
  EXPECT_TRUE(std::holds_alternative<AavsoFields>(fields)) << std::get<std::string>(fields);
  return std::get<AavsoFields>(fields);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

const char* const FieldNames[] = {"STARID", "DATE",    "MAGNITUDE", "MAGERR", "FILTER",
                                  "TRANS",  "MTYPE",   "CNAME",     "CMAG",   "KNAME",
                                  "KMAG",   "AIRMASS", "GROUP",     "CHART",  "NOTES"};

TEST(AavsoText, ParametersThenFifteenFieldsPerPresentPoint) {
  table::ObservationTable table = FixtureTable("JD_UTC - 2400000");
  table.ErrorPairsOn = true;
  table.ErrorValues.assign(2, std::vector<double>{0, 0.0123, 0, 0});
  const std::vector<base::Real> airMass{0, 1.23456L, 0, 0};
  const std::vector<std::uint8_t> airMassPresent{0, 1, 0, 0};
  AavsoSources sources{&airMass, &airMassPresent, 0.02};
  const AavsoReport report = AavsoText(
      table, 1,
      Fields({"XYZ", "TT Cnc", "V", "000-BBP-713", "11,25", "000-BBP-714", "11.5", "X36483DQK"},
             true),
      sources);
  ASSERT_EQ(report.Refusal, "");
  EXPECT_EQ(report.Lines, 2);
  std::vector<std::string> lines = Split(report.Text, '\n');
  for (std::string& line : lines) {
    ASSERT_TRUE(!line.empty() && line.back() == '\r');
    line.pop_back();
  }
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{"#TYPE=EXTENDED", "#OBSCODE=XYZ",
                                      std::string("#SOFTWARE=ZET ") + ZET_VERSION, "#DELIM=,",
                                      "#DATE=JD", "#OBSTYPE=CCD"}));
  const std::vector<std::string> header = Split(lines[6].substr(1), ',');
  EXPECT_EQ(header, std::vector<std::string>(std::begin(FieldNames), std::end(FieldNames)));
  const std::vector<std::vector<std::string>> expected{
      {"TT Cnc", "2460320.123456", "12.8204", "0.0123", "V", "YES", "STD", "000-BBP-713", "11.2500",
       "000-BBP-714", "11.5000", "1.2346", "na", "X36483DQK", "na"},
      {"TT Cnc", "2460320.234568", "12.8300", "0.0200", "V", "YES", "STD", "000-BBP-713", "11.2500",
       "000-BBP-714", "11.5000", "na", "na", "X36483DQK", "na"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[7 + i], ',');
    EXPECT_EQ(fields, expected[i]);
    ASSERT_EQ(fields.size(), 15u);
    EXPECT_LE(fields[1].size(), 16u) << "DATE";
    EXPECT_NE(fields[2].find('.'), std::string::npos) << "MAGNITUDE has a dot";
    EXPECT_LE(fields[2].size(), 8u) << "MAGNITUDE";
    EXPECT_LE(fields[3].size(), 6u) << "MAGERR";
  }
}

TEST(AavsoText, UnknownFieldsAreNaAndHeliocentricDatesSaySo) {
  const table::ObservationTable table = FixtureTable("HJD - 2400000");
  const AavsoReport report = AavsoText(table, 1, Fields({"XYZ", "RR Lyr", "TG"}), {});
  ASSERT_EQ(report.Refusal, "");
  const std::vector<std::string> lines = Split(report.Text, '\n');
  EXPECT_EQ(lines[4], "#DATE=HJD\r");
  EXPECT_EQ(lines[7], "RR Lyr,2460320.123456,12.8204,na,TG,NO,STD,na,na,na,na,na,na,na,na\r");
}

TEST(AavsoText, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* Scale;
    table::ValueKind Values;
    long double FirstValue;
    const char* Refusal;
  };
  const Case cases[] = {
      {"unknown", table::ValueKind::Unknown, 12.8L,
       "the time scale is not known: AAVSO takes JD or HJD on UTC"},
      {"BTJD", table::ValueKind::Magnitude, 12.8L,
       "AAVSO takes JD or HJD on UTC (BJD_TDB - 2457000)"},
      {"JD_TT", table::ValueKind::Magnitude, 12.8L, "AAVSO takes JD or HJD on UTC (JD_TT)"},
      {"MJD", table::ValueKind::Flux, 12.8L, "the values are fluxes: AAVSO takes magnitudes"},
      {"MJD", table::ValueKind::Unknown, 1234.5L, "row 1: 1234.5 is no magnitude the format holds"},
  };
  for (const Case& c : cases) {
    table::ObservationTable table = FixtureTable(c.Scale);
    table.Values = c.Values;
    table.Channels[1].Value[1] = c.FirstValue;
    const AavsoReport report = AavsoText(table, 1, Fields({"XYZ", "TT Cnc", "V"}), {});
    EXPECT_EQ(report.Refusal, c.Refusal) << c.Scale;
    EXPECT_EQ(report.Text, "") << c.Scale;
  }
  table::ObservationTable empty = FixtureTable("MJD");
  empty.SetPresent(1, 1, false);
  empty.SetPresent(2, 1, false);
  EXPECT_EQ(AavsoText(empty, 1, Fields({"XYZ", "TT Cnc", "V"}), {}).Refusal,
            "channel 1 holds no point");
}

TEST(ParseAavsoFields, RefusesFieldsTheLinesCannotCarry) {
  struct Case {
    std::vector<std::string> Words;
    const char* Refusal;
  };
  const Case cases[] = {
      {{"", "TT Cnc", "V"}, "the observer code is needed"},
      {{"XYZ", " ", "V"}, "the star's name is needed"},
      {{"XYZ", "TT Cnc", ""}, "the filter is needed"},
      {{"XYZ", "TT, Cnc", "V"}, "star: \"TT, Cnc\" holds \",\" or \"#\""},
      {{"XYZ", "A star with a name far too long", "V"}, "star: at most 30 characters"},
      {{"XYZ", "TT Cnc", "V", "C1", ""}, "comparison: a name and a magnitude are both needed"},
      {{"XYZ", "TT Cnc", "V", "C1", "11.x"}, "comparison: \"11.x\" is no magnitude"},
      {{"XYZ", "TT Cnc", "V", "", "", "K#1", "11"}, "check: \"K#1\" holds \",\" or \"#\""},
  };
  for (const Case& c : cases) {
    const auto fields = ParseAavsoFields(TextsOf(c.Words));
    ASSERT_TRUE(std::holds_alternative<std::string>(fields)) << c.Refusal;
    EXPECT_EQ(std::get<std::string>(fields), c.Refusal);
  }
}

}  // namespace
}  // namespace zet::formats
