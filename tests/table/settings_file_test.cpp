#include "table/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/errors.h"
#include "base/text_file.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::table {
namespace {

namespace fs = std::filesystem;
using zet::testing::Near;

constexpr Real Pi = 3.14159265358979323846L;

class SettingsFileTest : public ::testing::Test {
 protected:
  // Binary mode keeps the CR LF pairs as they are written. The stream is a temporary, so the file
  // is flushed and closed when the statement ends, before loadini opens it. A second call replaces
  // the former text.
  void Put(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

  // Keep this order: members are initialised as declared, dir_ takes its path from temp_ and file_
  // is built from dir_.
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
  const std::string file_ = (dir_ / "zet.ini").string();
};

// A full file as the system writes it, with values that differ from every default.
const char* const FullFile =
    "3  1.25000000000000E+0001\r\n"
    " 2.45500012345000E+0006  7.50000000000000E-0001\r\n"
    "5  2.00000000000000E-0001\r\n"
    "4\r\n"
    " 6.00000000000000E+0000  9.00000000000000E+0001  1.20000000000000E+0001 "
    "-4.50000000000000E+0001\r\n"
    "2\r\n"
    " 5.00000000000000E-0001 3\r\n"
    " 0.00000000000000E+0000 1\r\n"
    " 2.50000000000000E-0001 2\r\n"
    " 1.00000000000000E-0001  2.00000000000000E+0000 1 2 5000\r\n"
    " 1.00000000000000E-0009\r\n"
    "99.9999\r\n";

TEST_F(SettingsFileTest, ReadsAllTwelveLines) {
  Put(FullFile);
  SessionSettings s;
  loadini(file_, s);
  EXPECT_EQ(s.Comparison.ComparisonChannel, 3);
  EXPECT_TRUE(Near(s.Comparison.ComparisonMagnitude, 12.5L, 1e-15L));
  EXPECT_TRUE(Near(s.LightElements.InitialEpoch, 2455000.12345L, 1e-9L));
  EXPECT_TRUE(Near(s.LightElements.Period, 0.75L, 1e-15L));
  EXPECT_EQ(s.RunningMeans.Points, 5);
  EXPECT_TRUE(Near(s.RunningMeans.Interval, 0.2L, 1e-15L));
  EXPECT_EQ(s.RunningMeans.LineIntervals, 4);
  const Real fields[4] = {6, 90, 12, -45};
  const Real radians[4] = {Pi / 2, Pi / 2, Pi, -Pi / 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Near(s.AirMass.Fields[i], fields[i], 1e-15L)) << i;
    EXPECT_TRUE(Near(s.AirMass.Radians[i], radians[i], 1e-15L)) << i;
  }
  EXPECT_EQ(s.Fit.PolynomialDegree, 2);
  const Real periods[3] = {0.5L, 0, 0.25L};
  const int harmonics[3] = {3, 1, 2};
  const Real omegas[3] = {4 * Pi, 1, 8 * Pi};  // a zero period gives 1
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Near(s.Fit.Period[i], periods[i], 1e-15L)) << i;
    EXPECT_EQ(s.Fit.TrigDegree[i], harmonics[i]) << i;
    EXPECT_TRUE(Near(s.Fit.AngularFrequency[i], omegas[i], 1e-13L)) << i;
  }
  EXPECT_TRUE(Near(s.Periodogram.MinPeriod, 0.1L, 1e-15L));
  EXPECT_TRUE(Near(s.Periodogram.MaxPeriod, 2.0L, 1e-15L));
  EXPECT_EQ(s.Periodogram.TrendDegree, 1);
  EXPECT_EQ(s.Periodogram.HarmonicDegree, 2);
  EXPECT_EQ(s.Periodogram.FrequencyCount, 5000);
  EXPECT_TRUE(Near(s.LightElements.QuadraticTerm, 1e-9L, 1e-22L));
  EXPECT_EQ(s.DeletedPointToken, "99.9999");
}

TEST_F(SettingsFileTest, AFileOfTwoLinesLeavesTheRest) {
  Put("4 11,5\n2455000.5 0.3\n");  // LF line ends and a decimal comma
  SessionSettings s;
  s.RunningMeans.Points = 7;
  s.Fit.PolynomialDegree = 5;
  s.DeletedPointToken = "keep";
  loadini(file_, s);
  EXPECT_EQ(s.Comparison.ComparisonChannel, 4);
  EXPECT_TRUE(Near(s.Comparison.ComparisonMagnitude, 11.5L, 1e-15L));
  EXPECT_TRUE(Near(s.LightElements.InitialEpoch, 2455000.5L, 1e-12L));
  EXPECT_TRUE(Near(s.LightElements.Period, 0.3L, 1e-15L));
  EXPECT_EQ(s.RunningMeans.Points, 7);
  EXPECT_EQ(s.Fit.PolynomialDegree, 5);
  EXPECT_EQ(s.DeletedPointToken, "keep");
}

