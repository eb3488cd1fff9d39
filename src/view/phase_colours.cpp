#include "view/phase_colours.h"

#include <algorithm>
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

PhaseLegend PhaseLegendOf(const std::vector<Real>& savedTimes, int first, int last, Real t0,
                          Real length, PhaseColourChoice choice) {
  PhaseLegend legend;
  legend.Unit = choice == PhaseColourChoice::SeparateDates   ? "day"
                : choice == PhaseColourChoice::SeparateYears ? "year"
                : choice == PhaseColourChoice::AnotherPeriod ? "cycle of P'"
                                                             : "cycle";
  const int end = std::min(last, static_cast<int>(savedTimes.size()) - 1);
  for (int r = std::max(first, 0); r <= end; ++r) {
    const int index = PhaseColourIndex(savedTimes[r], t0, length);
    if (index < 0) {
      legend.ChannelColour = true;
      continue;
    }
    const Real k = std::trunc((savedTimes[r] - t0) / length + 0.5L);
    if (!(std::fabs(k) < 1e15L)) continue;
    const long long cycle = static_cast<long long>(k);
    PhaseLegend::Entry& entry = legend.Colours[index];
    auto at = std::lower_bound(entry.Cycles.begin(), entry.Cycles.end(), cycle);
    if (at != entry.Cycles.end() && *at == cycle) continue;
    entry.Cycles.insert(at, cycle);
    if (static_cast<int>(entry.Cycles.size()) > MaxLegendCycles) {
      entry.Cycles.pop_back();  // the highest goes; the lowest stay listed
      entry.More = true;
    }
  }
  return legend;
}

std::string PhaseLegendLine(const PhaseLegend& legend, int colour) {
  const PhaseLegend::Entry& entry = legend.Colours[std::clamp(colour, 0, PhaseColourCount - 1)];
  std::string line = legend.Unit;
  for (std::size_t i = 0; i < entry.Cycles.size(); ++i)
    line += (i == 0 ? " " : ", ") + std::to_string(entry.Cycles[i]);
  if (entry.More) line += ", ...";
  return line;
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
