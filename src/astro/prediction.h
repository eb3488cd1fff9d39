#pragma once
// The prediction of extrema: the cycles of an ephemeris T0 + P N + Q N^2 between two day numbers,
// one line per cycle with the Julian date, the calendar date and the time in UT, in civil time
// and in UT + k, optionally from barycentric to geocentric times.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "astro/barycentric.h"

namespace zet::astro {

// The texts of the prediction dialog.
struct PredictionFields {
  std::string StartDay, EndDay;  // day numbers
  std::string Epoch = "0", Period = "1", Quadratic = "0";
  std::string Phase = "0";
  bool Geocentric = false;
  std::string RightAscension;  // hhmmss, or any form ParseCoordinate reads
  bool NegativeDeclination = false;
  std::string Declination;  // ddmmss, or any form ParseCoordinate reads
  int ExtraHours = 0;       // k of UT + k, 0..23
  bool Precise = false;     // the ephemeris in BJD_TDB, the listing in JD_UTC at the Earth
};

struct PredictionRequest {
  Real Epoch = 0, Period = 1, Quadratic = 0, Phase = 0;
  long long StartDay = 0, EndDay = 0;
  bool Geocentric = false;
  StarCoordinates Star;
  int ExtraHours = 0;
  bool Precise = false;
  bool ReducedEpoch = false;  // T0 was typed as JD - 2400000; Epoch holds the full date
};

// An epoch below this in magnitude is a reduced Julian date (JD - 2400000): no full Julian date
// of observation is that small, no reduced one that large.
constexpr Real ReducedEpochBound = 1e6L;

// Which form the epoch was taken in, with the full date used.
std::string EpochFormNote(const PredictionRequest& request);

constexpr const char* PredictionInputError = " input error";
// The bound on the number of lines of one prediction.
constexpr long long MaxPredictionLines = 100000;

// The fields as numbers: the ephemeris and the phase as decimal numbers with "." (an exponent
// allowed), the day numbers as integers, and with the correction the coordinates by
// ParseCoordinate (hhmmss / ddmmss among its forms), the declination negated when the sign list
// shows "-". An epoch below ReducedEpochBound gets 2400000 added. The precise form needs the
// correction's coordinates. A refusal is the message to show.
std::variant<PredictionRequest, std::string> ParsePredictionFields(const PredictionFields& fields);

// The cycles from the start day number's to one past the end's: N = trunc((J - T0) / P), or with
// Q the root of Q N^2 + P N + T0 - J = 0 on the epoch's branch of the parabola, truncated.
struct CycleRange {
  long long Low = 0, High = 0;  // the lines run from Low to High
};
std::variant<CycleRange, std::string> CycleRangeOf(Real epoch, Real period, Real quadratic,
                                                   long long startDay, long long endDay);

// The header and one line per cycle, the Julian date written with `decimalPoint`; a refusal is
// the message to show.
std::variant<std::vector<std::string>, std::string> PredictExtrema(const PredictionRequest& request,
                                                                   char decimalPoint);

}  // namespace zet::astro
