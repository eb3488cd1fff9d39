#pragma once
// "Compute ephemeris": the prediction of extrema as an operation, from the texts of the
// "Prediction of Extrema" dialog (or zet-batch predict's flags, put into the same fields).
#include <string>

#include "astro/prediction.h"
#include "base/real.h"
#include "session/outcome.h"

namespace zet::session {

// The lines of the listing as messages, one per line, the Julian dates written with
// `decimalPoint`, and a note of the form the epoch was taken in; a field the dialog's rule
// refuses, or a listing too long, is a refusal.
Outcome PredictExtrema(const astro::PredictionFields& fields, char decimalPoint);

}  // namespace zet::session

namespace zet::session {

// "predict --from-ephemeris": the primary and secondary events of a fitted ephemeris (the table
// "ephemeris -o" writes) between two day numbers, each with the error its covariance gives.
struct EphemerisPredictionRequest {
  std::string File;
  long long StartDay = 0, EndDay = 0;
  base::Real SecondaryPhase = 0.5L;
};
// A header and one line per event: the Julian date, its error, the kind, the epoch and the date
// and time in UT; notes give the time scale and the full dates used.
Outcome PredictFromEphemeris(const EphemerisPredictionRequest& request);

}  // namespace zet::session
