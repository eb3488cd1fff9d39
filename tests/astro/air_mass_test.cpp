#include "astro/air_mass.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/near.h"

namespace zet::astro {
namespace {

using testing::Near;

TEST(AirMassTest, ParsesTheFourFields) {
  const auto parsed = ParseAirMassFields({"19,5", "-12.25", " 0.19772", "39,64388"});
  ASSERT_TRUE(std::holds_alternative<AirMassCoordinates>(parsed));
  const AirMassCoordinates& c = std::get<AirMassCoordinates>(parsed);
  EXPECT_TRUE(Near(c.RightAscension, 19.5L, 1e-18L));
  EXPECT_TRUE(Near(c.Declination, -12.25L, 1e-18L));
  EXPECT_TRUE(Near(c.Longitude, 0.19772L, 1e-18L));
  EXPECT_TRUE(Near(c.Latitude, 39.64388L, 1e-18L));
  for (const auto& fields : {std::array<std::string, 4>{"", "1", "2", "3"},
                             std::array<std::string, 4>{"1", "2x", "2", "3"},
                             std::array<std::string, 4>{"1", "2", "3", "4.5.6"},
                             std::array<std::string, 4>{"1", "2", "3", "91"},
                             std::array<std::string, 4>{"1", "2", "-24", "4"}})
    EXPECT_TRUE(std::holds_alternative<std::string>(ParseAirMassFields(fields))) << fields[3];
}

// The local sidereal time must move with the longitude one to one: a site an hour east sees the
// same sky an hour of sidereal time earlier.
TEST(AirMassTest, LongitudeShiftsTheSiderealTime) {
  const Real t = 55785.3L;
  EXPECT_TRUE(Near(LocalSiderealTime(t, 1.0L / 24) - LocalSiderealTime(t, 0), 1.0L / 24, 1e-15L));
  // Greenwich mean sidereal time at 2000 January 1, 12h UT: 18h 41m 50.55s (Astronomical Almanac).
  const Real gmst = LocalSiderealTime(51545.0L, 0);
  EXPECT_TRUE(Near((gmst - std::floor(gmst)) * 24, 18 + 41 / 60.0L + 50.55L / 3600, 0.5L / 3600));
}

TEST(AirMassTest, ZenithAndHorizon) {
  // With the hour angle zero and the declination equal to the latitude the star is overhead.
  const Real t = 55785.3L;
  const Real lst = LocalSiderealTime(t, 0.1L / 24);
  const Real ra = (lst - std::floor(lst)) * 24;
  const AirMassModel overhead({ra, 45, 0.1L, 45});
  const std::optional<Real> one = overhead.AtGeocentric(t);
  ASSERT_TRUE(one);
  EXPECT_TRUE(Near(*one, 1, 1e-12L));
  // On the equator a star of declination 0 six hours from the meridian is on the horizon, and
  // below it beyond.
  const AirMassModel horizon({ra - 6, 0, 0.1L, 0});
  EXPECT_FALSE(horizon.AtGeocentric(t + 0.5L / 1440));
  const AirMassModel below({ra + 12, 30, 0.1L, 0});
  EXPECT_FALSE(below.AtGeocentric(t));
}

// sec z from astropy 5.2.1's AltAz frame without refraction (bench/airmass_vs_astropy.py), for
// stars at the mean equinox of the date; the times are geocentric UTC.
TEST(AirMassTest, AgreesWithAstropyAboveTwentyDegrees) {
  struct Case {
    Real Longitude, Latitude, RightAscension, Declination, Time, SecZ;
  };
  const Case cases[] = {
      {0.19772L, 39.64388L, 19.2318333333L, 12.3006388889L, 55785.40L, 1.126085L},
      {0.19772L, 39.64388L, 19.2318333333L, 12.3006388889L, 55785.55L, 1.687495L},
      {-7.4L, 31.96L, 5.5L, -5.4L, 58850.80L, 1.311437L},
      {-7.4L, 31.96L, 12.0L, 60.0L, 58850.95L, 1.197779L},
      {9.5L, -31.0L, 14.6L, -60.8L, 59000.30L, 2.665281L},
      {2.2L, 58.0L, 2.5L, 89.2L, 51545.10L, 1.172493L},
      {-4.5L, 19.8L, 20.7L, 45.3L, 60100.75L, 1.272869L},
  };
  for (const Case& c : cases) {
    const AirMassModel model({c.RightAscension, c.Declination, c.Longitude, c.Latitude});
    const std::optional<Real> x = model.AtGeocentric(c.Time);
    ASSERT_TRUE(x);
    EXPECT_TRUE(Near(*x, c.SecZ, 1e-3L)) << c.Longitude << " " << c.Latitude << " " << c.Time;
  }
}

TEST(AirMassTest, TableTimesAreTakenBackToTheEarth) {
  const AirMassCoordinates star{19.2318333333L, 12.3006388889L, 0.19772L, 39.64388L};
  const AirMassModel model(star);
  const Real t = 55785.45L;
  const Real delay =
      EarthBarycentricDelay(t, star.RightAscension, star.Declination, ExactDegreeFactor);
  EXPECT_GT(std::fabs(delay), 1e-4L);  // several minutes: the correction shows in the air mass
  EXPECT_TRUE(Near(*model.At(t), *model.AtGeocentric(t - delay), 1e-15L));
  EXPECT_FALSE(Near(*model.At(t), *model.AtGeocentric(t), 1e-5L));
}

table::ObservationTable TableOf(int rows, int channels, Real firstTime, Real step) {
  table::ObservationTable table;
  table.ReserveRows(rows);
  table.RowCount = rows;
  table.ChannelCount = table.ShownChannels = channels;
  for (int c = 1; c <= channels; ++c) table.UseChannel(c);
  for (int r = 1; r <= rows; ++r) {
    table.Time[r] = firstTime + step * (r - 1);
    for (int c = 1; c <= channels; ++c) table.SetPresent(r, c, true);
  }
  return table;
}

TEST(AirMassTest, TimesOfAKnownScaleAreTakenFromTheirOffsetAndOnlyBarycentricOnesMoved) {
  const AirMassCoordinates star{19.2318333333L, 12.3006388889L, 0.19772L, 39.64388L};
  const AirMassModel model(star);
  const Real reduced = 55785.45L;  // JD 2455785.45
  struct Case {
    const char* Scale;
    Real Time;
    bool Geocentric;
  };
  const Case cases[] = {{"unknown", reduced, false},
                        {"JD_UTC", 2455785.45L, true},
                        {"MJD_UTC", 55784.95L, true},
                        {"BJD_TDB - 2450000", 5785.45L, false},
                        {"BTJD", -1214.55L, false}};
  for (const Case& c : cases) {
    table::ObservationTable table = TableOf(1, 1, c.Time, 0);
    table.Times = *table::ParseTimeScale(c.Scale);
    AirMass airMass;
    ASSERT_TRUE(ComputeAirMass(table, star, airMass, {1}).Added);
    const Real expected = c.Geocentric ? *model.AtGeocentric(reduced) : *model.At(reduced);
    EXPECT_TRUE(Near(airMass.Value[1], expected, 1e-9L)) << c.Scale;
  }
}

TEST(AirMassTest, AppendsAChannelWithFlagsWhereTheStarIsUp) {
  // A night and a day at the default site: part of the rows have the star below the horizon.
  table::ObservationTable table = TableOf(48, 3, 55785.0L, 1.0L / 48);
  const AirMassCoordinates star{19.2318333333L, 12.3006388889L, 0.19772L, 39.64388L};
  AirMass airMass;
  const AirMassRun run = ComputeAirMass(table, star, airMass, {1});
  ASSERT_TRUE(run.Added);
  EXPECT_EQ(run.Channel, 4);
  EXPECT_EQ(table.ChannelCount, 4);
  EXPECT_EQ(table.ShownChannels, 4);
  const AirMassModel model(star);
  int below = 0;
  for (int r = 1; r <= 48; ++r) {
    const std::optional<Real> x = model.At(table.Time[r]);
    EXPECT_EQ(table.Present(r, 4), x.has_value()) << r;
    EXPECT_EQ(airMass.Has(r), x.has_value()) << r;
    if (x) {
      EXPECT_GE(*x, 1);
      EXPECT_EQ(table.Channels[4].Value[r], *x);
      EXPECT_EQ(airMass.Value[r], *x);
    } else {
      ++below;
    }
  }
  EXPECT_EQ(run.BelowHorizon, below);
  EXPECT_GT(below, 0);
  EXPECT_LT(below, 48);
  EXPECT_NE(AirMassMessage(run).find(std::to_string(below) + " rows"), std::string::npos);
}

TEST(AirMassTest, FiftyTwoChannelsLeaveNoRoom) {
  table::ObservationTable table = TableOf(5, base::MaxChannels, 55785.0L, 0.01L);
  const Real before = table.Channels[base::MaxChannels].Value[3];
  AirMass airMass;
  const AirMassRun run = ComputeAirMass(table, DefaultAirMassCoordinates, airMass, {1});
  EXPECT_FALSE(run.Added);
  EXPECT_FALSE(airMass.Computed());
  EXPECT_EQ(table.ChannelCount, base::MaxChannels);
  EXPECT_EQ(table.ShownChannels, base::MaxChannels);
  EXPECT_EQ(table.Channels[base::MaxChannels].Value[3], before);
  EXPECT_NE(AirMassMessage(run).find("no room"), std::string::npos);
}

}  // namespace
}  // namespace zet::astro
