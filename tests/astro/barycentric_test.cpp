#include "astro/barycentric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/near.h"

namespace zet::astro {
namespace {

using zet::testing::Near;

constexpr Real SecondsPerDay = 86400;

// The vector is in astronomical units along ecliptic axes, hence the zero third component. Its
// length, sqrt(0.1771^2 + 0.9672^2) = 0.983, suits an Earth near perihelion in early January.
TEST(BarycentricSeries, EarthAtJ2000IsWhereTheEphemerisPutsIt) {
  const DelaySeries series(0, 0);
  const Vector earth = series.EarthFromSun(51545.0L);
  EXPECT_TRUE(Near(earth[0], -0.1771L, 0.0005L));
  EXPECT_TRUE(Near(earth[1], 0.9672L, 0.0005L));
  EXPECT_TRUE(Near(earth[2], 0, 0.0001L));
  // The barycentre stays within about a solar radius and a half of the Sun's centre.
  const Vector barycentre = series.BarycentreFromSun(51545.0L);
  EXPECT_LT(std::hypot(barycentre[0], barycentre[1]), 0.01L);
}

// The barycentric light travel time of astropy 5.2.1 (Debian's python3-astropy, whose ephemeris
// is ERFA's epv00), for the geocentre:
//   Time(jd, format="jd", scale="utc").light_travel_time(SkyCoord(ra*15, dec), "barycentric")
// The short series differs from it by the tens of milliseconds of its smallest terms.
struct AstropyCase {
  Real RightAscension, Declination, JulianDate, Seconds;
};
constexpr AstropyCase AstropyCases[] = {
    {5.588139L, -5.391111L, 2447892.5L, 410.713166510L},
    {5.588139L, -5.391111L, 2451711.25L, -446.535364554L},
    {5.588139L, -5.391111L, 2455275.75L, -47.696434391L},
    {5.588139L, -5.391111L, 2460941.125L, 47.299850371L},
    {5.588139L, -5.391111L, 2466154.5L, 412.003529323L},
    {18.0L, 66.56L, 2447892.5L, -0.008978459L},
    {18.0L, 66.56L, 2451711.25L, 0.099493740L},
    {18.0L, 66.56L, 2455275.75L, 0.004897595L},
    {18.0L, 66.56L, 2460941.125L, 0.070715176L},
    {18.0L, 66.56L, 2466154.5L, -0.141859713L},
    {6.0L, 23.44L, 2447892.5L, 482.666632116L},
    {6.0L, 23.44L, 2451711.25L, -506.871606468L},
    {6.0L, 23.44L, 2455275.75L, 6.607924168L},
    {6.0L, 23.44L, 2460941.125L, -7.029068257L},
    {6.0L, 23.44L, 2466154.5L, 482.738539404L},
    {20.0L, -60.0L, 2447892.5L, -380.350983730L},
    {20.0L, -60.0L, 2451711.25L, 363.942544121L},
    {20.0L, -60.0L, 2455275.75L, -129.619527129L},
    {20.0L, -60.0L, 2460941.125L, 129.899827798L},
    {20.0L, -60.0L, 2466154.5L, -377.605614231L},
};

TEST(BarycentricSeries, AgreesWithAnIndependentEphemerisToTheSeriesAccuracy) {
  for (const AstropyCase& c : AstropyCases) {
    const Real t = c.JulianDate - 2400000;
    for (Real factor : {BarycentricDegreeFactor, ExactDegreeFactor})
      EXPECT_TRUE(
          Near(EarthBarycentricDelay(t, c.RightAscension, c.Declination, factor) * SecondsPerDay,
               c.Seconds, 0.04L))
          << c.RightAscension << " " << c.Declination << " " << c.JulianDate;
  }
}

TEST(BarycentricSeries, TheDegreeFactorIsAParameter) {
  // The two factors differ by 3e-8 relative: a millisecond or so of a 500 s delay.
  const Real rough = EarthBarycentricDelay(60000.25L, 6, 23.44L);
  const Real exact = EarthBarycentricDelay(60000.25L, 6, 23.44L, ExactDegreeFactor);
  // The lower bound fails if the fourth argument is ignored; the upper one keeps the choice of
  // factor well below the series' own error of tens of milliseconds.
  EXPECT_GT(std::fabs(rough - exact) * SecondsPerDay, 1e-5L);
  EXPECT_LT(std::fabs(rough - exact) * SecondsPerDay, 5e-3L);
}

// The terms summed one by one with the C library's sine, as the tables read.
Real DirectDelay(Real t, Real ra, Real dec, Real f) {
  const Real T = (t - 51545) / 36525;
  Vector sums[2] = {{0, 0, 0}, {0, 0, 0}};
  // Rate * T + Phase is an angle in degrees, with T in Julian centuries from J2000. A term of a
  // kind not tested here adds its bare amplitude.
  auto add = [&](const auto& terms, Vector& sum) {
    for (const SeriesTerm& term : terms) {
      Real v = term.Amplitude;
      if (term.Kind == TermKind::Secular) v *= T;
      if (term.Kind == TermKind::Sine) v *= std::sin((term.Rate * T + term.Phase) * f);
      if (term.Kind == TermKind::SineTimesT) v *= T * std::sin((term.Rate * T + term.Phase) * f);
      sum[term.Axis] += v;
    }
  };
  add(EarthTerms, sums[0]);
  add(BarycentreTerms, sums[1]);
  // Both sums start at the Sun, so their difference is the Earth as seen from the barycentre.
  const Real X = sums[0][0] - sums[1][0], Y = sums[0][1] - sums[1][1], Z = sums[0][2] - sums[1][2];
  // The tilt e, about 23.44 degrees, turns ecliptic axes into equatorial ones about x; the tiny p
  // then turns the result about z.
  const Real e = 84381.4091L / 3600 * f, p = -0.093L / 3600 * f;
  const Real x = std::cos(p) * X - std::sin(p) * (std::cos(e) * Y - std::sin(e) * Z);
  const Real y = std::sin(p) * X + std::cos(p) * (std::cos(e) * Y - std::sin(e) * Z);
  const Real z = std::sin(e) * Y + std::cos(e) * Z;
  const Real a = 15 * ra * f, d = dec * f;
  // The projection on the star's unit vector is positive when the Earth is on the star's side of
  // the barycentre. One astronomical unit gives 149.6e9 / 299792458 = 499 s, which the return line
  // turns into days.
  const Real r = (x * std::cos(a) * std::cos(d) + y * std::sin(a) * std::cos(d) + z * std::sin(d)) *
                 149600000000.0L;
  return r / 299792458 / 3600 / 24;
}

TEST(BarycentricSeries, SharedAnglesGiveTheTermByTermSum) {
  const Real stars[][2] = {{0, 0}, {5.5, -5.4}, {18, 66.56}, {23.9, 89}, {12, -45}};
  for (const auto& star : stars) {
    const DelaySeries series(star[0], star[1]);
    for (Real t = 30000.125L; t < 70000; t += 997.3L)
      EXPECT_TRUE(
          Near(series.Delay(t), DirectDelay(t, star[0], star[1], BarycentricDegreeFactor), 1e-15L))
          << t;
  }
}

TEST(BarycentricSeries, ThePoleOfTheEclipticSeesNoDelayTheEclipticTheWholeOrbit) {
  const DelaySeries pole(18, 66.56L), ecliptic(6, 23.44L);
  Real poleLargest = 0, eclipticLow = 0, eclipticHigh = 0;
  for (Real t = 54000; t < 54366; t += 0.5L) {
    poleLargest = std::fmax(poleLargest, std::fabs(pole.Delay(t)));
    eclipticLow = std::fmin(eclipticLow, ecliptic.Delay(t));
    eclipticHigh = std::fmax(eclipticHigh, ecliptic.Delay(t));
  }
  EXPECT_LT(poleLargest * SecondsPerDay, 0.1L);
  // 499 s for 1 AU, the orbit's eccentricity moves it by up to 8 s either way.
  EXPECT_TRUE(Near(eclipticHigh * SecondsPerDay, 499, 9));
  EXPECT_TRUE(Near(eclipticLow * SecondsPerDay, -499, 9));
}

TEST(BarycentricConversion, FullAndReducedDatesComeBackAsThePartSays) {
  const StarCoordinates star{6, 23.44L};
  const Real delay = EarthBarycentricDelay(54000.5L, star.RightAscension, star.Declination);
  ASSERT_GT(std::fabs(delay), 1e-5L);
  struct Case {
    Real Time;
    bool ToGeocentric;
    Real Expected;
  };
  const Case cases[] = {
      {2454000.5L, false, 54000.5L + delay},
      {54000.5L, false, 54000.5L + delay},
      {2454000.5L, true, 2454000.5L - delay},
      {54000.5L, true, 54000.5L - delay},
  };
  for (const Case& c : cases) {
    std::vector<Real> time = {0, c.Time};
    const ConversionResult result = ConvertBarycentricTimes(time, 1, star, c.ToGeocentric, {1});
    EXPECT_FALSE(result.Failed);
    EXPECT_TRUE(Near(time[1], c.Expected, 1e-12L))
        << static_cast<double>(c.Time) << " " << c.ToGeocentric;
  }
}

TEST(BarycentricConversion, ThereAndBackReturnsTheReducedTimes) {
  const StarCoordinates star{20, -60};
  std::vector<Real> time = {0};
  for (int r = 1; r <= 400; ++r) time.push_back((r % 2 ? 2450000.0L : 50000.0L) + r * 9.13L);
  const std::vector<Real> original = time;
  ASSERT_FALSE(ConvertBarycentricTimes(time, 400, star, false, {1}).Failed);
  Real largest = 0;
  for (int r = 1; r <= 400; ++r)
    largest = std::fmax(largest, std::fabs(time[r] - ReducedJulianDate(original[r])));
  EXPECT_GT(largest, 0.004L);
  ASSERT_FALSE(ConvertBarycentricTimes(time, 400, star, true, {1}).Failed);
  for (int r = 1; r <= 400; ++r)
    EXPECT_TRUE(Near(time[r], ReducedJulianDate(original[r]), 1e-6L)) << r;
}

TEST(BarycentricConversion, ANonFiniteTimeStopsTheLoopThere) {
  const StarCoordinates star{1, 2};
  std::vector<Real> time = {0, 50000, 50001, INFINITY, 50003};
  const ConversionResult result = ConvertBarycentricTimes(time, 4, star, false, {1});
  EXPECT_TRUE(result.Failed);
  EXPECT_EQ(result.FailedRow, 3);
  EXPECT_NE(time[1], 50000);
  EXPECT_NE(time[2], 50001);
  EXPECT_TRUE(std::isinf(time[3]));
  EXPECT_EQ(time[4], 50003);
}

}  // namespace
}  // namespace zet::astro
