#include <ostream>

#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/timings.h"

namespace zet::cli {

const char* const OcHelp =
    "Usage: zet-batch oc TIMINGS... --epoch T0 --period P [--quadratic Q] [--secondary PHASE]\n"
    "                 [-o OUT.ecsv|OUT.csv]\n"
    "Recomputes the epoch E and the O-C of every timing against T0 + P E + Q E^2: primaries and\n"
    "maxima at whole cycles, secondaries at E + PHASE with their O-C from that epoch. TIMINGS\n"
    "are timings tables (\"extrema --timings\") or plain lists typed in from the literature, one\n"
    "timing a line: the time, its error and optionally the kind (primary, secondary, maximum,\n"
    "or p, s, m); a timing without a kind is the nearer of a primary and a secondary minimum.\n"
    "The files must agree on the time scale their headers give.\n"
    "  --epoch T0, --period P  the light elements (days)\n"
    "  --quadratic Q  the quadratic term (days, default 0)\n"
    "  --secondary PHASE  the phase of the secondary minimum (default 0.5)\n"
    "  -o OUT       the timings with the new epochs and O-C as a table (ECSV, or CSV for .csv)\n"
    "Prints one line per timing: time, error, kind, epoch, O-C, method, source.\n";

namespace {

// --epoch and --period (with --quadratic Q when `quadratic`), both or neither.
std::optional<analysis::PhaseElements> ElementsOf(Arguments& arguments, bool quadraticValue) {
  const std::optional<std::string> epoch = arguments.TakeValue("--epoch");
  const std::optional<std::string> period = arguments.TakeValue("--period");
  const std::optional<std::string> quadratic =
      quadraticValue ? arguments.TakeValue("--quadratic") : std::nullopt;
  if (!epoch && !period && !quadratic) return std::nullopt;
  if (!epoch || !period) throw UsageError("--epoch and --period go together");
  const base::Real p = NumberArgument("--period", *period);
  if (!(p > 0)) throw UsageError("--period: a period must be positive");
  return analysis::MakePhaseElements(p, NumberArgument("--epoch", *epoch),
                                     quadratic ? NumberArgument("--quadratic", *quadratic) : 0);
}

base::Real SecondaryPhaseOf(Arguments& arguments) {
  const std::optional<std::string> text = arguments.TakeValue("--secondary");
  if (!text) return analysis::DefaultSecondaryPhase;
  const base::Real phase = NumberArgument("--secondary", *text);
  if (!(phase > 0 && phase < 1)) throw UsageError("--secondary: a phase between 0 and 1");
  return phase;
}

}  // namespace

int RunOcCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  session::OcRequest request;
  const std::optional<analysis::PhaseElements> elements = ElementsOf(arguments, true);
  if (!elements) throw UsageError("--epoch and --period are needed");
  request.Elements = *elements;
  request.SecondaryPhase = SecondaryPhaseOf(arguments);
  request.Output = arguments.TakeValue("-o").value_or("");
  request.Files = arguments.Operands();
  if (request.Files.empty()) throw UsageError("at least one timings file is needed");
  BatchWorkspace work;
  return Present(session::RecomputeOC(work, request), "oc", out, err);
}

const char* const EphemerisHelp =
    "Usage: zet-batch ephemeris TIMINGS... [--quadratic] [--weights sigma|equal]\n"
    "                 [--epoch T0 --period P] [--secondary PHASE] [-o OUT.ecsv|OUT.csv]\n"
    "Fits the ephemeris T = T0 + P E (+ Q E^2 with --quadratic) to the timings by weighted\n"
    "least squares and prints T0, P (and Q) with their standard errors (scaled by the reduced\n"
    "chi^2), the reduced chi^2, the rate of period change dP/dt = 2Q/P, the residual of every\n"
    "timing and the timings beyond 3 standard deviations. TIMINGS as for \"oc\"; their epochs\n"
    "are used as they stand unless --epoch and --period recompute them first.\n"
    "  --quadratic  fit the quadratic term Q too (default: linear)\n"
    "  --weights W  sigma: 1/error^2, every timing needs an error (default); equal: all 1\n"
    "  --epoch T0, --period P  recompute the epochs against these elements (days)\n"
    "  --secondary PHASE  with them: the phase of the secondary minimum (default 0.5)\n"
    "  -o OUT       one row: T0, sigma_T0, P, sigma_P, Q, sigma_Q, chi2_reduced and the\n"
    "               covariances cov_T0_P, cov_T0_Q, cov_P_Q (\"predict --from-ephemeris\" reads "
    "it)\n"
    "Refuses as many timings as parameters or fewer.\n";

int RunEphemerisCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  session::EphemerisRequest request;
  request.Quadratic = arguments.TakeFlag("--quadratic");
  if (const std::optional<std::string> weights = arguments.TakeValue("--weights")) {
    if (*weights == "equal")
      request.Weights = analysis::EphemerisWeights::Equal;
    else if (*weights != "sigma")
      throw UsageError("--weights: sigma or equal");
  }
  request.Elements = ElementsOf(arguments, false);
  request.SecondaryPhase = SecondaryPhaseOf(arguments);
  request.Output = arguments.TakeValue("-o").value_or("");
  request.Files = arguments.Operands();
  if (request.Files.empty()) throw UsageError("at least one timings file is needed");
  BatchWorkspace work;
  return Present(session::FitEphemerisToTimings(work, request).Result, "ephemeris", out, err);
}

}  // namespace zet::cli
