#pragma once
// How the points of a folded light curve are coloured ("phase color setings") and how the
// all-in-one picture draws channels that are not marked ("All in one setings"), with the rule
// that accepts the "another period" field. The settings live for the run; no file keeps them.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/real.h"

namespace zet::view {

using base::Real;

enum class PhaseColourChoice {
  OneColor = 0,
  SeparateCycles = 1,
  SeparateDates = 2,
  SeparateYears = 3,
  AnotherPeriod = 4,
};
inline constexpr int PhaseColourCount = 5;  // blue, red, green, purple, black

struct PhaseColourSettings {
  PhaseColourChoice Choice = PhaseColourChoice::SeparateCycles;
  Real AnotherPeriod = 1;
  std::string AnotherPeriodText = "1";  // the field as last accepted
};

struct AllInOneSettings {
  bool LinesForNotVariable = false;  // "Use line for not 'variable' columns"
};

// The cycle length L of the colouring: P for One color and Separate cycles, 1 for dates, 365.25
// for years, the other period for choice 4; 0 (or a value that is not finite) is taken as 1.
Real CycleLength(const PhaseColourSettings& settings, Real period);

// The colour of a point whose real time is `savedTime`: k = trunc((savedTime - t0) / length +
// 0.5) and its remainder by 5 with the sign of k; -1 (the channel's own colour) for a negative
// remainder or no k.
int PhaseColourIndex(Real savedTime, Real t0, Real length);

// What each of the five colours stands for in the rows first..last: the cycle numbers k met
// (ascending, at most MaxLegendCycles of them, More set when there were others), and whether
// some rows kept the channel's colour (k < 0). Five colours serve every cycle: the legend says
// which cycles share one.
inline constexpr int MaxLegendCycles = 4;
struct PhaseLegend {
  struct Entry {
    std::vector<long long> Cycles;
    bool More = false;
  };
  std::array<Entry, PhaseColourCount> Colours;
  bool ChannelColour = false;
  // "cycle", "day" or "year" counted from T0, or "cycle of P'" for another period.
  std::string Unit;
};
PhaseLegend PhaseLegendOf(const std::vector<Real>& savedTimes, int first, int last, Real t0,
                          Real length, PhaseColourChoice choice);
// One legend line: "cycle 0, 5, 10" with ", ..." for more.
std::string PhaseLegendLine(const PhaseLegend& legend, int colour);

// "another period" on "Ok": "," read as "."; a negative number is a frequency and becomes -1/x.
// nullopt (the dialog stays open) when the text does not parse.
struct AnotherPeriodAccepted {
  Real Period = 1;
  std::string Shown;  // shortest general form, "." as the point
};
std::optional<AnotherPeriodAccepted> ParseAnotherPeriod(const std::string& text);

}  // namespace zet::view
