#include "astro/prediction.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/coordinates.h"
#include "astro/precise_barycentric.h"
#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::astro {

namespace {

// A decimal number with "." only, as the whole text.
bool ParsePlain(const std::string& text, Real& value) {
  // ParseDecimal takes a comma as the decimal point too, so it is refused here first: "2.5"
  // passes, "2,5" does not.
  if (text.find(',') != std::string::npos) return false;
  return base::ParseDecimal(text, value);
}

// An optional sign and digits, with no blanks allowed. The limit of 18 characters keeps the sum
// below 10^18, so it cannot overflow a long long. `value` is written only on success.
bool ParseWholeInteger(const std::string& text, long long& value) {
  if (text.empty() || text.size() > 18) return false;
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  long long v = 0;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    v = v * 10 + (text[k] - '0');
  }
  value = text[0] == '-' ? -v : v;
  return true;
}

bool TruncatedCycle(Real n, long long& cycle) {
  // The bound must be tested before the cast, because converting a NaN or a value beyond the range
  // of long long is undefined. Truncation goes towards zero: -2.7 becomes -2.
  if (!std::isfinite(n) || std::fabs(n) > 1e15L) return false;
  cycle = static_cast<long long>(std::trunc(n));
  return true;
}

void AppendClock(std::string& line, Real hours) {
  const ClockTime clock = ClockOf(hours);
  line += std::to_string(clock.Hour) + ":" + std::to_string(clock.Minute) + ":" +
          std::to_string(clock.Second);
}

}  // namespace

std::string EpochFormNote(const PredictionRequest& request) {
  const std::string full = base::GeneralText(request.Epoch);
  if (!request.ReducedEpoch) return "epoch " + full + " taken as a full Julian date";
  return "epoch " + base::GeneralText(request.Epoch - 2400000) +
         " taken as reduced (JD - 2400000): " + full;
}

std::variant<PredictionRequest, std::string> ParsePredictionFields(const PredictionFields& fields) {
  PredictionRequest request;
  bool ok = ParsePlain(fields.Epoch, request.Epoch) && ParsePlain(fields.Period, request.Period) &&
            ParsePlain(fields.Quadratic, request.Quadratic) &&
            ParsePlain(fields.Phase, request.Phase);
  request.Geocentric = fields.Geocentric;
  if (!ok) return std::string(PredictionInputError);
  if (!std::isfinite(request.Epoch) || !std::isfinite(request.Period) ||
      !std::isfinite(request.Quadratic) || !std::isfinite(request.Phase))
    return std::string(PredictionInputError) + ": T0, P, Q and the phase must be finite";
  if (std::fabs(request.Epoch) < ReducedEpochBound) {
    request.Epoch += 2400000;
    request.ReducedEpoch = true;
  }
  if (fields.Precise && !fields.Geocentric)
    return std::string("The precise (BJD_TDB) prediction needs the star's coordinates.");
  request.Precise = fields.Precise;
  if (fields.Geocentric) {
    // The sign list and a sign typed into the text would contradict each other.
    if (fields.NegativeDeclination && fields.Declination.find_first_of("+-") != std::string::npos)
      return std::string(PredictionInputError) + ": the declination's sign is given twice";
    const auto star = ParseStarCoordinates(fields.RightAscension, fields.Declination);
    if (const std::string* refusal = std::get_if<std::string>(&star))
      return std::string(PredictionInputError) + ": " + *refusal;
    request.Star = std::get<StarCoordinates>(star);
    if (fields.NegativeDeclination) request.Star.Declination = -request.Star.Declination;
  }
  if (!ParseWholeInteger(fields.StartDay, request.StartDay) ||
      !ParseWholeInteger(fields.EndDay, request.EndDay))
    return std::string("The JD boxes must hold whole day numbers.");
  request.ExtraHours = fields.ExtraHours;
  return request;
}

