#include "session/frequencies.h"

#include <gtest/gtest.h>

namespace zet::session {
namespace {

TEST(FrequenciesTest, TheWindowsLineFillsTheFieldsInOrder) {
  struct Case {
    const char* Line;
    const char *Max, *Snr, *FMin, *FMax, *Box;
  };
  const Case cases[] = {
      {"200 4 0 0 1", "200", "4", "0", "0", "1"},
      {"  12   3.5 ", "12", "3.5", "", "", ""},
      {"", "", "", "", "", ""},
      {"5 4 1 30 2 extra", "5", "4", "1", "30", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    const analysis::PrewhiteningFields fields = PrewhiteningFieldsOfLine(c.Line);
    EXPECT_EQ(fields.Max, c.Max);
    EXPECT_EQ(fields.Snr, c.Snr);
    EXPECT_EQ(fields.FMin, c.FMin);
    EXPECT_EQ(fields.FMax, c.FMax);
    EXPECT_EQ(fields.Box, c.Box);
    EXPECT_EQ(fields.Bootstrap, "");
  }
}

TEST(FrequenciesTest, TheResidualsGoBesideTheTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"/data/star.ecsv", "/data/star_residuals.dat"},
      {"found.csv", "found_residuals.dat"},
      {"/data.v2/star", "/data.v2/star_residuals.dat"},
  };
  for (const auto& [table, residuals] : cases) EXPECT_EQ(ResidualFileOf(table), residuals);
}

}  // namespace
}  // namespace zet::session
