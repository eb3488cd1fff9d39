#include "astro/precise_barycentric.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "astro/time_conversion.h"

namespace zet::astro {
namespace {

constexpr Real SecondsPerDay = 86400;

// The star's direction in the ICRS, which ERFA's barycentric frame is.
struct Direction {
  double X, Y, Z;
};

Direction DirectionOf(const StarCoordinates& star) {
  const double a = static_cast<double>(star.RightAscension) * 15 * ERFA_DD2R;
  const double d = static_cast<double>(star.Declination) * ERFA_DD2R;
  return {std::cos(a) * std::cos(d), std::sin(a) * std::cos(d), std::sin(d)};
}

// TDB - TT plus the light time to the barycentre, in seconds: the smooth part of the offset, a
// function of TT alone (at the geocentre the observer's terms of TDB - TT vanish).
double SmoothSeconds(double tt1, double tt2, const Direction& u) {
  const double tdbMinusTt = eraDtdb(tt1, tt2, 0, 0, 0, 0);
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(tt1, tt2 + tdbMinusTt / static_cast<double>(SecondsPerDay), heliocentric,
           barycentric);
  const double lightTime =
      (barycentric[0][0] * u.X + barycentric[0][1] * u.Y + barycentric[0][2] * u.Z) * ERFA_AULT;
  return tdbMinusTt + lightTime;
}

// The smooth part at nodes every half day of TT, interpolated by the polynomial through the
// eight nearest: the rows stay within a unit in the last place of the direct evaluation (a whole
// day between nodes leaves 5 ns).
class SmoothTable {
 public:
  static constexpr double Step = 0.5;
  static constexpr int Before = 3, After = 4, Points = Before + After + 1;

  // Nodes covering TT (as two-part Julian dates) from first1 + first2 to last1 + last2.
  SmoothTable(double first1, double first2, double last1, double last2, const Direction& u,
              base::Parallelism threads)
      : origin_(first1) {
    const long firstNode = static_cast<long>(std::floor(first2 / Step)) - Before;
    const long lastNode =
        static_cast<long>(std::floor(((last1 - first1) + last2) / Step)) + After + 1;
    firstNode_ = firstNode;
    value_.resize(static_cast<std::size_t>(lastNode - firstNode + 1));
    constexpr int BlockNodes = 16;
    const int blocks = static_cast<int>((value_.size() + BlockNodes - 1) / BlockNodes);
    base::ParallelFor(blocks, threads.Threads, [&](int block) {
      const std::size_t end = std::min(value_.size(), std::size_t{1} * (block + 1) * BlockNodes);
      for (std::size_t k = std::size_t{1} * block * BlockNodes; k < end; ++k)
        value_[k] = SmoothSeconds(
            origin_, static_cast<double>(firstNode_ + static_cast<long>(k)) * Step, u);
    });
  }

  static long NodeCount(double first1, double first2, double last1, double last2) {
    return static_cast<long>(((last1 - first1) + (last2 - first2)) / Step) + Before + After + 3;
  }

  double At(double tt1, double tt2) const {
    const double x = ((tt1 - origin_) + tt2) / Step;
    const double below = std::floor(x);
    const double f = x - below;
    const double* v =
        &value_[static_cast<std::size_t>(static_cast<long>(below) - firstNode_ - Before)];
    // Lagrange weights over the nodes -Before..After around f, from prefix and suffix products
    // of the distances (no division by a distance that may be zero).
    double d[Points], left[Points], right[Points];
    for (int j = 0; j < Points; ++j) d[j] = f - (j - Before);
    left[0] = 1;
    for (int j = 1; j < Points; ++j) left[j] = left[j - 1] * d[j - 1];
    right[Points - 1] = 1;
    for (int j = Points - 2; j >= 0; --j) right[j] = right[j + 1] * d[j + 1];
    double sum = 0;
    for (int j = 0; j < Points; ++j) sum += v[j] * (left[j] * right[j] / Denominator[j]);
    return sum;
  }

 private:
  // prod over m != j of (j - m), the nodes numbered from -Before.
  static constexpr std::array<double, Points> Denominator = [] {
    std::array<double, Points> w{};
    for (int j = 0; j < Points; ++j) {
      w[j] = 1;
      for (int m = 0; m < Points; ++m)
        if (m != j) w[j] *= j - m;
    }
    return w;
  }();

