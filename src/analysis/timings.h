#pragma once
// Times of minimum and maximum as records: their kind, their epoch number against the light
// elements (secondaries at half cycles, or another phase) and their O-C, the timings table other
// programs read, and lists of timings read back from it or typed in from the literature.
#include <optional>
#include <string>
#include <vector>

#include "analysis/ephemeris.h"
#include "formats/column_table.h"
#include "table/time_scale.h"

namespace zet::analysis {

enum class TimingKind { Primary, Secondary, Maximum };
// "primary", "secondary", "maximum".
const char* KindName(TimingKind kind);
// Those names and their first letters, any case; nothing for any other word.
std::optional<TimingKind> ParseKind(const std::string& word);

struct Timing {
  Real Time = 0;
  Real Error = 0;  // 0: not known
  TimingKind Kind = TimingKind::Primary;
  Real Epoch = 0;  // E, with the secondary's phase added
  Real OMinusC = 0;
  std::string Method;  // "polynomial", "kvw", or what a read table says
  std::string Source;
  bool HasEpoch = false;
  bool KindKnown = true;  // false for a timing read without a kind
};

// The secondary minimum's phase when none is given.
constexpr Real DefaultSecondaryPhase = 0.5L;

// The epoch of a timing: primaries and maxima at whole cycles E = round(c), secondaries at
// E + phase with E = round(c - phase); O-C = T - (T0 + P E' + Q E'^2) with E' that epoch.
// Nothing changes without a period.
void AssignEpoch(Timing& timing, const PhaseElements& elements, Real secondaryPhase);
// The kind of a minimum whose kind is not said: the nearer of phase 0 and the secondary phase.
TimingKind NearestMinimumKind(const PhaseElements& elements, Real secondaryPhase, Real t);

// The timings table: columns time, error, kind, epoch, o_c, method, source; the time scale in the
// header ("time_scale").
formats::ColumnTable TimingsTableOf(const std::vector<Timing>& timings,
                                    const table::TimeScale& scale);

struct TimingList {
  std::vector<Timing> Timings;
  std::optional<table::TimeScale> Scale;  // what the file's header says, when it says it
  int Skipped = 0;                        // lines that hold no timing
};
// The text of a timings file: an ECSV or CSV table with at least the column "time" (and
// "error", "kind", "epoch", "o_c", "method", "source" when present), or a plain list of two or
// three columns per line, time, error and optionally the kind. `source` names the timings whose
// table has no source.
TimingList ReadTimingsText(const std::string& text, const std::string& source);

}  // namespace zet::analysis
