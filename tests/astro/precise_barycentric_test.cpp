#include "astro/precise_barycentric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/near.h"

namespace zet::astro {
namespace {

using zet::testing::Near;

constexpr Real SecondsPerDayForTests = 86400;

// BJD_TDB - JD_UTC in seconds from astropy 5.2.1 (Debian's python3-astropy) at the geocentre:
//   t = Time(jd, format="jd", scale="utc"); ltt = t.light_travel_time(SkyCoord(ra*15, dec))
//   ((t.tdb.jd1 - t.jd1) + (t.tdb.jd2 - t.jd2)) * 86400 + ltt
// (the leap seconds of its bundled table; dates after 2017 get its last TAI - UTC, 37 s).
struct AstropyCase {
  // Right ascension in hours, declination in degrees, the full Julian date in UTC and the expected
  // offset in seconds.
  Real RightAscension, Declination, JulianDate, Seconds;
};
// The star at 18 h, +66.56 lies close to the pole of the ecliptic, where the light time nearly
// vanishes, so its rows show little but the difference of the time scales, 57 to 69 s. The star at
// 6 h, +23.44 lies on the ecliptic and swings from -443 to 552 s.
constexpr AstropyCase AstropyCases[] = {
    {5.588139L, -5.391111L, 2447892.5L, 467.897097161L},
    {5.588139L, -5.391111L, 2451711.25L, -382.350827498L},
    {5.588139L, -5.391111L, 2455275.75L, 18.489172671L},
    {5.588139L, -5.391111L, 2460941.125L, 116.482260070L},
    {5.588139L, -5.391111L, 2466154.5L, 481.187457207L},
    {18.0L, 66.56L, 2447892.5L, 57.174952192L},
    {18.0L, 66.56L, 2451711.25L, 64.284030796L},
    {18.0L, 66.56L, 2455275.75L, 66.190504657L},
    {18.0L, 66.56L, 2460941.125L, 69.253124875L},
    {18.0L, 66.56L, 2466154.5L, 69.042068171L},
    {6.0L, 23.44L, 2447892.5L, 539.850562767L},
    {6.0L, 23.44L, 2451711.25L, -442.687069412L},
    {6.0L, 23.44L, 2455275.75L, 72.793531229L},
    {6.0L, 23.44L, 2460941.125L, 62.153341443L},
    {6.0L, 23.44L, 2466154.5L, 551.922467289L},
    {20.0L, -60.0L, 2447892.5L, -323.167053079L},
    {20.0L, -60.0L, 2451711.25L, 428.127081176L},
    {20.0L, -60.0L, 2455275.75L, -63.433920068L},
    {20.0L, -60.0L, 2460941.125L, 199.082237497L},
    {20.0L, -60.0L, 2466154.5L, -308.421686347L},
};

TEST(PreciseBarycentric, AgreesWithAstropyToTenMicroseconds) {
  for (const AstropyCase& c : AstropyCases) {
    const StarCoordinates star{c.RightAscension, c.Declination};
    // The table holds full dates and seconds while the function works in reduced dates and days,
    // hence the subtraction and the factor.
    EXPECT_TRUE(
        Near(PreciseBarycentricOffset(c.JulianDate - 2400000, star) * 86400, c.Seconds, 1e-5L))
        << c.RightAscension << " " << c.Declination << " " << c.JulianDate;
  }
}

TEST(PreciseBarycentric, TheShortSeriesLacksTheScaleDifferenceOnly) {
  // At 2010 TT - UTC is 66.184 s and TDB - TT below 2 ms: what the two modes differ by.
  const StarCoordinates star{20, -60};
  const Real t = 55275.75L;
  const Real difference = (PreciseBarycentricOffset(t, star) -
                           EarthBarycentricDelay(t, star.RightAscension, star.Declination)) *
                          86400;
  // 66.184 s is 34 leap seconds plus the constant 32.184 s. The tolerance leaves room for TDB - TT
  // and for the coarser series.
  EXPECT_TRUE(Near(difference, 66.184L, 0.05L));
}

TEST(PreciseConversion, FormsAsTheShortSeriesAndBackToTheSameUtc) {
  const StarCoordinates star{6, 23.44L};
  std::vector<Real> time = {0, 2455275.75L, 55275.75L, 2460941.125L, 50000.000001L};
  const std::vector<Real> original = time;
  ASSERT_FALSE(ConvertPreciseTimes(time, 4, star, false, {1}).Failed);
  EXPECT_TRUE(Near(time[1], 55275.75L + 72.793531229L / 86400, 1e-5L / 86400));
  EXPECT_TRUE(Near(time[2], time[1], 0));
  ASSERT_FALSE(ConvertPreciseTimes(time, 4, star, true, {1}).Failed);
  for (int r = 1; r <= 4; ++r)
    EXPECT_TRUE(Near(time[r], ReducedJulianDate(original[r]), 1e-9L / 86400)) << r;

  // Back from a full BJD_TDB keeps the full form.
  std::vector<Real> full = {0, 2455275.75L};
  ASSERT_FALSE(ConvertPreciseTimes(full, 1, star, true, {1}).Failed);
  EXPECT_GT(full[1], 2455275.75L - 73.0L / 86400);
  EXPECT_LT(full[1], 2455275.75L - 72.5L / 86400);
  EXPECT_TRUE(Near(full[1] + PreciseBarycentricOffset(full[1] - 2400000, star), 2455275.75L,
                   1e-12L));
  EXPECT_TRUE(Near(PreciseGeocentricTime(55275.75L, star), full[1] - 2400000, 1e-12L));
}

TEST(PreciseConversion, ADateErfaRefusesStopsTheConversionThere) {
  const StarCoordinates star{1, 2};
  std::vector<Real> time = {0, 50000, -5000000, 50002};
  const ConversionResult result = ConvertPreciseTimes(time, 3, star, false, {1});
  EXPECT_TRUE(result.Failed);
  EXPECT_EQ(result.FailedRow, 2);
  EXPECT_NE(time[1], 50000);
  EXPECT_EQ(time[2], -5000000);
  EXPECT_EQ(time[3], 50002);
}


// Whole conversions interpolate the smooth part between nodes; each row must stay within 1 ns of
// the direct evaluation, both ways: random times over ten years (with the last seconds of the
// leap-second days 2015-06-30 and 2016-12-31 and the first of the next days), and a few days of
// 1965, when UTC drifted against TAI.
TEST(PreciseConversion, InterpolatedRowsStayWithinANanosecondOfTheDirectEvaluation) {
  constexpr Real Nanosecond = 1e-9L / SecondsPerDayForTests;
  struct Case {
    StarCoordinates Star;
    double First, Days;
    int Rows;
  };
  const Case cases[] = {{{5.588139L, -5.391111L}, 56000, 3652.5, 200000},
                        {{18, 66.56L}, 56000, 3652.5, 200000},
                        {{20, -60}, 38900, 3, 40}};
  const Real edges[] = {57203.99999L, 57203.999999L, 57204.0000001L, 57753.99999L, 57754.0L};
  std::mt19937_64 random(20270103);
  for (const Case& c : cases) {
    std::uniform_real_distribution<double> uniform(c.First, c.First + c.Days);
    std::vector<Real> time(c.Rows + 1);
    for (int r = 1; r <= c.Rows; ++r) time[r] = uniform(random);
    if (c.Rows > 1000)
      for (std::size_t k = 0; k < std::size(edges); ++k) time[1 + k] = edges[k];
    const std::vector<Real> utc = time;
    ASSERT_FALSE(ConvertPreciseTimes(time, c.Rows, c.Star, false, {4}).Failed);
    const std::vector<Real> barycentric = time;
    ASSERT_FALSE(ConvertPreciseTimes(time, c.Rows, c.Star, true, {4}).Failed);
    int far = 0;
    for (int r = 1; r <= c.Rows; r += r < 1000 ? 1 : 53) {
      const Real forward = utc[r] + PreciseBarycentricOffset(utc[r], c.Star);
      const Real back = PreciseGeocentricTime(barycentric[r], c.Star);
      far += std::fabs(barycentric[r] - forward) > Nanosecond ||
             std::fabs(time[r] - back) > Nanosecond;
    }
    EXPECT_EQ(far, 0) << c.First;
  }
}

TEST(PreciseConversion, RowsFewAndFarApartAreEvaluatedDirectly) {
  const StarCoordinates star{20, -60};
  std::vector<Real> time = {0, 15020.5L, 88069.5L};
  const std::vector<Real> utc = time;
  ASSERT_FALSE(ConvertPreciseTimes(time, 2, star, false, {1}).Failed);
  for (int r = 1; r <= 2; ++r)
    EXPECT_EQ(time[r], utc[r] + PreciseBarycentricOffset(utc[r], star)) << r;
}

}  // namespace
}  // namespace zet::astro
