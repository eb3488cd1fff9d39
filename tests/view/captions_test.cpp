#include "view/captions.h"

#include <gtest/gtest.h>

namespace zet::view {
namespace {

TEST(TitleTimeAxis, NamesAKnownScaleKeepsTimeWhereNotAndLeavesATypedTitle) {
  struct Case {
    const char* Title;
    const char* Scale;
    const char* Expected;
  };
  const Case cases[] = {
      {"Time", "unknown", "Time"},
      {"Time", "BTJD", "BJD_TDB - 2457000"},
      {"JD_UTC - 2400000", "BJD_TDB - 2400000", "BJD_TDB - 2400000"},
      {"HJD", "unknown", "HJD"},
      {"Phase of V1", "BTJD", "Phase of V1"},
      {"", "MJD", ""},
  };
  for (const Case& c : cases) {
    Captions captions;
    captions.Horizontal.Text = c.Title;
    TitleTimeAxis(captions, *table::ParseTimeScale(c.Scale));
    EXPECT_EQ(captions.Horizontal.Text, c.Expected) << c.Title << " / " << c.Scale;
  }
}

TEST(TitleTimeAxis, TakesBackTheScaleItNamedOnceTheScaleIsUnknown) {
  const table::TimeScale unknown, btjd = *table::ParseTimeScale("BTJD");
  Captions captions;
  TitleTimeAxis(captions, btjd);
  EXPECT_EQ(captions.Horizontal.Text, "BJD_TDB - 2457000");
  TitleTimeAxis(captions, unknown);
  EXPECT_EQ(captions.Horizontal.Text, "Time");
  // A scale the user typed over the one named stays.
  TitleTimeAxis(captions, btjd);
  captions.Horizontal.Text = "HJD";
  TitleTimeAxis(captions, unknown);
  EXPECT_EQ(captions.Horizontal.Text, "HJD");
}

}  // namespace
}  // namespace zet::view
