#pragma once
// The windows a timing run fits: pairs of rows (the point list of keys 9 and 0), pairs of times,
// or the windows around every event the light elements predict inside the data.
#include <optional>
#include <string>
#include <vector>

#include "analysis/channel_points.h"
#include "analysis/ephemeris.h"
#include "analysis/timings.h"
#include "table/observation_table.h"

namespace zet::analysis {

// Fewer points of channel 1 than this leave a window untimed: the local fits and the branches
// of the symmetry method need them.
constexpr int MinWindowPoints = 5;

struct TimingWindow {
  RowRange Rows;
  std::optional<TimingKind> Kind;  // known for the windows around predicted events
  Real Centre = 0;                 // the predicted time, or the middle of the window
};

enum class IntervalForm { Rows, Times };
// "pairs of rows", "pairs of times".
const char* IntervalFormName(IntervalForm form);

struct WindowList {
  IntervalForm Form = IntervalForm::Rows;
  std::vector<TimingWindow> Windows;
  int Skipped = 0;                  // lines of the other form or none
  std::vector<std::string> TooFew;  // "window T1 to T2 (rows a to b) holds 3 points"
};

// The rows of the table (sorted by time) whose times lie in [start, end]; Last < First when none.
RowRange RowsOfTimes(const table::ObservationTable& table, Real start, Real end);

// An interval list: per line a first row, a time (ignored) and a last row, or two times. The
// form of the first line that holds either decides; lines of the other form are skipped.
WindowList ReadTimingWindows(const std::string& fileName, const table::ObservationTable& table);

// Windows of half-width `halfWidth` around every primary event T0 + P E + Q E^2 whose time lies
// within the table's first and last time and, with `secondaryPhase`, around every secondary
// event at E + phase.
WindowList WindowsAroundEphemeris(const table::ObservationTable& table,
                                  const PhaseElements& elements, Real halfWidth,
                                  std::optional<Real> secondaryPhase);

}  // namespace zet::analysis
