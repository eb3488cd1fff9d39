#include "astro/calendar.h"

#include <algorithm>
#include <cmath>

namespace zet::astro {

double CalendarToJulianDate(int year, int month, int day, double hours) {
  const long long y = year;
  // 1 from March on, otherwise 0, so the leap day counts only once February is over. For 1 January
  // 2000: 734000 - 3500 + 30 + 1 + 1721013.5 = 2451544.5. Century years get no exception, so
  // Gregorian dates fit from March 1900 to February 2100.
  const long long carry = static_cast<long long>(std::trunc((month + 9) / 12.0));
  const long long leap =
      static_cast<long long>(std::trunc(7.0 * static_cast<double>(y + carry) / 4.0));
  const long long months = static_cast<long long>(std::trunc(275.0 * month / 9.0));
  return static_cast<double>(367 * y - leap + months + day) + hours / 24.0 + 1721013.5;
}

CalendarMoment JulianDateToCalendar(Real jd) {
  const Real z = std::trunc(jd + 0.5L);
  const Real f = jd + 0.5L - z;
  Real a = z;
  // From this day number on the Gregorian calendar applies, and alpha corrects for its century
  // years; earlier dates come out in the Julian calendar.
  if (z >= 2299161) {
    const Real alpha = std::trunc((z - 1867216.25L) / 36524.25L);
    a = z + 1 + alpha - std::trunc(alpha / 4);
  }
  const Real b = a + 1524;
  const Real c = std::trunc((b - 122.1L) / 365.25L);
  const Real d = std::trunc(365.25L * c);
  const Real e = std::trunc((b - d) / 30.6001L);
  CalendarMoment moment;
  moment.Day = static_cast<int>(b - d - std::trunc(30.6001L * e));
  // The months are counted from March, so e = 14 and 15 are January and February of the next year:
  // 2451544.5 gives c = 6715, e = 14 and thus 1 January 2000.
  moment.Month = static_cast<int>(e < 14 ? e - 1 : e - 13);
  moment.Year = static_cast<int>(moment.Month > 2 ? c - 4716 : c - 4715);
  moment.Hours = 24 * f;
  return moment;
}

long long DayNumber(const CivilDate& date) {
  // Midnight ends in .5, which is cut off: 1 January 2000 is day 2451544. DateOfDayNumber adds the
  // half back.
  return static_cast<long long>(
      std::trunc(CalendarToJulianDate(date.Year, date.Month, date.Day, 0)));
}

CivilDate DateOfDayNumber(long long dayNumber) {
  const CalendarMoment moment = JulianDateToCalendar(static_cast<Real>(dayNumber) + 0.5L);
  return {moment.Year, moment.Month, moment.Day};
}

ClockTime ClockOf(Real hours) {
  // A moment a hair below a whole second is that second: adding an offset to a Julian date and
  // taking the day fraction again leaves a few nanoseconds of rounding, and 09:00:00 must not
  // show as 08:59:59. Anything more than 0.1 ms below stays truncated.
  Real seconds = std::floor(hours * 3600 + 1e-4L);
  seconds = std::clamp(seconds, Real(0), Real(86399));
  const long long whole = static_cast<long long>(seconds);
  ClockTime clock;
  clock.Hour = static_cast<int>(whole / 3600);
  clock.Minute = static_cast<int>(whole / 60 % 60);
  clock.Second = static_cast<int>(whole % 60);
  return clock;
}

int WeekdayCount(Real jd) {
  // A Julian day number is 0 modulo 7 on Mondays; trunc(jd + 1) is the number of the day whose
  // noon comes next, so the count steps at 12h UT.
  const long long days = static_cast<long long>(std::trunc(jd + 1));
  // The second modulo keeps the count in 0..6 for negative days too.
  return static_cast<int>(((days % 7) + 7) % 7);
}

int UkrainianOffset(int month, int day, int weekdayCount, bool beforeNoon) {
  if (month >= 4 && month <= 9) return 3;
  // The date of the latest Sunday noon: the count is 0 from Sunday noon to Monday noon, so on a
  // morning that Sunday lies one day further back. The last Sunday of the month falls on the
  // 25th or later.
  const int lastSundayNoon = day - weekdayCount - (beforeNoon ? 1 : 0);
  if (month == 3) return lastSundayNoon >= 25 ? 3 : 2;
  if (month == 10) return lastSundayNoon < 25 ? 3 : 2;
  return 2;
}

}  // namespace zet::astro
