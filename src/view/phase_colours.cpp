/*
 * Picks a colour number for a folded point from the count of cycles between its real time and t0.
 * CycleLength supplies a non-zero length for PhaseColourIndex to divide by, and ParseAnotherPeriod
 * supplies the typed period.
 */
#include "view/phase_colours.h"

#include <cmath>

#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::view {

Real CycleLength(const PhaseColourSettings& settings, Real period) {
  Real length = period;
  switch (settings.Choice) {
    case PhaseColourChoice::OneColor:
    case PhaseColourChoice::SeparateCycles:
      length = period;
      break;
    case PhaseColourChoice::SeparateDates:
      length = 1;
      break;
    case PhaseColourChoice::SeparateYears:
      length = 365.25L;
      break;
    case PhaseColourChoice::AnotherPeriod:
      length = settings.AnotherPeriod;
      break;
  }
  if (length == 0 || !std::isfinite(static_cast<double>(length))) return 1;
  return length;
}

int PhaseColourIndex(Real savedTime, Real t0, Real length) {
  // Adding 0.5 starts a new colour half a cycle after t0: 2.7 cycles give 3.2, so index 3.
  const Real k = std::trunc((savedTime - t0) / length + 0.5L);
  if (!std::isfinite(static_cast<double>(k))) return -1;
  // The remainder is taken before the cast, so a huge k still fits an int.
  const int index = static_cast<int>(std::fmod(k, static_cast<Real>(PhaseColourCount)));
  return index < 0 ? -1 : index;
}

std::optional<AnotherPeriodAccepted> ParseAnotherPeriod(const std::string& text) {
  std::string typed = text;
  for (char& ch : typed)
    if (ch == ',') ch = '.';
  Real value = 0;
  if (!base::ParseDecimal(typed, value)) return std::nullopt;
  AnotherPeriodAccepted accepted{value, typed};
  if (value < 0) {
    // Typing -4 gives a period of 0.25.
    accepted.Period = -1 / value;
    accepted.Shown = base::WithDecimalSeparator(base::GeneralText(accepted.Period), '.');
  }
  return accepted;
}

}  // namespace zet::view