TEST_F(SettingsFileTest, NormalisesPeriodAndRunningMean) {
  // A zero period becomes 1, and a zero or negative running mean becomes 8 points with interval 1.
  // The last row shows that positive values pass through unchanged.
  const struct {
    const char* text;
    Real period;
    int points;
    Real interval;
  } cases[] = {
      {"2 0\n0 0\n0 0\n", 1, 8, 1},
      {"2 0\n0 0\n-1 -1\n", 1, 8, 1},
      {"2 0\n0 2.5\n5 0.3\n", 2.5L, 5, 0.3L},
  };
  for (const auto& c : cases) {
    Put(c.text);
    SessionSettings s;
    loadini(file_, s);
    EXPECT_TRUE(Near(s.LightElements.Period, c.period, 1e-15L)) << c.text;
    EXPECT_EQ(s.RunningMeans.Points, c.points) << c.text;
    EXPECT_TRUE(Near(s.RunningMeans.Interval, c.interval, 1e-15L)) << c.text;
  }
}

TEST_F(SettingsFileTest, SkipsTheRestOfTheLinesThatAllowIt) {
  std::string text = FullFile;
  // Comments after the numbers of the lines that are read up to their end.
  text.replace(text.find("2\r\n 5.0"), 3, "2 polynomial degree\r\n");
  text.replace(text.find(" 3\r\n"), 4, " 3 first period\r\n");
  text.replace(text.find(" 5000\r\n"), 7, " 5000 frequencies\r\n");
  Put(text);
  SessionSettings s;
  loadini(file_, s);
  EXPECT_EQ(s.Fit.PolynomialDegree, 2);
  EXPECT_EQ(s.Fit.TrigDegree[0], 3);
  EXPECT_EQ(s.Periodogram.FrequencyCount, 5000);
  EXPECT_EQ(s.DeletedPointToken, "99.9999");
}

TEST_F(SettingsFileTest, ANonNumberStopsWithItsLineAndKeepsWhatWasRead) {
  Put("3 12.5\r\n2455000 abc\r\n5 0.2\r\n");
  SessionSettings s;
  try {
    loadini(file_, s);
    FAIL() << "no ConversionError";
  } catch (const base::ConversionError& error) {
    std::string message = error.what();
    EXPECT_NE(message.find(file_), std::string::npos) << message;
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    EXPECT_NE(message.find("abc"), std::string::npos) << message;
  }
  EXPECT_EQ(s.Comparison.ComparisonChannel, 3);
  EXPECT_TRUE(Near(s.LightElements.InitialEpoch, 2455000, 0));
  EXPECT_TRUE(Near(s.LightElements.Period, 1, 0));
  EXPECT_EQ(s.RunningMeans.Points, 8);
}

TEST_F(SettingsFileTest, AnIntegerFieldRefusesAFraction) {
  Put("2.5 1\r\n");
  SessionSettings s;
  EXPECT_THROW(loadini(file_, s), base::ConversionError);
  // The default channel is 2, which is also what cutting 2.5 down would give, so the exception
  // above is what shows the refusal.
  EXPECT_EQ(s.Comparison.ComparisonChannel, 2);
}

TEST_F(SettingsFileTest, AMissingFileChangesNothing) {
  SessionSettings s;
  s.Comparison.ComparisonChannel = 9;
  // Neither call may throw: an exception that escapes would fail the test. Having no settings file
  // is a normal state for loadini.
  loadini((dir_ / "absent.ini").string(), s);
  loadini(dir_.string(), s);  // a folder is not a file
  EXPECT_EQ(s.Comparison.ComparisonChannel, 9);
}

TEST_F(SettingsFileTest, AnEmptyTokenLineKeepsTheToken) {
  std::string text = FullFile;
  text.replace(text.find("99.9999\r\n"), 9, "  \r\n");
  Put(text);
  SessionSettings s;
  loadini(file_, s);
  EXPECT_EQ(s.DeletedPointToken, "r");
}

