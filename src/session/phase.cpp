#include "session/phase.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "session/fit.h"
#include "view/scaling.h"

namespace zet::session {

std::string FoldRefusal(const Workspace& work) {
  if (work.Table.RowCount > analysis::MaxFoldRows)
    return analysis::TooManyRowsToFoldText(work.Table.RowCount);
  return "";
}

formats::PhaseFold FoldOf(const analysis::PhaseElements& elements) {
  return {elements.T0, elements.P, elements.Q};
}

Outcome FoldTable(Workspace& work, const analysis::PhaseElements& elements) {
  if (std::string refusal = FoldRefusal(work); !refusal.empty())
    return Outcome::Refuse(std::move(refusal));
  const table::TimeScale& scale = work.Table.Times;
  const base::Real firstTime = work.Table.RowCount >= 1 ? work.Table.Time[1] : 0;
  if (!analysis::FoldIntoPhases(work.Table, elements, work.View.CursorRow))
    return Outcome::Refuse(work.Document.DocumentPath + " holds no row to fold");
  // The recorded columns hold the rows as they were before the fold.
  ClearJournal(work.Journal);
  Outcome outcome;
  outcome.Add(Data);
  // The system's own files say nothing of their times, and their fold says nothing more.
  if (!scale.Known()) return outcome;
  const std::string scaleText = table::TimeScaleText(scale);
  outcome.Messages.push_back("phases of T0 = " + base::GeneralText(elements.T0) + " " + scaleText +
                             ", P = " + base::GeneralText(elements.P) + " d");
  // An epoch of another offset (a full JD for reduced times) folds without complaint.
  if (std::abs(elements.T0 - firstTime) > 1e6L)
    outcome.Notes.push_back("T0 = " + base::GeneralText(elements.T0) + " lies " +
                            base::GeneralText(std::round(std::abs(elements.T0 - firstTime))) +
                            " days from the first time: T0 is taken as " + scaleText);
  return outcome;
}

namespace {

// The view shows the new times at once, scaled before it is located, and the fit is run on them.
Outcome Refitted(Workspace& work, Outcome outcome) {
  view::Rescale(work.View, work.Table);
  view::LocateWindow(work.View, work.Table);
  const FitRun run = RunMainFit(work, "");
  for (const std::string& note : run.Result.Notes) outcome.Notes.push_back(note);
  // Scaled already: a second scaling after the location would show other ranges.
  outcome.Changed = View | Settings;
  return outcome;
}

}  // namespace

Outcome EnterPhaseCurve(Workspace& work, const PhaseCurveRequest& request) {
  if (std::string refusal = FoldRefusal(work); !refusal.empty())
    return Outcome::Refuse(std::move(refusal));
  if (request.StoreElements)
    analysis::StorePhaseElements(request.Elements, work.Settings.LightElements);
  Outcome outcome = FoldTable(work, request.Elements);
  if (outcome.Refused()) return Outcome();
  // The picture shows the phases; only a warning on the epoch is told.
  outcome.Messages.clear();
  std::vector<std::string> warnings = std::move(outcome.Notes);
  work.View.PhaseCurveOn = true;
  outcome.Notes = TakeAnalysisSettings(work).Notes;
  outcome.Notes.insert(outcome.Notes.begin(), warnings.begin(), warnings.end());
  work.PhaseSavedFit = analysis::SwitchToPhaseFit(work.Fit);
  StoreAnalysisSettings(work);
  work.FitShown.On = true;
  work.View.TimeStart = request.TwoCycles ? -0.5L : 0;
  work.View.TimeEnd = request.TwoCycles ? 1.5L : 1;
  return Refitted(work, std::move(outcome));
}

Outcome LeavePhaseCurve(Workspace& work) {
  analysis::UnfoldPhases(work.Table, work.View.CursorRow);
  ClearJournal(work.Journal);
  work.View.PhaseCurveOn = false;
  analysis::RestoreFitSettings(work.Fit, work.PhaseSavedFit);
  StoreAnalysisSettings(work);
  if (work.Table.RowCount >= 1) {
    work.View.TimeStart = work.Table.Time[1];
    work.View.TimeEnd = work.Table.Time[work.Table.RowCount];
  }
  return Refitted(work, Outcome());
}

namespace {

// The cursor's channel is recorded before a correction; a correction that did nothing forgets it.
bool RecordCursorChannel(Workspace& work) {
  return RecordChannels(work.Journal, work.Table,
                        {std::clamp(work.View.CursorChannel, 1, base::MaxChannels)});
}

Outcome Corrected(Workspace& work, bool dropped, bool changed) {
  Outcome outcome;
  if (changed) outcome.Add(Data);
  if (!changed) ForgetLastStep(work.Journal);
  if (changed && dropped) outcome.Notes.push_back(JournalDroppedText);
  return outcome;
}

}  // namespace

Outcome ShiftCycles(Workspace& work, analysis::CycleShift shift) {
  const bool dropped = RecordCursorChannel(work);
  return Corrected(
      work, dropped,
      analysis::ShiftCycles(work.Table, work.View.CursorChannel, work.View.CursorRow, shift));
}

Outcome ShiftPhases(Workspace& work) {
  const bool dropped = RecordCursorChannel(work);
  return Corrected(
      work, dropped,
      analysis::ShiftPhasesWithinHalf(work.Table, work.View.CursorChannel, work.View.CursorRow));
}

}  // namespace zet::session
