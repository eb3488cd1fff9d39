/*
 * Checks the two steps that turn typed star coordinates into numbers. SplitCoordinates cuts one
 * line into six text fields without judging them, and ParseCoordinateFields turns the fields into
 * hours and degrees or refuses the whole set.
 */
#include "astro/coordinates.h"

#include <gtest/gtest.h>

#include "support/near.h"

namespace zet::astro {
namespace {

using zet::testing::Near;

// Whatever remains after the last cut goes to the sixth field, which is why "12" lands there. In
// "1 2 3-4 5 +6" the cut at "+" leaves "3-4 5 " as seconds, and "+6", having no space, falls
// through to the end.
TEST(SplitCoordinates, EachStepCutsAtItsSeparator) {
  struct Case {
    const char* Text;
    CoordinateFields Fields;
  };
  const Case cases[] = {
      {"00 00 00.00+00 00 00.0", {"00", "00", "00.00", "+00", "00", "00.0"}},
      {"09 47 33.4880 +11 25 43.665", {"09", "47", "33.4880 ", "+11", "25", "43.665"}},
      {"05 35 17.3-05 23 28", {"05", "35", "17.3", "-05", "23", "28"}},
      // "+" is looked for first, anywhere in the rest.
      {"1 2 3-4 5 +6", {"1", "2", "3-4 5 ", "", "", "+6"}},
      // Missing separators leave their field empty and the text as it was.
      {"12", {"", "", "", "", "", "12"}},
      {"12 30", {"12", "", "", "", "", "30"}},
      {"", {"", "", "", "", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCoordinates(c.Text), c.Fields) << c.Text;
}

// The sign has to come from the text, since "-00" is zero as a number, and it covers minutes and
// seconds too: "-1" with 30 minutes is -1.5, not -0.5. A decimal comma and a trailing space are
// accepted.
TEST(ParseCoordinateFields, HoursAndDegreesWithTheSignOfTheDegreesField) {
  struct Case {
    CoordinateFields Fields;
    Real RightAscension, Declination;
  };
  const Case cases[] = {
      {{"00", "00", "00", "+00", "00", "00"}, 0, 0},
      {{"09", "47", "33.4880 ", "+11", "25", "43.665"},
       9 + (47 + 33.488L / 60) / 60,
       11 + (25 + 43.665L / 60) / 60},
      {{"5", "35", "17,3", "-05", "23", "28"},
       5 + (35 + 17.3L / 60) / 60,
       -(5 + (23 + 28.0L / 60) / 60)},
      {{"0", "0", "0", "-00", "30", "0"}, 0, -0.5L},
      {{"0", "0", "0", "-1", "30", "0"}, 0, -1.5L},
      // The sign is read from the field's first character only.
      {{"0", "0", "0", "1", "30", "0"}, 0, 1.5L},
  };
  for (const Case& c : cases) {
    const std::optional<StarCoordinates> star = ParseCoordinateFields(c.Fields);
    ASSERT_TRUE(star.has_value()) << c.Fields[3];
    EXPECT_TRUE(Near(star->RightAscension, c.RightAscension, 1e-15L));
    EXPECT_TRUE(Near(star->Declination, c.Declination, 1e-15L));
  }
}

TEST(ParseCoordinateFields, AnyFieldThatIsNoNumberRefusesThemAll) {
  const CoordinateFields good = {"1", "2", "3", "+4", "5", "6"};
  // Shows that the refusals below come from the one field replaced.
  ASSERT_TRUE(ParseCoordinateFields(good).has_value());
  for (int i = 0; i < 6; ++i) {
    for (const char* bad : {"", "x", "1 2", "1e99999"}) {
      CoordinateFields fields = good;
      fields[i] = bad;
      EXPECT_FALSE(ParseCoordinateFields(fields).has_value()) << i << " " << bad;
    }
  }
}

}  // namespace
}  // namespace zet::astro
