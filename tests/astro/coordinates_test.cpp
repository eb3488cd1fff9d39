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
      {{"0", "0", "0", "1", "30", "0"}, 0, 1.5L},
      // A blank before the sign keeps it.
      {{"0", "0", "0", " -2", "30", "0"}, 0, -2.5L},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseCoordinateFields(c.Fields);
    ASSERT_TRUE(std::holds_alternative<StarCoordinates>(parsed)) << c.Fields[3];
    const StarCoordinates& star = std::get<StarCoordinates>(parsed);
    EXPECT_TRUE(Near(star.RightAscension, c.RightAscension, 1e-15L));
    EXPECT_TRUE(Near(star.Declination, c.Declination, 1e-15L));
  }
}

TEST(ParseCoordinateFields, AnyFieldThatIsNoNumberRefusesThemAll) {
  const CoordinateFields good = {"1", "2", "3", "+4", "5", "6"};
  ASSERT_TRUE(std::holds_alternative<StarCoordinates>(ParseCoordinateFields(good)));
  for (int i = 0; i < 6; ++i) {
    for (const char* bad : {"", "x", "1 2", "1e99999", "1:2"}) {
      CoordinateFields fields = good;
      fields[i] = bad;
      const auto parsed = ParseCoordinateFields(fields);
      ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << i << " " << bad;
      EXPECT_EQ(std::get<std::string>(parsed), InvalidCoordinatesMessage) << i << " " << bad;
    }
  }
  // A number out of its range names the coordinate instead.
  CoordinateFields far = good;
  far[4] = "60";
  const auto parsed = ParseCoordinateFields(far);
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
  EXPECT_NE(std::get<std::string>(parsed).find("Dec."), std::string::npos);
}

// The forms users type, and what each is refused for; every front end reads coordinates through
// this one rule.
TEST(ParseCoordinate, FormsAndRefusals) {
  using K = CoordinateKind;
  struct Case {
    const char* Text;
    K Kind;
    std::optional<Real> Value;  // nullopt: refused
    const char* Reason;         // a word of the refusal
  };
  const Real h = 7 + (14 + 21.5L / 60) / 60;  // 07:14:21.5
  const Case cases[] = {
      {"07:14:21.5", K::RightAscension, h, ""},
      {"07 14 21.5", K::RightAscension, h, ""},
      {"  7:14:21,5 ", K::RightAscension, h, ""},
      {"7 : 14 : 21.5", K::RightAscension, h, ""},
      {"071421", K::RightAscension, 7 + (14 + 21.0L / 60) / 60, ""},
      {"07142", K::RightAscension, 7 + (14 + 2.0L / 60) / 60, ""},
      {"7.2393", K::RightAscension, 7.2393L, ""},
      {"07:14", K::RightAscension, 7 + 14.0L / 60, ""},
      {"23:59:59.99", K::RightAscension, 23 + (59 + 59.99L / 60) / 60, ""},
      {"-17:08:44", K::Declination, -(17 + (8 + 44.0L / 60) / 60), ""},
      {" -17:08:44", K::Declination, -(17 + (8 + 44.0L / 60) / 60), ""},
      {"- 17 08 44", K::Declination, -(17 + (8 + 44.0L / 60) / 60), ""},
      {"\t+17 08 44", K::Declination, 17 + (8 + 44.0L / 60) / 60, ""},
      {"-00 20 00", K::Declination, -1 / 3.0L, ""},
      {"-0.25", K::Declination, -0.25L, ""},
      {"-90", K::Declination, -90, ""},
      {"1.7e1", K::Declination, 17, ""},
      {"170844", K::Declination, 17 + (8 + 44.0L / 60) / 60, ""},
      {"-11:30", K::Longitude, -11.5L, ""},
      {"-33 52 04", K::Latitude, -(33 + (52 + 4.0L / 60) / 60), ""},
      {"24:00:00", K::RightAscension, std::nullopt, "24 h"},
      {"26.1", K::RightAscension, std::nullopt, "24 h"},
      {"-01:00:00", K::RightAscension, std::nullopt, "24 h"},
      {"1e300", K::RightAscension, std::nullopt, "24 h"},
      {"07:61:00", K::RightAscension, std::nullopt, "below 60"},
      {"07:14:60", K::RightAscension, std::nullopt, "below 60"},
      {"+91:00:00", K::Declination, std::nullopt, "90"},
      {"-90:00:01", K::Declination, std::nullopt, "90"},
      {"1e300", K::Declination, std::nullopt, "90"},
      {"95", K::Latitude, std::nullopt, "90"},
      {"24", K::Longitude, std::nullopt, "24 h"},
      {"", K::Declination, std::nullopt, "not a coordinate"},
      {"  ", K::Declination, std::nullopt, "not a coordinate"},
      {"x12", K::Declination, std::nullopt, "not a coordinate"},
      {"+-12", K::Declination, std::nullopt, "not a coordinate"},
      {"12 -30", K::Declination, std::nullopt, "not a coordinate"},
      {"12::30", K::Declination, std::nullopt, "not a coordinate"},
      {"12:30:", K::Declination, std::nullopt, "not a coordinate"},
      {"1 2 3 4", K::Declination, std::nullopt, "not a coordinate"},
      {"12:30:00x", K::Declination, std::nullopt, "not a coordinate"},
      {"1e99999", K::Declination, std::nullopt, "not a coordinate"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseCoordinate(c.Text, c.Kind);
    if (c.Value) {
      ASSERT_TRUE(std::holds_alternative<Real>(parsed))
          << c.Text << ": " << std::get<CoordinateRefusal>(parsed).Message;
      EXPECT_TRUE(Near(std::get<Real>(parsed), *c.Value, 1e-15L)) << c.Text;
    } else {
      ASSERT_TRUE(std::holds_alternative<CoordinateRefusal>(parsed)) << c.Text;
      const CoordinateRefusal& refusal = std::get<CoordinateRefusal>(parsed);
      EXPECT_NE(refusal.Message.find(c.Reason), std::string::npos) << refusal.Message;
      EXPECT_NE(refusal.Message.find(c.Text), std::string::npos) << refusal.Message;
      EXPECT_EQ(refusal.Form, std::string(c.Reason) == "not a coordinate") << c.Text;
    }
  }
}

}  // namespace
}  // namespace zet::astro