  double origin_;
  long firstNode_ = 0;
  std::vector<double> value_;
};

// UTC as a two-part Julian date: the whole modified Julian day in the first part, the fraction
// in the second, which keeps it to 1e-16 of a day.
struct TwoPart {
  double First, Second;
};

TwoPart UtcOf(Real t) {
  const Real mjd = t - 0.5L;
  const Real day = std::floor(mjd);
  return {2400000.5 + static_cast<double>(day), static_cast<double>(mjd - day)};
}

// eraUtctai's terms for one UTC day (a first part 2400000.5 + whole days), so that rows of the
// same day take TAI with two products and two sums in the same order, to the same bits.
struct UtcDay {
  double First = std::numeric_limits<double>::quiet_NaN();
  bool Refused = false;
  double Stretch = 0, Drift = 0, Calendar = 0, Start = 0;
};

UtcDay DayOf(double first) {
  UtcDay day;
  day.First = first;
  int year, month, date, nextYear, nextMonth, nextDate;
  double fraction, rest, dat0, dat12, dat24, z1, z2;
  day.Refused = eraJd2cal(first, 0, &year, &month, &date, &fraction) != 0 ||
                eraDat(year, month, date, 0, &dat0) < 0 ||
                eraDat(year, month, date, 0.5, &dat12) < 0 ||
                eraJd2cal(first + 1.5, 0, &nextYear, &nextMonth, &nextDate, &rest) != 0 ||
                eraDat(nextYear, nextMonth, nextDate, 0, &dat24) < 0 ||
                eraCal2jd(year, month, date, &z1, &z2) != 0;
  if (day.Refused) return day;
  const double lengthening = 2 * (dat12 - dat0);
  const double leap = dat24 - (dat0 + lengthening);
  day.Stretch = (ERFA_DAYSEC + leap) / ERFA_DAYSEC;
  day.Drift = (ERFA_DAYSEC + lengthening) / ERFA_DAYSEC;
  day.Calendar = (z1 - first) + z2;
  day.Start = dat0 / ERFA_DAYSEC;
  return day;
}

// TT from UTC through the leap-second table; false where ERFA refuses the date.
bool TerrestrialTime(const TwoPart& utc, TwoPart& tt) {
  double tai1 = utc.First, tai2;
  // The day's terms hold for a fraction in [0, 1) of a first part above 1, which eraJd2cal
  // returns unchanged; other dates go through ERFA itself.
  if (utc.First >= 1 && utc.Second >= 0 && utc.Second < 1) {
    thread_local UtcDay day;
    if (!(day.First == utc.First)) day = DayOf(utc.First);
    if (day.Refused) return false;
    double fraction = utc.Second;
    fraction *= day.Stretch;
    fraction *= day.Drift;
    tai2 = day.Calendar + (fraction + day.Start);
  } else if (eraUtctai(utc.First, utc.Second, &tai1, &tai2) < 0) {
    return false;
  }
  return eraTaitt(tai1, tai2, &tt.First, &tt.Second) == 0;
}

template <typename Smooth>
Real Offset(Real t, const Smooth& smooth) {
  // A failed step of the inverse comes back here as a number ERFA would not refuse.
  if (!std::isfinite(t)) return std::numeric_limits<Real>::quiet_NaN();
  const TwoPart utc = UtcOf(t);
  TwoPart tt;
  if (!TerrestrialTime(utc, tt)) return std::numeric_limits<Real>::quiet_NaN();
  return (static_cast<Real>(tt.First) - utc.First) + (static_cast<Real>(tt.Second) - utc.Second) +
         static_cast<Real>(smooth(tt.First, tt.Second)) / SecondsPerDay;
}

template <typename Smooth>
Real Inverse(Real b, const Smooth& smooth) {
  // The offset changes by at most 1e-4 s per second: the first guess is off by 0.05 s, each
  // step takes four orders off that, so two steps settle it (within a leap second, UTC itself
  // is ambiguous).
  Real t = b - Offset(b, smooth);
  for (int step = 0; step < 2; ++step) t = b - Offset(t, smooth);
  return t;
}

auto DirectSmooth(const Direction& u) {
  return [&u](double tt1, double tt2) { return SmoothSeconds(tt1, tt2, u); };
}

}  // namespace

Real PreciseBarycentricOffset(Real t, const StarCoordinates& star) {
  const Direction u = DirectionOf(star);
  return Offset(t, DirectSmooth(u));
}

Real PreciseGeocentricTime(Real b, const StarCoordinates& star) {
  const Direction u = DirectionOf(star);
  return Inverse(b, DirectSmooth(u));
}

ConversionResult ConvertPreciseTimes(std::vector<Real>& time, int rowCount,
                                     const StarCoordinates& star, bool toGeocentric,
                                     base::Parallelism threads) {
  const Direction u = DirectionOf(star);
  // The span of the rows in UTC, widened by two days for TT - UTC and the barycentric offset
  // the inverse steps through.
  Real first = std::numeric_limits<Real>::infinity(), last = -first;
  for (int r = 1; r <= rowCount; ++r) {
    const Real reduced = ReducedJulianDate(time[r]);
    if (!std::isfinite(reduced)) continue;
    first = std::min(first, reduced);
    last = std::max(last, reduced);
  }
  const auto direct = [&] {
    const auto smooth = DirectSmooth(u);
    return ConvertTimes(
        time, rowCount, toGeocentric, [&smooth](Real t) { return Offset(t, smooth); },
        [&smooth](Real b) { return b - Inverse(b, smooth); }, threads);
  };
  if (!(first <= last)) return direct();
  const TwoPart from = UtcOf(first - 2), to = UtcOf(last + 2);
  // A table far wider than the rows need (a few rows spread over centuries) costs more than
  // evaluating each row.
  if (SmoothTable::NodeCount(from.First, from.Second, to.First, to.Second) >
      4L * rowCount + 1024)
    return direct();
  const SmoothTable table(from.First, from.Second, to.First, to.Second, u, threads);
  const auto smooth = [&table](double tt1, double tt2) { return table.At(tt1, tt2); };
  return ConvertTimes(
      time, rowCount, toGeocentric, [&smooth](Real t) { return Offset(t, smooth); },
      [&smooth](Real b) { return b - Inverse(b, smooth); }, threads);
}

}  // namespace zet::astro
