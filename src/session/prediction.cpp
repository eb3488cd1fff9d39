#include "session/prediction.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "analysis/ephemeris_fit_report.h"
#include "astro/calendar.h"
#include "base/line_reader.h"
#include "base/number_text.h"

namespace zet::session {

Outcome PredictExtrema(const astro::PredictionFields& fields, char decimalPoint) {
  const auto request = astro::ParsePredictionFields(fields);
  if (const std::string* refusal = std::get_if<std::string>(&request))
    return Outcome::Refuse(*refusal);
  const astro::PredictionRequest& parsed = std::get<astro::PredictionRequest>(request);
  auto lines = astro::PredictExtrema(parsed, decimalPoint);
  if (const std::string* refusal = std::get_if<std::string>(&lines))
    return Outcome::Refuse(*refusal);
  Outcome outcome;
  outcome.Notes.push_back(astro::EpochFormNote(parsed));
  outcome.Messages = std::move(std::get<std::vector<std::string>>(lines));
  return outcome;
}

}  // namespace zet::session

namespace zet::session {

namespace {

std::string Clock(base::Real hours) {
  const int h = static_cast<int>(hours);
  const int m = static_cast<int>(60 * (hours - h));
  const int s = static_cast<int>(60 * (60 * (hours - h) - m));
  const auto two = [](int x) { return (x < 10 ? "0" : "") + std::to_string(x); };
  return two(h) + ":" + two(m) + ":" + two(s);
}

}  // namespace

Outcome PredictFromEphemeris(const EphemerisPredictionRequest& request) {
  if (!base::FileCanBeRead(request.File))
    return Outcome::Refuse("cannot read the ephemeris " + request.File);
  const std::optional<analysis::ReadEphemeris> read =
      analysis::ReadEphemerisText(base::ReadFileText(request.File, 1 << 20));
  if (!read) return Outcome::Refuse(request.File + " holds no T0 and P");
  const analysis::EphemerisFit& fit = read->Fit;
  if (!(fit.P > 0)) return Outcome::Refuse(request.File + ": the period must be positive");
  Outcome outcome;
  const table::TimeScale scale = read->Scale.value_or(table::TimeScale{});
  // The day numbers are full Julian dates: the ephemeris' own offset, or the reduced form.
  base::Real offset = scale.Offset;
  if (offset == 0 && std::fabs(fit.T0) < astro::ReducedEpochBound) offset = 2400000;
  outcome.Notes.push_back(table::TimesInText(scale) +
                          (offset != scale.Offset ? ", T0 taken as JD - 2400000" : "") +
                          "; the listing gives full dates");
  const base::Real from = request.StartDay - offset, to = request.EndDay - offset;
  const base::Real low = std::min(from, to), high = std::max(from, to);
  const analysis::PhaseElements elements = analysis::MakePhaseElements(fit.P, fit.T0, fit.Q);
  const long long first = static_cast<long long>(std::floor(analysis::CycleOf(elements, low))) - 1;
  const long long last = static_cast<long long>(std::ceil(analysis::CycleOf(elements, high))) + 1;
  if (last - first > astro::MaxPredictionLines)
    return Outcome::Refuse("more than " + std::to_string(astro::MaxPredictionLines) + " events");
  outcome.Messages.push_back(
      "   JD                +/-        kind       E          date (UT)   time (UT)");
  for (long long e = first; e <= last; ++e)
    for (const bool secondary : {false, true}) {
      const base::Real epoch = e + (secondary ? request.SecondaryPhase : 0);
      const base::Real t = analysis::EphemerisTimeAt(fit, epoch);
      if (t < low || t > high) continue;
      const base::Real full = t + offset;
      const astro::CalendarMoment date = astro::JulianDateToCalendar(full);
      outcome.Messages.push_back(base::FixedText(full, 0, 5) + "  " +
                                 base::FixedText(analysis::EphemerisSigmaAt(fit, epoch), 9, 5) +
                                 "  " + (secondary ? "secondary" : "primary  ") + "  " +
                                 base::FixedText(epoch, 9, 1) + "  " + std::to_string(date.Year) +
                                 "-" + (date.Month < 10 ? "0" : "") + std::to_string(date.Month) +
                                 "-" + (date.Day < 10 ? "0" : "") + std::to_string(date.Day) +
                                 "  " + Clock(date.Hours));
    }
  return outcome;
}

}  // namespace zet::session
