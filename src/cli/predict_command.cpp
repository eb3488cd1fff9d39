#include <cmath>
#include <ostream>

#include "cli/arguments.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/prediction.h"

namespace zet::cli {

const char* const PredictHelp =
    "Usage: zet-batch predict --epoch T0 --period P [--quadratic Q] [--phase F]\n"
    "                         --from JD --to JD [--ra HHMMSS --dec +DDMMSS [--precise]]\n"
    "                         [--utc-offset K]\n"
    "Lists when the coming maxima or minima happen: the moments T0 + F P + P N + Q N^2 (days;\n"
    "F default 0, Q default 0) of the cycles N from day number --from to --to (whole Julian\n"
    "day numbers, the noon before the date; the window's \"Prediction of Extrema\"), with the\n"
    "Julian date, the calendar date and the time in UT, in Ukrainian civil time and in UT + K\n"
    "(K = 0..23, default 0). With --ra and --dec the ephemeris times are taken as barycentric\n"
    "and corrected to the Earth; the coordinates may also be written hh:mm:ss.s, hh mm ss.s or\n"
    "decimal hours and degrees. With --precise T0 is in BJD_TDB and the moments come out in\n"
    "JD_UTC at the Earth (ERFA's ephemeris and time scales). A T0 below 1000000 is taken as\n"
    "reduced (JD - 2400000); standard error says which form was taken.\n"
    "       zet-batch predict --from-ephemeris FILE --from JD --to JD [--secondary PHASE]\n"
    "Lists the primary and secondary events (the secondary at phase PHASE, default 0.5) of the\n"
    "ephemeris that \"zet-batch ephemeris -o FILE\" wrote, between the day numbers, each with\n"
    "the error of the predicted time from the fit's covariance, its epoch and the date and\n"
    "time in UT. The times stay on the ephemeris' time scale (said on standard error); the\n"
    "listing gives full Julian dates.\n";

namespace {

long long DayArgument(Arguments& arguments, const char* option) {
  const std::optional<std::string> text = arguments.TakeValue(option);
  if (!text) throw UsageError(std::string(option) + " is needed");
  const base::Real day = NumberArgument(option, *text);
  if (!(std::fabs(day) < 1e12L) || day != std::trunc(day))
    throw UsageError(std::string(option) + ": a whole day number");
  return static_cast<long long>(day);
}

}  // namespace

int RunPredict(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  if (const std::optional<std::string> file = arguments.TakeValue("--from-ephemeris")) {
    session::EphemerisPredictionRequest request;
    request.File = *file;
    request.StartDay = DayArgument(arguments, "--from");
    request.EndDay = DayArgument(arguments, "--to");
    if (const std::optional<std::string> phase = arguments.TakeValue("--secondary")) {
      request.SecondaryPhase = NumberArgument("--secondary", *phase);
      if (!(request.SecondaryPhase > 0 && request.SecondaryPhase < 1))
        throw UsageError("--secondary: a phase between 0 and 1");
    }
    if (!arguments.Operands().empty()) throw UsageError("predict takes no file");
    return Present(session::PredictFromEphemeris(request), "predict", out, err);
  }
  astro::PredictionFields fields;
  auto required = [&](const char* option, std::string& field) {
    const std::optional<std::string> text = arguments.TakeValue(option);
    if (!text) throw UsageError(std::string(option) + " is needed");
    field = *text;
  };
  auto optional = [&](const char* option, std::string& field) {
    if (const std::optional<std::string> text = arguments.TakeValue(option)) field = *text;
  };
  required("--epoch", fields.Epoch);
  required("--period", fields.Period);
  optional("--quadratic", fields.Quadratic);
  optional("--phase", fields.Phase);
  required("--from", fields.StartDay);
  required("--to", fields.EndDay);
  const std::optional<std::string> ra = arguments.TakeValue("--ra");
  const std::optional<std::string> dec = arguments.TakeValue("--dec");
  if (ra.has_value() != dec.has_value()) throw UsageError("--ra and --dec go together");
  if (ra) {
    fields.Geocentric = true;
    fields.RightAscension = *ra;
    fields.Declination = *dec;
  }
  fields.Precise = arguments.TakeFlag("--precise");
  if (fields.Precise && !ra) throw UsageError("--precise needs --ra and --dec");
  if (const std::optional<std::string> k = arguments.TakeValue("--utc-offset")) {
    fields.ExtraHours =
        IntegerArgument("--utc-offset", *k, {0, 23, "--utc-offset: " + *k + " is not 0..23"});
  }
  if (!arguments.Operands().empty()) throw UsageError("predict takes no file");

  return Present(session::PredictExtrema(fields, '.'), "predict", out, err);
}

}  // namespace zet::cli
