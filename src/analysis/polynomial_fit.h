#pragma once
// The main fit of a channel or of every shown channel, its evaluation for drawing, and the
// commands that use a finished fit on the table (de-trending, the phase ranges).
#include <string>

#include "analysis/channel_points.h"
#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "table/observation_table.h"

namespace zet::analysis {

// The rows a fit uses: FirstRow..LastRow of the view with VisibleRowsOnly, else all rows.
RowRange FitRows(const table::ObservationTable& table, const FitSettings& settings, int firstRow,
                 int lastRow);

struct FitOutcome {
  int ChannelsFitted = 0;
  std::string Message;  // names the channels that were not fitted; empty when all were
};

// Fits channels 1..channels with the model of `settings` (the caller checks FitShown). Sets
// settings.nse, the origins and each channel's Status; an unusable channel keeps its previous
// coefficients. With UseSigma a point whose error is 0 or not finite cannot be weighted and
// is left out.
FitOutcome RunFit(const table::ObservationTable& table, RowRange rows, int channels,
                  FitSettings& settings, NormalSystem& system);

// RunFit of one channel on points its caller gathered (GatherChannelPoints with the settings'
// UseSigma): a caller that fits the same points again and again holds them once.
FitOutcome RunChannelFit(const table::ObservationTable& table, int channel,
                         const ChannelPoints& points, FitSettings& settings, NormalSystem& system);

// The doubled-table test: half the row count when the phase curve doubled the table.
int DistinctPointCount(const table::ObservationTable& table, int channel);

// A finished fit of channel c at time t, with the channel's own origin.
Real FitValue(const FitSettings& settings, const NormalSystem& system, int channel, Real t);
Real FitSigma(const FitSettings& settings, const NormalSystem& system, int channel, Real t);

// The fit of channel c and its error band at time t, from one evaluation of the basis.
struct FitSample {
  Real Value = 0;
  Real Sigma = 0;
};
FitSample SampleFit(const FitSettings& settings, const NormalSystem& system, int channel, Real t);

// `Count` evenly spaced times, the k-th at From + k Step: the overlay's samples across the
// window, whatever the data.
struct SampleGrid {
  Real From = 0;
  Real Step = 0;
  int Count = 0;
  Real TimeAt(int k) const { return From + k * Step; }
};
constexpr int OverlaySamples = 10001;
// From `from` to `to` in `count` times (count >= 1).
SampleGrid EvenSamples(Real from, Real to, int count = OverlaySamples);

// "&De-trending" (whole fit) or "De-trending (only polynomial trend)" (powers 1..s only) on
// every present point of channels 1..channels; turns the fit off. False (nothing done) while no
// fit is shown or no data are loaded.
bool Detrend(table::ObservationTable& table, int channels, const FitSettings& settings,
             const NormalSystem& system, FitShown& shown, bool trendOnly);

// The check marks of "Phase 0..2" and "Phase -0.5..1.5".
struct PhaseRanges {
  bool Phase0To2 = false;
  bool PhaseMinusHalf = false;
};
struct TimeWindow {
  Real TimeStart = 0;
  Real TimeEnd = 0;
};
// Toggles "Phase 0..2" and returns the view window that follows: 0..2 when checked, the time
// range of the table otherwise.
TimeWindow TogglePhase0To2(PhaseRanges& ranges, const table::ObservationTable& table);
void TogglePhaseMinusHalf(PhaseRanges& ranges);

}  // namespace zet::analysis
