#include "astro/precise_barycentric.h"

#include <erfa.h>
#include <erfam.h>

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

Real Offset(Real t, const Direction& u) {
  // Two-part dates keep the fraction of the day to 1e-16: the whole modified Julian day in the
  // first part, the fraction in the second.
  const Real mjd = t - 0.5L;
  const Real day = std::floor(mjd);
  const double utc1 = 2400000.5 + static_cast<double>(day);
  const double utc2 = static_cast<double>(mjd - day);
  double tai1, tai2, tt1, tt2;
  if (eraUtctai(utc1, utc2, &tai1, &tai2) < 0 || eraTaitt(tai1, tai2, &tt1, &tt2) != 0)
    return std::numeric_limits<Real>::quiet_NaN();
  // At the geocentre the observer's terms of TDB - TT vanish.
  const double tdbMinusTt = eraDtdb(tt1, tt2, utc2, 0, 0, 0);
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(tt1, tt2 + tdbMinusTt / SecondsPerDay, heliocentric, barycentric);
  const double lightTime =
      (barycentric[0][0] * u.X + barycentric[0][1] * u.Y + barycentric[0][2] * u.Z) * ERFA_AULT;
  return (static_cast<Real>(tt1) - utc1) + (static_cast<Real>(tt2) - utc2) +
         (static_cast<Real>(tdbMinusTt) + lightTime) / SecondsPerDay;
}

Real Inverse(Real b, const Direction& u) {
  // The offset changes by at most 1e-4 s per second: the first guess is off by 0.05 s, each
  // step takes four orders off that, so two steps settle it (within a leap second, UTC itself
  // is ambiguous).
  Real t = b - Offset(b, u);
  for (int step = 0; step < 2; ++step) t = b - Offset(t, u);
  return t;
}

}  // namespace

Real PreciseBarycentricOffset(Real t, const StarCoordinates& star) {
  return Offset(t, DirectionOf(star));
}

Real PreciseGeocentricTime(Real b, const StarCoordinates& star) {
  return Inverse(b, DirectionOf(star));
}

ConversionResult ConvertPreciseTimes(std::vector<Real>& time, int rowCount,
                                     const StarCoordinates& star, bool toGeocentric,
                                     base::Parallelism threads) {
  const Direction u = DirectionOf(star);
  return ConvertTimes(
      time, rowCount, toGeocentric, [&u](Real t) { return Offset(t, u); },
      [&u](Real b) { return b - Inverse(b, u); }, threads);
}

}  // namespace zet::astro
