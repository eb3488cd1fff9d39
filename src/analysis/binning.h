#pragma once
// Running means over small groups of consecutive points and straight lines over equal intervals
// of the time axis: what the two overlays draw and what "save histogram" and "save line" write,
// cut by the same functions, and the rules that accept their two dialogs.
#include <string>
#include <variant>
#include <vector>

#include "base/real.h"
#include "table/observation_table.h"
#include "table/settings_fields.h"

namespace zet::analysis {

using base::MaxChannels;
using base::Real;

// The switches of the two overlays and of the night-file names; off at start, kept in no file.
struct BinningSwitches {
  bool RunningMeanOn = false;   // "Mean(histogram)", key G
  bool LineIntervalOn = false;  // "line interval", key L
  bool JdTrunc = false;         // "jd=trunc(T0-0.5)"
};

// A group ends where the step before a row exceeds this, and that row joins no group.
constexpr Real RunningMeanGap = 0.3L;
// The number of line intervals that a stored 0 stands for.
constexpr int DefaultLineIntervals = 90;
inline int LineIntervalCountInUse(int stored) {
  return stored == 0 ? DefaultLineIntervals : stored;
}

// A group of consecutive rows with n present points, the sum of their values, the sums of their
// deviations from the group's first value and of their squares, and the first and last present
// rows.
struct RunningMeanGroup {
  int Count = 0;
  Real Sum = 0;
  Real Shift = 0;  // the first value: the sums below are taken from it
  Real ShiftedSum = 0;
  Real ShiftedSquareSum = 0;
  int FirstRow = 0;
  int LastRow = 0;

  Real Mean() const { return Sum / Count; }
  // sqrt((sum v^2/n - M^2)/(n - 1)) on values taken from the first one, so that a large common
  // offset does not leave rounding noise; 0 where rounding leaves the variance below 0.
  Real MeanError() const;
};

// The groups of channel c with n > 1, in scan order: a group takes rows while it holds fewer
// than `points` present points and the step before the row is below `interval` (row 1 passes);
// the row that ends it starts the next group, unless its step exceeds 0.3 or fails the step test
// again (possible for intervals up to 0.3): then it joins no group, so the scan always advances.
std::vector<RunningMeanGroup> RunningMeanGroups(const table::ObservationTable& table, int channel,
                                                int points, Real interval);

// The straight-line fit of one interval [Left, Right) with centre m and n > 1 present points:
// intercept A (the line's value at m) and slope B, or the plain mean with B = 0 where the
// intercept's error would exceed the mean's.
struct LineInterval {
  int Index = 0;  // k, 1..K
  Real Left = 0;
  Real Right = 0;
  Real Centre = 0;
  int Count = 0;
  Real Sum = 0;  // Sv
  Real Intercept = 0;
  Real Slope = 0;
  Real Sigma = 0;
  int FirstRow = 0;
  int LastRow = 0;

  Real PlainMean() const { return Sum / Count; }
  Real ValueAt(Real t) const { return Intercept + Slope * (t - Centre); }
};

// The intervals k = 1..K of channel c that have a fit, in order. The edges cut the phase range
// -0.5..1.5 while the phase curve is shown, else Time[1]..Time[RowCount]. One running row index
// fills them in order: interval k takes rows while their time is below its right edge, so a row
// at the end of the last interval belongs to none.
std::vector<LineInterval> LineIntervalFits(const table::ObservationTable& table, int channel,
                                           int intervals, bool phaseRange);

// "save histogram": one line per group of channel 1: centre time, M, sigma of the mean, sigma,
// span, in the 23-character form. Throws base::IoError.
void WriteRunningMeans(const std::string& fileName, const table::ObservationTable& table,
                       int points, Real interval);
// "save line": one line per fitted interval of channel 1: m, A, sigma, the values at the right
// and left edges, B, then n. Throws base::IoError.
void WriteLineIntervals(const std::string& fileName, const table::ObservationTable& table,
                        int intervals, bool phaseRange);

using table::RunningMeanFields;
struct RunningMeanAccepted {
  int Points = 0;
  Real Interval = 0;  // rounded to double precision
  RunningMeanFields Shown;
};
struct RunningMeanRefused {
  RunningMeanFields Shown;  // the interval with its decimal points normalised
};
// The fields as the dialog opens: both numbers in the shortest general form.
RunningMeanFields RunningMeanFieldsOf(int points, Real interval, char decimalSeparator);
// "OK": every "," and "." of the interval becomes `decimalSeparator`; the count must be an
// integer > 1 and the interval a number > 0.
std::variant<RunningMeanAccepted, RunningMeanRefused> ParseRunningMeanFields(
    const RunningMeanFields& fields, char decimalSeparator);

// "Change number of intervals" "OK": an integer > 0; nothing otherwise.
bool ParseLineIntervalCount(const std::string& text, int& count);

}  // namespace zet::analysis
