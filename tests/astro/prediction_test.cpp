#include "astro/prediction.h"

#include <gtest/gtest.h>

#include "astro/calendar.h"
#include "astro/precise_barycentric.h"
#include "base/number_text.h"
#include "support/near.h"

namespace zet::astro {
namespace {

using testing::Near;

// Sets the ephemeris and the days only; phase, extra hours and the geocentric correction keep
// their defaults until a test changes them.
PredictionRequest Request(Real t0, Real p, Real q, long long start, long long end) {
  PredictionRequest request;
  request.Epoch = t0;
  request.Period = p;
  request.Quadratic = q;
  request.StartDay = start;
  request.EndDay = end;
  return request;
}

// For requests that must succeed. A refusal is recorded as a failure with its text and an empty
// list comes back, so callers check the size before they index.
std::vector<std::string> Lines(const PredictionRequest& request, char point = '.') {
  auto result = PredictExtrema(request, point);
  if (const std::string* refusal = std::get_if<std::string>(&result)) {
    ADD_FAILURE() << *refusal;
    return {};
  }
  return std::get<std::vector<std::string>>(result);
}

TEST(PredictionTest, ThreeCyclesAroundTheEpoch) {
  PredictionRequest request = Request(2451545.123456L, 1, 0, 2451544, 2451545);
  const std::vector<std::string> lines = Lines(request);
  // The heading and N = -1, 0 and 1; the last moment lies past the final day because the range
  // goes one cycle further.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "   JD                       year   month  day    time(UT)         time(Ukranian)     "
            "    time(UT+0)");
  // 0.123456 of a day after noon is 14:57:46.6, and the seconds are cut off, not rounded. In
  // January the local column is two hours ahead of UT.
  EXPECT_EQ(lines[2],
            "2451545.12346     2000,    1,      1    14:57:46\t    16:57:46    \t    "
            "14:57:46");
  EXPECT_EQ(lines[1].substr(0, 13), "2451544.12346");
  EXPECT_EQ(lines[3].substr(0, 13), "2451546.12346");
  request.ExtraHours = 3;
  // The separator changes the Julian date column, and the extra hours change both the last column
  // and its heading.
  const std::vector<std::string> shifted = Lines(request, ',');
  EXPECT_EQ(shifted[0].substr(shifted[0].size() - 10), "time(UT+3)");
  EXPECT_EQ(shifted[2].substr(0, 13), "2451545,12346");
  EXPECT_EQ(shifted[2].substr(shifted[2].size() - 8), "17:57:46");
}

TEST(PredictionTest, PhaseShiftsByHalfAPeriod) {
  PredictionRequest request = Request(2451545.25L, 0.5L, 0, 2451544, 2451545);
  request.Phase = 0.5L;
  const std::vector<std::string> lines = Lines(request);
  ASSERT_GE(lines.size(), 2u);
  // N = -2 first: 2451545.25 + 0.25 - 1.
  EXPECT_EQ(lines[1].substr(0, 13), "2451544.50000");
}

TEST(PredictionTest, InitialContentsFallOnWholeDatesAtNoon) {
  const std::vector<std::string> lines = Lines(Request(0, 1, 0, 2455785, 2455786));
  ASSERT_EQ(lines.size(), 4u);
  // A whole Julian date is noon, and hours, minutes and seconds are written without leading zeros.
  // In August the local column is three hours ahead.
  EXPECT_EQ(lines[1],
            "2455785.00000     2011,    8,      11    12:0:0\t    15:0:0    \t    12:0:0");
}

TEST(PredictionTest, SummerTimeFromTheLastSundayOfMarchAtNoon) {
  const double afternoon = CalendarToJulianDate(2011, 3, 27, 15);
  const double morning = CalendarToJulianDate(2011, 3, 27, 9.01);
  // Noon of 27 March 2011 is JD 2455648, so the two epochs lie on either side of it. A period of
  // ten days makes the epoch itself the first line.
  const std::vector<std::string> after = Lines(Request(afternoon, 10, 0, 2455647, 2455647));
  const std::vector<std::string> before = Lines(Request(morning, 10, 0, 2455647, 2455647));
  EXPECT_NE(after[1].find("15:0:0\t    18:0:0"), std::string::npos) << after[1];
  // 9.01 h is 9:0:36 with two hours added. The expected text stops at 11:0:3, which leaves the
  // last digit of the local seconds open.
  EXPECT_NE(before[1].find("9:0:36\t    11:0:3"), std::string::npos) << before[1];
}

TEST(PredictionTest, QuadraticRangeTakesTheEpochsBranch) {
  struct Case {
    // Low and High are the first and the last cycle number, both included.
    Real T0, P, Q;
    long long Start, End, Low, High;
  };
  // The expected bounds follow from solving for N at both days, cutting the roots toward zero and
  // adding one to the upper. In the first case day 2450100 gives N = 99.99 and so 99, and day
  // 2450102 gives 101.99 and so 101 + 1 = 102.
  const Case cases[] = {
      // Q > 0 after the epoch: the positive root.
      {2450000, 1, 1e-6L, 2450100, 2450102, 99, 102},
      // Start before the epoch: still the epoch's branch, not the one a million cycles away.
      {2450000, 1, 1e-6L, 2449990, 2449992, -10, -7},
      // Q < 0 after the epoch.
      {2450000, 2, -1e-6L, 2450100, 2450104, 50, 53},
      // A negative period runs the cycles the other way.
      {2450000, -1, 1e-6L, 2449990, 2449992, 8, 11},
      // Linear: start after the end is ordered.
      {2450000, 0.5L, 0, 2450004, 2450002, 4, 9},
  };
  for (const Case& c : cases) {
    const auto range = CycleRangeOf(c.T0, c.P, c.Q, c.Start, c.End);
    ASSERT_TRUE(std::holds_alternative<CycleRange>(range)) << std::get<std::string>(range);
    const CycleRange cycles = std::get<CycleRange>(range);
    EXPECT_EQ(cycles.Low, c.Low) << c.Start;
    EXPECT_EQ(cycles.High, c.High) << c.Start;
  }
  // The moments run forward in time and cover the days asked for, before the epoch too.
  const std::vector<std::string> lines = Lines(Request(2450000, 1, 1e-6L, 2449990, 2449992));
  // The heading and N = -10 to -7. The quadratic term adds 1e-6 * 100 = 0.00010 to the first
  // moment and 1e-6 * 49, rounded to 0.00005, to the last.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].substr(0, 13), "2449990.00010");
  EXPECT_EQ(lines[4].substr(0, 13), "2449993.00005");
}

TEST(PredictionTest, RefusesWhatHasNoAnswer) {
  auto refusal = [](const PredictionRequest& request) {
    auto result = PredictExtrema(request, '.');
    // An empty text stands for an accepted request, which the line limit check below relies on.
    return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "";
  };
  EXPECT_NE(refusal(Request(2450000, 0, 0, 2450000, 2450001)).find("P = 0"), std::string::npos);
  // P^2 - 4Q(T0 - J) < 0: Q > 0 and a day far before the epoch.
  EXPECT_NE(refusal(Request(2450000, 1, 0.01L, 2449000, 2449001)).find("never"), std::string::npos);
  // 200 days at 0.001 day per cycle make about 200,000 lines, twice the limit.
  EXPECT_NE(refusal(Request(2450000, 0.001L, 0, 2450000, 2450200)).find("100000"),
            std::string::npos);
  EXPECT_EQ(refusal(Request(2450000, 0.001L, 0, 2450000, 2450099)), "");  // 99,001 lines
  // The cycle number would be near 2.45e306, far beyond what a 64-bit integer holds, so it must be
  // refused before any conversion.
  EXPECT_NE(refusal(Request(0, 1e-300L, 0, 2450000, 2450001)).find("too large"), std::string::npos);
}

// An epoch below 1e6 is JD - 2400000: both forms give the same listing, and the request says
// which form was taken.
TEST(PredictionTest, AReducedEpochIsTakenAsSuchAndSaidSo) {
  struct Case {
    const char* Epoch;
    bool Reduced;
    const char* Note;
  };
  const Case cases[] = {
      {"2460320.41283", false, "epoch 2460320.41283 taken as a full Julian date"},
      {"60320.41283", true, "epoch 60320.41283 taken as reduced (JD - 2400000): 2460320.41283"},
      {"999999.5", true, "epoch 999999.5 taken as reduced (JD - 2400000): 3399999.5"},
      {"1000000", false, "epoch 1000000 taken as a full Julian date"},
      {"-1e5", true, "epoch -100000 taken as reduced (JD - 2400000): 2300000"},
  };
  for (const Case& c : cases) {
    PredictionFields fields;
    fields.StartDay = "2460320";
    fields.EndDay = "2460322";
    fields.Epoch = c.Epoch;
    fields.Period = "0.41";
    const auto parsed = ParsePredictionFields(fields);
    ASSERT_TRUE(std::holds_alternative<PredictionRequest>(parsed)) << c.Epoch;
    const PredictionRequest& request = std::get<PredictionRequest>(parsed);
    EXPECT_EQ(request.ReducedEpoch, c.Reduced) << c.Epoch;
    EXPECT_EQ(EpochFormNote(request), c.Note);
  }
  PredictionFields full, reduced;
  full.StartDay = reduced.StartDay = "2460320";
  full.EndDay = reduced.EndDay = "2460322";
  full.Period = reduced.Period = "0.41";
  full.Epoch = "2460320.41283";
  reduced.Epoch = "60320.41283";
  const auto lines = [](const PredictionFields& f) {
    return std::get<std::vector<std::string>>(
        PredictExtrema(std::get<PredictionRequest>(ParsePredictionFields(f)), '.'));
  };
  EXPECT_EQ(lines(reduced), lines(full));
  EXPECT_EQ(lines(reduced)[1].substr(0, 13), "2460320.00283");
}

// The precise form: T0 in BJD_TDB, each moment the UTC whose BJD_TDB it is.
TEST(PredictionTest, ThePreciseFormPredictsInUtcFromABjdTdbEphemeris) {
  PredictionFields fields;
  fields.StartDay = "2458850";
  fields.EndDay = "2458851";
  fields.Epoch = "2458850.123456";
  fields.Period = "0.6";
  fields.Geocentric = true;
  fields.RightAscension = "05:55:10.3";
  fields.Declination = "+07:24:25";
  fields.Precise = true;
  const auto parsed = ParsePredictionFields(fields);
  ASSERT_TRUE(std::holds_alternative<PredictionRequest>(parsed));
  const PredictionRequest& request = std::get<PredictionRequest>(parsed);
  const std::vector<std::string> lines = Lines(request);
  ASSERT_EQ(lines.size(), 4u);
  for (int n = 0; n < 3; ++n) {
    const Real bjd = 58850.123456L + 0.6L * n;
    const Real utc = PreciseGeocentricTime(bjd, request.Star);
    // The round trip lands on the ephemeris' moment: BJD_TDB of the listed UTC.
    EXPECT_TRUE(Near(utc + PreciseBarycentricOffset(utc, request.Star), bjd, 1e-9L));
    EXPECT_EQ(lines[n + 1].substr(0, 13), base::FixedText(utc + 2400000, 0, 5)) << n;
    // The short series in UTC lacks TT - UTC: the two differ by about a minute.
    PredictionRequest series = request;
    series.Precise = false;
    const Real difference =
        (std::stold(Lines(series)[n + 1].substr(0, 13)) - std::stold(lines[n + 1].substr(0, 13))) *
        86400;
    EXPECT_GT(difference, 60);
    EXPECT_LT(difference, 80);
  }
  fields.Geocentric = false;
  const auto refused = ParsePredictionFields(fields);
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_NE(std::get<std::string>(refused).find("coordinates"), std::string::npos);
}

TEST(PredictionTest, GeocentricCorrectionSubtractsTheDelay) {
  PredictionRequest request = Request(2455785.3L, 1, 0, 2455785, 2455785);
  request.Geocentric = true;
  request.Star = {19.2318333333L, 12.3006388889L};
  const std::vector<std::string> lines = Lines(request);
  // The delay function takes the reduced date, so the epoch appears as 55785.3 there and in full
  // outside.
  const Real t = 2455785.3L - EarthBarycentricDelay(55785.3L, request.Star.RightAscension,
                                                    request.Star.Declination);
  // Each moment gets the delay of its own date; reusing that of the epoch would be wrong one cycle
  // later.
  const Real t1 = 2455786.3L - EarthBarycentricDelay(55786.3L, request.Star.RightAscension,
                                                     request.Star.Declination);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 13), base::FixedText(t, 0, 5));
  EXPECT_EQ(lines[2].substr(0, 13), base::FixedText(t1, 0, 5));
  // Without this line the two checks above would also pass if the delay came out as zero.
  EXPECT_NE(lines[1].substr(0, 13), "2455785.30000");
}

