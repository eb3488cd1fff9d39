#pragma once
// Calendar dates and Julian dates, the day number of a date, and the civil-time offset of the
// observatory's clock (UT+2, UT+3 in summer).
#include "base/real.h"

namespace zet::astro {

using base::Real;

struct CivilDate {
  int Year = 2000;
  int Month = 1;
  int Day = 1;
  bool operator==(const CivilDate&) const = default;
};

// The Julian date of a Gregorian date and time of day, rounded to double precision; exact for
// March 1900 to February 2100.
double CalendarToJulianDate(int year, int month, int day, double hours);

struct CalendarMoment {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  Real Hours = 0;  // 0 <= Hours < 24
};
// The Julian date as a calendar date (Gregorian from 15 October 1582 on, Julian before).
CalendarMoment JulianDateToCalendar(Real jd);

// The integer part of the Julian date of the date at 0h UT: the Julian date of the noon before.
long long DayNumber(const CivilDate& date);
// The date whose day number is d.
CivilDate DateOfDayNumber(long long dayNumber);

struct ClockTime {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};
// Hours of a day as h:m:s, truncated to the second (a moment less than 0.1 ms below a whole second
// counts as that second).
ClockTime ClockOf(Real hours);

// 0 for Monday .. 6 for Sunday before 12h UT, one more (modulo 7) from 12h UT on.
int WeekdayCount(Real jd);
// Hours the civil clock is ahead of UT on the UT date (month, day), before or from 12h UT, with
// `weekdayCount` as above: summer time from the last Sunday of March, 12h UT, to the last Sunday
// of October, 12h UT.
int UkrainianOffset(int month, int day, int weekdayCount, bool beforeNoon);

}  // namespace zet::astro
