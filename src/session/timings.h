#pragma once
// The timings chain as operations: windows timed (by rows, by times or around the predicted
// events) with their kinds and epochs into a timings table, O-C recomputed for any set of
// timings, and an ephemeris fitted to them.
#include <optional>
#include <string>
#include <vector>

#include "analysis/ephemeris_fit.h"
#include "analysis/timing_run.h"
#include "session/extrema.h"
#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

// The half-width of the windows around predicted events when none is given: a twentieth of
// the period on either side.
constexpr base::Real DefaultHalfWidthInPeriods = 0.05L;

struct TimingRequest {
  std::string IntervalFile;  // the list of rows or times (empty: the one beside the data file)
  bool AroundEphemeris = false;
  base::Real HalfWidth = 0;  // 0: DefaultHalfWidthInPeriods periods
  bool Secondary = false;    // with AroundEphemeris: windows at Run.SecondaryPhase too
  analysis::TimingRunRequest Run;
  std::string TimingsFile;  // appended to (created with its header) when given
};

struct TimingRun {
  Outcome Result;
  std::vector<std::string> Lines;
  std::vector<analysis::Timing> Timings;
  int Windows = 0;
  int Timed = 0;
};
// Every window timed; with "write to file" the polynomial records go to the ".ext" file after
// its header as "for all extrema" writes them. Notes say the list's form, the windows left out
// and the time scale. The view and the fit are left on the last window, as a step of the dialog
// leaves them.
TimingRun TimeTimingWindows(Workspace& work, const TimingRequest& request);

// The dialog's "Kwee-van Woerden": the intervals timed by symmetry, each one's lines (with
// "show phases" its kind, epoch and O-C), the view on the last interval and its time marked.
LocalFitRun TimeIntervalsBySymmetry(Workspace& work,
                                    const std::vector<analysis::RowRange>& intervals,
                                    const analysis::LocalFitRequest& request);

// The light elements of a fitted ephemeris in force, kept in the settings and zet.ini.
Outcome TakeFittedElements(Workspace& work, const analysis::EphemerisFit& fit);

// Appends the timings to `file` (ECSV unless it ends in ".csv"), writing the header first when
// the file is new or empty; refused when the file's header gives another time scale.
Outcome AppendTimings(const Workspace& work, const std::string& file,
                      const std::vector<analysis::Timing>& timings, const table::TimeScale& scale);

// Timings from several files (tables or plain lists), their time scale, notes on lines that
// hold none; refused when a file cannot be read or two files disagree on a known scale.
struct TimingsRead {
  Outcome Result;
  std::vector<analysis::Timing> Timings;
  table::TimeScale Scale;
};
TimingsRead ReadTimingFiles(const std::vector<std::string>& files);

struct OcRequest {
  std::vector<std::string> Files;
  analysis::PhaseElements Elements;
  base::Real SecondaryPhase = analysis::DefaultSecondaryPhase;
  std::string Output;  // a timings table written in full when given
};
// E and O-C of every timing against the elements: a timing without a kind is the nearer of a
// primary and a secondary minimum.
Outcome RecomputeOC(const Workspace& work, const OcRequest& request);

struct EphemerisRequest {
  std::vector<std::string> Files;
  bool Quadratic = false;
  analysis::EphemerisWeights Weights = analysis::EphemerisWeights::Sigma;
  std::optional<analysis::PhaseElements> Elements;  // recompute the epochs first
  base::Real SecondaryPhase = analysis::DefaultSecondaryPhase;
  std::string Output;  // the one-row table of the elements
};
struct EphemerisRun {
  Outcome Result;
  std::optional<analysis::EphemerisFit> Fit;
  std::vector<analysis::Timing> Timings;
  table::TimeScale Scale;
};
EphemerisRun FitEphemerisToTimings(const Workspace& work, const EphemerisRequest& request);

// The O-C diagram's contents: the timings of the files (each with its epoch) and the ephemeris
// fitted to their O-C, by their errors when every timing has one, else with equal weights. A
// fit that cannot be made leaves the diagram without its line, with a note why.
struct OcDiagramData {
  Outcome Result;
  std::vector<analysis::Timing> Timings;
  std::optional<analysis::EphemerisFit> Fit;
};
OcDiagramData OcDiagramOf(const std::vector<std::string>& files, bool quadratic);

// The lines oc prints: one per timing, as the table's columns.
std::vector<std::string> TimingLines(const std::vector<analysis::Timing>& timings);

}  // namespace zet::session