TEST(PredictionTest, ParsesTheFields) {
  PredictionFields fields;
  fields.StartDay = "2455785";
  fields.EndDay = "2455790";
  fields.Epoch = "2.4557853e6";
  fields.Period = "0.5";
  auto parsed = ParsePredictionFields(fields);
  ASSERT_TRUE(std::holds_alternative<PredictionRequest>(parsed));
  EXPECT_TRUE(Near(std::get<PredictionRequest>(parsed).Epoch, 2455785.3L, 1e-9L));
  EXPECT_EQ(std::get<PredictionRequest>(parsed).EndDay, 2455790);

  fields.Geocentric = true;
  fields.RightAscension = "191354";
  fields.Declination = "121802";
  fields.NegativeDeclination = true;
  parsed = ParsePredictionFields(fields);
  ASSERT_TRUE(std::holds_alternative<PredictionRequest>(parsed));
  const StarCoordinates star = std::get<PredictionRequest>(parsed).Star;
  EXPECT_TRUE(Near(star.RightAscension, 19 + 13 / 60.0L + 54 / 3600.0L, 1e-15L));
  EXPECT_TRUE(Near(star.Declination, -(12 + 18 / 60.0L + 2 / 3600.0L), 1e-15L));

  struct Bad {
    const char* Field;
    std::string PredictionFields::*Member;
    const char* Text;
    const char* Message;
  };
  const Bad bad[] = {
      {"T0 with a comma", &PredictionFields::Epoch, "2455785,3", " input error"},
      {"P empty", &PredictionFields::Period, "", " input error"},
      {"Q text", &PredictionFields::Quadratic, "q", " input error"},
      {"phase", &PredictionFields::Phase, "0.5x", " input error"},
      {"R.A. seconds", &PredictionFields::RightAscension, "19:13:75", " input error"},
      {"Dec. too short", &PredictionFields::Declination, "1218", " input error"},
      {"day number", &PredictionFields::StartDay, "2455785.5", "The JD boxes"},
  };
  for (const Bad& b : bad) {
    PredictionFields wrong = fields;
    wrong.*b.Member = b.Text;
    const auto result = ParsePredictionFields(wrong);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << b.Field;
    EXPECT_EQ(std::get<std::string>(result).rfind(b.Message, 0), 0u) << b.Field;
  }
  // Without the correction the coordinates are not read.
  fields.Geocentric = false;
  fields.RightAscension = "x";
  EXPECT_TRUE(std::holds_alternative<PredictionRequest>(ParsePredictionFields(fields)));
}

}  // namespace
}  // namespace zet::astro
