#include "session/prediction.h"

#include <variant>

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