std::variant<CycleRange, std::string> CycleRangeOf(Real epoch, Real period, Real quadratic,
                                                   long long startDay, long long endDay) {
  const Real js = static_cast<Real>(startDay), je = static_cast<Real>(endDay);
  Real ns = 0, ne = 0;
  // The linear case stands apart because it divides by P. With T0 = 100, P = 2.5 and days 110 to
  // 120 the quotients are 4 and 8, and the range returned is 4 to 9.
  if (quadratic == 0) {
    if (period == 0) return std::string("P = 0 and Q = 0: the ephemeris has no cycles.");
    ns = (js - epoch) / period;
    ne = (je - epoch) / period;
  } else {
    const Real discriminantStart = period * period - 4 * quadratic * (epoch - js);
    const Real discriminantEnd = period * period - 4 * quadratic * (epoch - je);
    if (discriminantStart < 0 || discriminantEnd < 0)
      return std::string("The ephemeris never reaches these dates: P^2 - 4 Q (T0 - JD) < 0.");
    // The root on the epoch's side of the parabola's vertex, where the moments follow the cycles
    // in time (the other root lists a far branch that runs backwards), in the form
    // 2 (J - T0) / (P + D) that does not cancel for a small Q.
    const Real sign = period < 0 ? -1 : 1;
    // With T0 = 0, P = 2, Q = 1 and J = 8 the discriminant is 36 and the root 2 * 8 / (2 + 6) = 2,
    // and indeed 2 * 2 + 1 * 4 = 8. The denominator is zero when P = 0 and J = T0, where cycle 0
    // is the answer.
    auto root = [&](Real j, Real discriminant) {
      const Real denominator = period + sign * std::sqrt(discriminant);
      return denominator == 0 ? Real(0) : 2 * (j - epoch) / denominator;
    };
    ns = root(js, discriminantStart);
    ne = root(je, discriminantEnd);
  }
  long long cs = 0, ce = 0;
  if (!TruncatedCycle(ns, cs) || !TruncatedCycle(ne, ce))
    return std::string("The cycle numbers of these dates are too large.");
  // A negative period, or days given in reverse, makes the start cycle the larger one; min and max
  // keep Low below High.
  return CycleRange{std::min(cs, ce), std::max(cs, ce) + 1};
}

std::variant<std::vector<std::string>, std::string> PredictExtrema(const PredictionRequest& request,
                                                                   char decimalPoint) {
  const auto range = CycleRangeOf(request.Epoch, request.Period, request.Quadratic,
                                  request.StartDay, request.EndDay);
  if (const std::string* refusal = std::get_if<std::string>(&range)) return *refusal;
  const CycleRange cycles = std::get<CycleRange>(range);
  if (cycles.High - cycles.Low + 1 > MaxPredictionLines)
    return "More than " + std::to_string(MaxPredictionLines) +
           " extrema between these dates: choose a shorter interval.";

  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(cycles.High - cycles.Low + 2));
  lines.push_back(
      "   JD                       year   month  day    time(UT)         time(Ukranian)         "
      "time(UT+" +
      std::to_string(request.ExtraHours) + ")");
  const Real epoch = request.Epoch + request.Phase * request.Period;
  const Real k = request.ExtraHours;
  for (long long cycle = cycles.Low; cycle <= cycles.High; ++cycle) {
    const Real n = static_cast<Real>(cycle);
    Real t = epoch + request.Period * n + request.Quadratic * n * n;
    if (request.Precise)
      t = PreciseGeocentricTime(t - 2400000, request.Star) + 2400000;
    else if (request.Geocentric)
      t -= EarthBarycentricDelay(ReducedJulianDate(t), request.Star.RightAscension,
                                 request.Star.Declination);
    if (!std::isfinite(t))
      return "The moment of cycle " + std::to_string(cycle) + " is outside the time scales' dates.";
    const CalendarMoment ut = JulianDateToCalendar(t);
    const int u = UkrainianOffset(ut.Month, ut.Day, WeekdayCount(t), ut.Hours < 12);
    std::string line = base::WithDecimalSeparator(base::FixedText(t, 0, 5), decimalPoint);
    line += "     " + std::to_string(ut.Year) + ",    " + std::to_string(ut.Month) + ",      " +
            std::to_string(ut.Day) + "    ";
    AppendClock(line, ut.Hours);
    line += "\t    ";
    const Real civil = t + u / Real(24);
    AppendClock(line, JulianDateToCalendar(civil).Hours);
    line += "    \t    ";
    AppendClock(line, JulianDateToCalendar(civil - u / Real(24) + k / 24).Hours);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace zet::astro
