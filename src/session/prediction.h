#pragma once
// "Compute ephemeris": the prediction of extrema as an operation, from the texts of the
// "Prediction of Extrema" dialog (or zet-batch predict's flags, put into the same fields).
#include "astro/prediction.h"
#include "session/outcome.h"

namespace zet::session {

// The lines of the listing as messages, one per line, the Julian dates written with
// `decimalPoint`, and a note of the form the epoch was taken in; a field the dialog's rule
// refuses, or a listing too long, is a refusal.
Outcome PredictExtrema(const astro::PredictionFields& fields, char decimalPoint);

}  // namespace zet::session
