#include "astro/calendar.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "support/near.h"

namespace zet::astro {
namespace {

using testing::Near;

TEST(CalendarTest, KnownDatesAndDayNumbers) {
  EXPECT_EQ(CalendarToJulianDate(2000, 1, 1, 0), 2451544.5);
  EXPECT_EQ(CalendarToJulianDate(2000, 1, 1, 12), 2451545.0);
  EXPECT_EQ(DayNumber({2011, 8, 12}), 2455785);
  // The day number is the Julian date of the day's midnight less a half: 2451544.5 gives 2451544.
  EXPECT_EQ(DayNumber({2000, 1, 1}), 2451544);
  EXPECT_EQ(DayNumber({1900, 3, 1}), 2415079);
  const CalendarMoment moment = JulianDateToCalendar(2451545.123456L);
  EXPECT_EQ(moment.Year, 2000);
  EXPECT_EQ(moment.Month, 1);
  EXPECT_EQ(moment.Day, 1);
  EXPECT_TRUE(Near(moment.Hours, 14.962944L, 1e-6L));
  const ClockTime clock = ClockOf(moment.Hours);
  EXPECT_EQ(clock.Hour, 14);
  EXPECT_EQ(clock.Minute, 57);
  // 0.962944 h is 57.77664 min, and 0.77664 min is 46.6 s, cut to 46 rather than rounded to 47.
  EXPECT_EQ(clock.Second, 46);
}

TEST(CalendarTest, ClockTruncatesEveryPart) {
  const ClockTime clock = ClockOf(23.999999L);  // 23:59:59.9964
  EXPECT_EQ(clock.Hour, 23);
  EXPECT_EQ(clock.Minute, 59);
  EXPECT_EQ(clock.Second, 59);
  const ClockTime early = ClockOf(7 + 5 / 60.0L + 3.5L / 3600);
  EXPECT_EQ(early.Hour, 7);
  EXPECT_EQ(early.Minute, 5);
  EXPECT_EQ(early.Second, 3);
}

// Every day of 1900 March to 2100 February at a few times of day, against ERFA both ways, and
// the round trip through both conversions to within a second.
TEST(CalendarTest, AgreesWithErfaOverTwoCenturies) {
  // The span lies between the leap days that 1900 and 2100 skip, so within it each fourth year is
  // a leap year.
  const long long first = DayNumber({1900, 3, 1}), last = DayNumber({2100, 2, 28});
  int checked = 0;
  for (long long d = first; d <= last; ++d) {
    int year = 0, month = 0, day = 0;
    double fraction = 0;
    ASSERT_EQ(eraJd2cal(static_cast<double>(d), 0.5, &year, &month, &day, &fraction), 0);
    ASSERT_EQ(DayNumber({year, month, day}), d) << year << "-" << month << "-" << day;
    ASSERT_EQ(DateOfDayNumber(d), (CivilDate{year, month, day}));
    double mjd0 = 0, mjd = 0;
    ASSERT_EQ(eraCal2jd(year, month, day, &mjd0, &mjd), 0);
    // The times crowd the two places where a day can slip: noon, where the Julian date's whole
    // part steps, and midnight. 23.9997 h is 1.08 s short of midnight, so a larger error forward
    // would change the date.
    for (double hours : {0.0, 6.25, 11.999, 12.0, 17.3456789, 23.9997}) {
      const double jd = CalendarToJulianDate(year, month, day, hours);
      ASSERT_TRUE(Near(jd, mjd0 + mjd + hours / 24, 1.0 / 86400)) << d << " " << hours;
      const CalendarMoment back = JulianDateToCalendar(jd);
      ASSERT_EQ(back.Year, year);
      ASSERT_EQ(back.Month, month);
      ASSERT_EQ(back.Day, day);
      ASSERT_TRUE(Near(back.Hours, hours, 1.0L / 3600)) << d << " " << hours;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 6 * (last - first + 1));
}

// Count 0 runs from Sunday noon to Monday noon, so a morning still carries the count of the day
// before.
TEST(CalendarTest, WeekdayCountStepsAtNoon) {
  // 27 March 2011 was a Sunday; 28 March a Monday.
  EXPECT_EQ(WeekdayCount(CalendarToJulianDate(2011, 3, 27, 9)), 6);
  EXPECT_EQ(WeekdayCount(CalendarToJulianDate(2011, 3, 27, 15)), 0);
  EXPECT_EQ(WeekdayCount(CalendarToJulianDate(2011, 3, 28, 9)), 0);
  EXPECT_EQ(WeekdayCount(CalendarToJulianDate(2011, 3, 28, 13)), 1);
}

// The days around the changes: the last Sundays of March and October 2011 (27th, 30th) and
// 2012 (25th, 28th).
TEST(CalendarTest, CivilOffsetAroundTheChanges) {
  struct Case {
    int Year, Month, Day;
    double Hours;
    int Offset;
  };
  const Case cases[] = {
      {2011, 3, 26, 15, 2},  {2011, 3, 27, 9, 2},   {2011, 3, 27, 11.99, 2},
      {2011, 3, 27, 12, 3},  {2011, 3, 27, 15, 3},  {2011, 3, 28, 1, 3},
      {2011, 3, 31, 23, 3},  {2011, 4, 1, 0, 3},    {2011, 9, 30, 23, 3},
      {2011, 10, 29, 20, 3}, {2011, 10, 30, 9, 3},  {2011, 10, 30, 12.5, 2},
      {2011, 10, 31, 0, 2},  {2011, 11, 1, 0, 2},   {2011, 2, 28, 12, 2},
      {2012, 3, 24, 23, 2},  {2012, 3, 25, 11, 2},  {2012, 3, 25, 13, 3},
      {2012, 10, 28, 11, 3}, {2012, 10, 28, 13, 2}, {2012, 12, 31, 12, 2},
  };
  for (const Case& c : cases) {
    const double jd = CalendarToJulianDate(c.Year, c.Month, c.Day, c.Hours);
    const CalendarMoment ut = JulianDateToCalendar(jd);
    EXPECT_EQ(UkrainianOffset(ut.Month, ut.Day, WeekdayCount(jd), ut.Hours < 12), c.Offset)
        << c.Year << "-" << c.Month << "-" << c.Day << " " << c.Hours << "h";
  }
}

// Every change from 1980 to 2040, the last Sundays taken from the standard library's calendar:
// summer time from the last Sunday of March, 12h UT, to the last Sunday of October, 12h UT, on
// the ten days around each change, in the morning and the afternoon.
TEST(CalendarTest, CivilOffsetFollowsTheLastSundaysFrom1980To2040) {
  using namespace std::chrono;
  for (int y = 1980; y <= 2040; ++y) {
    for (unsigned m : {3u, 10u}) {
      const sys_days change{year{y} / month{m} / Sunday[last]};
      for (int shift = -8; shift <= 2; ++shift) {
        const year_month_day date{change + days{shift}};
        for (double hours : {0.5, 11.99, 12.01, 23.5}) {
          const bool summerSide = shift > 0 || (shift == 0 && hours >= 12);
          const int expected = (m == 3) == summerSide ? 3 : 2;
          const double jd = CalendarToJulianDate(int(date.year()), unsigned(date.month()),
                                                 unsigned(date.day()), hours);
          const CalendarMoment ut = JulianDateToCalendar(jd);
          ASSERT_EQ(UkrainianOffset(ut.Month, ut.Day, WeekdayCount(jd), ut.Hours < 12), expected)
              << y << "-" << unsigned(date.month()) << "-" << unsigned(date.day()) << " " << hours
              << "h";
        }
      }
    }
  }
}

// A moment on a whole second shows that second after the civil offset is added and taken off.
TEST(CalendarTest, WholeSecondsStayWholeThroughTheOffsets) {
  for (int second = 0; second < 86400; second += 997) {
    const Real jd = 2460000.5L + second / 86400.0L;
    for (int u : {2, 3, 5, 11}) {
      const ClockTime clock = ClockOf(JulianDateToCalendar(jd + u / Real(24) - u / Real(24)).Hours);
      ASSERT_EQ(clock.Hour * 3600 + clock.Minute * 60 + clock.Second, second) << u;
      const ClockTime ahead = ClockOf(JulianDateToCalendar(jd + u / Real(24)).Hours);
      ASSERT_EQ((ahead.Hour * 3600 + ahead.Minute * 60 + ahead.Second), (second + u * 3600) % 86400);
    }
  }
}

}  // namespace
}  // namespace zet::astro
