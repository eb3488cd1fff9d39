#pragma once
// BJD_TDB: the Earth's barycentric position from ERFA's ephemeris (epv00) and the time scales
// UTC -> TAI -> TT -> TDB, for timing work that the short series in UTC cannot serve (it lacks
// the 69 s of TT - UTC and is good to 0.01 s only).
#include <vector>

#include "astro/barycentric.h"

namespace zet::astro {

// BJD_TDB - JD_UTC in days at the geocentre for a UTC time t (a Julian date reduced by
// 2400000): the scale difference plus the light time to the barycentre. Not a finite number
// where ERFA refuses the date.
Real PreciseBarycentricOffset(Real t, const StarCoordinates& star);

// The UTC time whose BJD_TDB is `b` (reduced), by fixed-point iteration on the offset.
Real PreciseGeocentricTime(Real b, const StarCoordinates& star);

// As ConvertBarycentricTimes, to BJD_TDB and back to JD_UTC.
ConversionResult ConvertPreciseTimes(std::vector<Real>& time, int rowCount,
                                     const StarCoordinates& star, bool toGeocentric,
                                     base::Parallelism threads);

}  // namespace zet::astro
