#include "table/time_scale.h"

#include <gtest/gtest.h>

namespace zet::table {
namespace {

TEST(TimeScale, TextsReadBackAsTheScaleTheyName) {
  struct Case {
    const char* Text;
    TimeReference Reference;
    TimeStandard Standard;
    long double Offset;
    const char* Written;
  };
  const Case cases[] = {
      {"BJD_TDB - 2457000", TimeReference::Barycentric, TimeStandard::Tdb, 2457000, nullptr},
      {"btjd", TimeReference::Barycentric, TimeStandard::Tdb, 2457000, "BJD_TDB - 2457000"},
      {"MJD", TimeReference::Julian, TimeStandard::Unknown, 2400000.5L, nullptr},
      {"MJD_UTC", TimeReference::Julian, TimeStandard::Utc, 2400000.5L, nullptr},
      {"JD_UTC - 2400000.5", TimeReference::Julian, TimeStandard::Utc, 2400000.5L, "MJD_UTC"},
      {"RJD", TimeReference::Julian, TimeStandard::Unknown, 2400000, "JD - 2400000"},
      {"HJD_UTC", TimeReference::Heliocentric, TimeStandard::Utc, 0, nullptr},
      {"JD_TT", TimeReference::Julian, TimeStandard::Tt, 0, nullptr},
      {" BJD-2450000 ", TimeReference::Barycentric, TimeStandard::Unknown, 2450000,
       "BJD - 2450000"},
      {"unknown", TimeReference::Unknown, TimeStandard::Unknown, 0, nullptr},
  };
  for (const Case& c : cases) {
    const auto scale = ParseTimeScale(c.Text);
    ASSERT_TRUE(scale) << c.Text;
    EXPECT_EQ(scale->Reference, c.Reference) << c.Text;
    EXPECT_EQ(scale->Standard, c.Standard) << c.Text;
    EXPECT_EQ(scale->Offset, c.Offset) << c.Text;
    EXPECT_EQ(TimeScaleText(*scale), c.Written ? c.Written : c.Text) << c.Text;
  }
}

TEST(TimeScale, RefusesWhatNamesNoScale) {
  for (const char* text :
       {"", "GPS", "JD_UT1", "BTJD_UTC", "MJD - 50000", "JD - ", "JD - -5", "JD - 12x", "time"})
    EXPECT_FALSE(ParseTimeScale(text)) << text;
}

}  // namespace
}  // namespace zet::table
