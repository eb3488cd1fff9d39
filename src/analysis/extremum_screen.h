#pragma once
// The first look of "search extremum" at its windows: every window's parabola in double, eight
// start rows side by side, and only the windows whose candidacy the double figures cannot rule
// out are handed to the extended fit. The double figures decide nothing themselves: a window is
// passed over only when every rounding they can carry leaves it outside (see the .cpp).
#include <cstdint>
#include <vector>

#include "table/observation_table.h"

namespace zet::analysis {

inline constexpr int ScreenLanes = 8;

// Channel 1 in double: high + low is the extended value exactly. OpenUntil[i] is the first row
// at or after i whose point of channel 1 is absent (Rows + 1 when none).
struct ScreenPoints {
  int Rows = 0;
  std::vector<double> TimeHigh, TimeLow, ValueHigh, ValueLow;  // rows 0..Rows, then padding
  std::vector<int> OpenUntil;
};
ScreenPoints ScreenPointsOf(const table::ObservationTable& table);

// Every start row's double sums of its window so far, carried from band to band.
struct ScreenSums {
  static constexpr int Count = 13;
  explicit ScreenSums(int rows);
  std::vector<double> Sum[Count];
};

// Takes the windows of lengths wFrom..wTo of the start rows first..first + 7 (wFrom = 3 starts
// the sums; otherwise `sums` holds them through length wFrom - 1): marks[w - wFrom] gets bit l
// when the window of start row first + l and length w exists and may give a candidate.
void ScreenWindows(const ScreenPoints& points, ScreenSums& sums, int first, int wFrom, int wTo,
                   std::uint8_t* marks);

}  // namespace zet::analysis