TEST_F(SettingsFileTest, OnlyTheWritersTokensAreTaken) {
  const struct {
    const char* Line;
    const char* Token;
    bool Noted;
  } cases[] = {
      {"99.9999", "99.9999", false}, {"r", "r", false}, {"  r  ", "r", false},
      {"hello world", "r", true},    {"5", "r", true},  {"NaN", "r", true},
      {"99.99990", "r", true},       {"R", "r", true},
  };
  // The token starts as "99.9999", so an "r" after a refused line comes from the fallback and not
  // from the earlier setting. The comparison is by text, not by number: "99.99990" is refused
  // although it equals 99.9999, and so is a capital "R".
  for (const auto& c : cases) {
    std::string text = FullFile;
    text.replace(text.find("99.9999\r\n"), 9, std::string(c.Line) + "\r\n");
    Put(text);
    SessionSettings s;
    s.DeletedPointToken = "99.9999";
    std::vector<std::string> notes;
    loadini(file_, s, &notes);
    EXPECT_EQ(s.DeletedPointToken, c.Token) << c.Line;
    // Has to be an ASSERT, because notes[0] is read below and does not exist when the list is
    // empty.
    ASSERT_EQ(notes.size(), c.Noted ? 1u : 0u) << c.Line;
    if (c.Noted) {
      EXPECT_EQ(notes[0], file_ + ", line 12: \"" + std::string(c.Line) +
                              "\" is not a deleted-point token (\"r\" or \"99.9999\"); "
                              "\"r\" is used.");
    }
  }
  // The predicate itself does not trim. Blanks around a token, as in "  r  " above, are removed by
  // the loader, so "r " fails here.
  EXPECT_TRUE(IsDeletedPointToken("r"));
  EXPECT_TRUE(IsDeletedPointToken("99.9999"));
  EXPECT_FALSE(IsDeletedPointToken(""));
  EXPECT_FALSE(IsDeletedPointToken("r "));
}

// A number the reader would stop at is never written: the old file stays whole.
TEST_F(SettingsFileTest, ANonFiniteSettingIsNotWritten) {
  SessionSettings good;
  saveini(file_, good);
  const std::string before = base::ReadFileText(file_, 1 << 16);
  for (const Real bad : {Real(INFINITY), Real(-INFINITY), Real(NAN)}) {
    SessionSettings s;
    s.Periodogram.MaxPeriod = bad;
    EXPECT_THROW(saveini(file_, s), base::IoError);
    s = SessionSettings();
    s.Comparison.ComparisonMagnitude = bad;
    EXPECT_THROW(saveini(file_, s), base::IoError);
  }
  EXPECT_EQ(base::ReadFileText(file_, 1 << 16), before);
}

TEST_F(SettingsFileTest, SaveWritesTheFormatAndReadsBack) {
  SessionSettings s;
  s.Comparison.ComparisonChannel = 3;
  s.Comparison.ComparisonMagnitude = 12.5L;
  s.LightElements.InitialEpoch = 2455000.12345L;
  s.LightElements.Period = 0.75L;
  s.RunningMeans.Points = 5;
  s.RunningMeans.Interval = 0.2L;
  s.RunningMeans.LineIntervals = 4;
  s.AirMass.Fields = {1, 2, 3, 4};  // the file holds what the radians say
  s.AirMass.Radians = {Pi / 2, Pi / 2, Pi, -Pi / 4};
  s.Fit.PolynomialDegree = 2;
  s.Fit.Period = {0.5L, 0, 0.25L};
  s.Fit.TrigDegree = {3, 1, 2};
  s.Periodogram.MinPeriod = 0.1L;
  s.Periodogram.MaxPeriod = 2;
  s.Periodogram.TrendDegree = 1;
  s.Periodogram.HarmonicDegree = 2;
  s.Periodogram.FrequencyCount = 5000;
  s.LightElements.QuadraticTerm = 1e-9L;
  s.DeletedPointToken = "99.9999";
  saveini(file_, s);
  EXPECT_EQ(base::ReadFileText(file_, 1 << 16), FullFile);

  SessionSettings back;
  loadini(file_, back);
  EXPECT_EQ(back.Comparison.ComparisonChannel, s.Comparison.ComparisonChannel);
  EXPECT_TRUE(Near(back.LightElements.InitialEpoch, s.LightElements.InitialEpoch, 1e-9L));
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Near(back.AirMass.Radians[i], s.AirMass.Radians[i], 1e-15L));
  EXPECT_TRUE(Near(back.Fit.AngularFrequency[2], 8 * Pi, 1e-13L));
  EXPECT_EQ(back.Periodogram.FrequencyCount, 5000);
  EXPECT_EQ(back.DeletedPointToken, "99.9999");
}

TEST_F(SettingsFileTest, AFailedSaveThrowsAndKeepsTheOldFile) {
  Put("old");
  SessionSettings s;
  // Two ways to fail: the parent folder does not exist, and the target name belongs to a folder.
  // Neither target is file_, so the last check shows that the failed saves left the file beside
  // them alone.
  EXPECT_THROW(saveini((dir_ / "missing" / "zet.ini").string(), s), base::IoError);
  fs::create_directory(dir_ / "folder.ini");
  EXPECT_THROW(saveini((dir_ / "folder.ini").string(), s), base::IoError);
  EXPECT_EQ(base::ReadFileText(file_, 100), "old");
}

}  // namespace
}  // namespace zet::table
