#pragma once
// The phase-curve mode as operations: "Phase Curve     (F)" and the key F enter and leave it,
// zet-batch's "fold" folds as they do.
#include "analysis/ephemeris.h"
#include "formats/table_export.h"
#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

// Why the table cannot be folded whatever the elements: more than MaxFoldRows rows (the
// doubling would pass the capacity); empty when it can.
std::string FoldRefusal(const Workspace& work);
// The elements as the table writers state them.
formats::PhaseFold FoldOf(const analysis::PhaseElements& elements);
// The table folded into phases with `elements`; refused with FoldRefusal or when nothing was
// folded. On a known time scale the message says the elements on it, and a note warns of an
// epoch more than a million days from the first time.
Outcome FoldTable(Workspace& work, const analysis::PhaseElements& elements);

struct PhaseCurveRequest {
  analysis::PhaseElements Elements;
  // The elements were confirmed in "Light elements": the settings keep them.
  bool StoreElements = false;
  // The menu shows two cycles around the folded curve, the key one.
  bool TwoCycles = true;
};
// On: the table folded, the fit switched to one of period 1 in phase (zet.ini keeps it), shown
// and run. A table with nothing to fold changes nothing and is not told.
Outcome EnterPhaseCurve(Workspace& work, const PhaseCurveRequest& request);
// Off: back to the times, the fit settings the mode replaced given back (zet.ini keeps them).
Outcome LeavePhaseCurve(Workspace& work);

// The whole-cycle corrections of the cursor's channel (keys Q, W, Z, X) and "Shift phases
// |Delta|<0.5": the data changed, or nothing.
Outcome ShiftCycles(Workspace& work, analysis::CycleShift shift);
Outcome ShiftPhases(Workspace& work);

}  // namespace zet::session
