#pragma once
// Timing of maxima and minima by local polynomial fits of channel 1: the trend of the current
// fit and its derivatives, the extremum of one fit with its errors, the choice of the best
// degree for an interval, and the cycle, O-C and phase against the light elements with the
// record of the ".ext" file.
#include <optional>
#include <string>
#include <vector>

#include "analysis/channel_points.h"
#include "analysis/ephemeris.h"
#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "table/observation_table.h"

namespace zet::analysis {

// The last extremum timed.
struct LocalExtremum {
  Real T_ext = 0;
  Real SigmaT = 0;
  Real Y_ext = 0;
  Real SigmaY = 0;
};

// The trend of channel 1's fit at t: C_1 + sum C_(i+1) dt^i, dt = t - T_mean.
Real Smooth_p(const FitSettings& settings, const NormalSystem& system, Real t);
struct TrendDerivatives {
  Real D1 = 0;
  Real D2 = 0;
};
TrendDerivatives Smooth_p1(const FitSettings& settings, const NormalSystem& system, Real t);

// The extremum of channel 1's current trend fit over `rows` with its table line and, on the line
// after it, "   err=" and the error value of row 1 ("none" without error values). Nothing when
// the fit is flat there (curvature 0) or channel 1 has no fit of this degree. `Inner` is false
// when the trend has no extremum between the interval's first and last time: the time then lies
// at or beyond an edge.
struct TimedExtremum {
  LocalExtremum Extremum;
  std::string Line;
  std::string ErrLine;
  bool Inner = true;
};
std::optional<TimedExtremum> Extrem(const table::ObservationTable& table, RowRange rows,
                                    const FitSettings& settings, const NormalSystem& system);

// The cycle values of a time against the light elements: c the cycle count, E = round(c)
// (halves to even), phase = c - E, O-C = T - T_E(E).
struct CycleValues {
  Real Cycle = 0;
  Real E = 0;
  Real Phase = 0;
  Real OMinusC = 0;
};
CycleValues CycleValuesOf(const PhaseElements& elements, Real t);
// "Cycle=10 O-C=-0.30000  Phase=-0.30000 + -0.00100" with sigma_T / P.
std::string CycleLine(const CycleValues& cycle, Real sigmaT, Real period);

enum class DegreeChoice { Fixed, Best };
// Degrees for "Best accuracy".
constexpr int BestFirstDegree = 2;
constexpr int BestLastDegree = 7;

struct LocalFitRequest {
  RowRange Rows;
  DegreeChoice Choice = DegreeChoice::Best;
  int FixedDegree = 3;
  bool ShowPhases = false;
  bool WriteToFile = false;
  PhaseElements Elements;
};
struct LocalFitOutcome {
  std::vector<std::string> Lines;  // the memo lines this interval adds
  std::optional<TimedExtremum> Best;
  int BestDegree = -1;
  CycleValues Cycle;
  std::string ExtRecord;  // with "write to file" and a timed extremum: the ".ext" record
  std::string Note;       // why the best time is doubtful (no extremum inside the interval)
};
// The index of the smallest SigmaT among the degrees' extrema, in increasing degree; the lower
// degree on ties. -1 for an empty list.
int MostPreciseDegree(const std::vector<LocalExtremum>& byDegree);

// `choose_p`: the local fits of the interval (trend only, the interval's rows, degree s from the
// request), the extremum of each, the best (smallest SigmaT, the lower degree on ties) refitted
// and timed again, and its cycle values. Leaves the best degree's fit in `settings` and
// `system`, with TrigDegree 0 and VisibleRowsOnly on.
LocalFitOutcome choose_p(const table::ObservationTable& table, const LocalFitRequest& request,
                         FitSettings& settings, NormalSystem& system);

// The ".ext" file of a data file: its last three characters replaced by "ext".
std::string ExtremumFileOf(const std::string& dataFile);
// The header "for all extrema" writes before the records.
extern const char* const ExtremumFileHeader;
// Appends `text` to the ".ext" file, creating it when missing.
void AppendExtremumFile(const std::string& fileName, const std::string& text);

// The intervals of the interval file: per line a first row, a time (ignored) and a last row.
// Lines that do not hold such a pair of rows within 1..rowCount, first < last, are skipped and
// counted.
struct IntervalList {
  std::vector<RowRange> Intervals;
  int Skipped = 0;
};
IntervalList ReadExtremumIntervals(const std::string& fileName, int rowCount);

// The dialog's "epoch" and "period" fields: each that parses (a period also > 0) and differs
// from the elements replaces it. True when something changed.
bool TakeEpochAndPeriod(const std::string& epoch, const std::string& period,
                        PhaseElements& elements);

}  // namespace zet::analysis
