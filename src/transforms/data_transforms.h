#pragma once
// The commands that rewrite times or values of the table in place: time arithmetic, logarithms
// and powers of ten, magnitude and intensity (the menu's and the M key's), moving a channel into
// the time column and back, splitting a channel at a threshold, the zero-value and NSVS edits.
//
// Folder transforms/: plain computations on the table; includes table/, base/ and (for the
// colours of the fits) analysis/, no Qt.
// The caller owns the view: where a command moves the time window, it gets the new edges back.
#include <optional>
#include <string>

#include "table/observation_table.h"

namespace zet::transforms {

using base::Real;

// The time window a time transform leaves: its edges, already in increasing order.
struct TimeWindow {
  Real Start = 0;
  Real End = 0;
};

// What every transform of the table returns.
struct TransformOutcome {
  std::optional<std::string> Refusal;  // set: nothing was changed
  int AbsentCells = 0;  // present cells that became absent because the value had no result
  std::string Message;  // what to tell, empty when there is nothing to tell
  // A time transform that reverses the time axis: the window it leaves.
  std::optional<TimeWindow> Window;
  // An interpolation: the interval it used.
  std::optional<Real> Interval;
  // The shown channels that came (above 0) or went (below 0).
  int ChannelsAdded = 0;
};

// `cells` present cells made absent because their value had no result, with its message.
TransformOutcome CountedAbsent(int cells);
// `kept` times left as they were because they had no result (a time cannot be absent): "3 times
// are `reason` and kept as they were".
TransformOutcome KeptTimes(int kept, const std::string& reason);
// The commands below that sort, and those over many cells, work on up to `threads` threads.

// "x=-x": every time negated, then sorted. The window is the old one [firstRow, lastRow] negated.
TransformOutcome NegateTimes(table::ObservationTable& table, int firstRow, int lastRow,
                             int& cursorRow, base::Parallelism threads);

// "day2cycle (x=1/x)": every non-zero time replaced by its reciprocal, then sorted; a time whose
// reciprocal overflows stays and is counted.
TransformOutcome ReciprocalTimes(table::ObservationTable& table, int firstRow, int lastRow,
                                 int& cursorRow, base::Parallelism threads);

// "lg t": every time > 0 becomes its decimal logarithm; a time <= 0 stays and is counted.
TransformOutcome LgTimes(table::ObservationTable& table);

// Decimal logarithm of the present cells of channels first..last; a value <= 0 makes its cell
// absent and is counted, so the table is never left half converted.
TransformOutcome LgChannels(table::ObservationTable& table, int first, int last,
                            base::Parallelism threads);

// Ten to the power of the present cells of channels first..last; a result that overflows makes
// its cell absent and is counted.
TransformOutcome Pow10Channels(table::ObservationTable& table, int first, int last,
                               base::Parallelism threads);

// "mag -> intensity": every value of the channel, present or not, becomes 10^(-0.4 value); an
// overflowing result makes the cell absent.
TransformOutcome MagToIntensity(table::ObservationTable& table, int channel,
                                base::Parallelism threads);

// "intensity -> mag": a value > 0 becomes -2.5 lg(value); a value <= 0 makes the cell absent.
TransformOutcome IntensityToMag(table::ObservationTable& table, int channel,
                                base::Parallelism threads);

// M: every present cell of channels 1..52 is converted as the two above do, at the zero point 100:
// magnitudes to intensities (100 * 10^(-0.4 v)) when `valuesAreMagnitudes`, else intensities to
// magnitudes (-2.5 * lg(v / 100)). A cell without a result (an intensity of zero or below, a
// result beyond the extended range) becomes absent. Returns the number of cells made absent.
int ConvertMagnitudesAndIntensities(table::ObservationTable& table, bool valuesAreMagnitudes);

// "swap x, t": time and channel 1 exchanged in every row (the flags stay), then sorted. Refused
// while channel 1 has an absent cell.
TransformOutcome SwapTimeAndFirstChannel(table::ObservationTable& table, int& cursorRow,
                                         base::Parallelism threads);

// "Split channel by signal": a new channel channel + 1 is inserted (ShownChannels grows);
// values above `threshold` move into it, the others stay. Refused past MaxChannels.
TransformOutcome SplitChannel(table::ObservationTable& table, int channel, Real threshold);

// "time to first channel, 1..n to time": the times become a new present channel 1, the row
// numbers become the times. Refused past MaxChannels.
TransformOutcome TimeToFirstChannel(table::ObservationTable& table);

// "first channel to time": channel 1 becomes the times; with two or more channels it is removed
// and the others move down; with a single channel only the times change.
TransformOutcome FirstChannelToTime(table::ObservationTable& table);

// "Zero is bad point": every value exactly 0 of channels 1..ChannelCount becomes absent.
TransformOutcome ZeroIsBadPoint(table::ObservationTable& table, base::Parallelism threads);

// "NSVS t+50000.5".
void AddNsvsOffset(table::ObservationTable& table);

// The edges of the whole table: times of rows 1 and RowCount.
TimeWindow WholeTable(const table::ObservationTable& table);

}  // namespace zet::transforms
