#include "app/phase_commands.h"

#include "app/dialogs/all_in_one_settings_dialog.h"
#include "app/dialogs/light_elements_dialog.h"
#include "app/dialogs/phase_colour_dialog.h"
#include "app/main_window.h"
#include "view/scaling.h"
#include "view/view_changes.h"

namespace zet::app {

analysis::PhaseElements PhaseCommands::Elements() const {
  return analysis::PhaseElementsOf(window_.Work().Settings.LightElements);
}

view::StatusEphemeris PhaseCommands::StatusEphemeris() const {
  const analysis::PhaseElements elements = Elements();
  view::StatusEphemeris ephemeris;
  ephemeris.T0 = elements.T0;
  ephemeris.P = elements.P;
  ephemeris.Q = elements.Q;
  ephemeris.QuadraticCycle = [elements](base::Real e) {
    return analysis::QuadraticCycle(elements, e);
  };
  return ephemeris;
}

view::AllInOneInputs PhaseCommands::AllInOneInputs() const {
  const Workspace& work = window_.Work();
  const analysis::PhaseElements elements = Elements();
  view::AllInOneInputs inputs;
  inputs.Settings = work.AllInOneLines;
  inputs.Colouring = work.PhaseColours;
  inputs.T0 = elements.T0;
  inputs.P = elements.P;
  return inputs;
}

void PhaseCommands::SetChecked(bool on) {
  window_.SetChecked(ActionId::PhaseCurve, on);
}

void PhaseCommands::PhaseCurve() {
  if (window_.Work().View.PhaseCurveOn)
    Leave();
  else
    Enter(true);
}

void PhaseCommands::PhaseCurveKey() {
  Workspace& work = window_.Work();
  if (work.View.PhaseCurveOn) {
    Leave();
    return;
  }
  if (!analysis::HasPeriod(Elements())) return;
  Enter(false);
}

void PhaseCommands::Enter(bool withDialog) {
  Workspace& work = window_.Work();
  // Doubling would write past the table's capacity.
  if (work.Table.RowCount > analysis::MaxFoldRows) {
    window_.Ask().Inform(
        "ZET", QString::fromStdString(analysis::TooManyRowsToFoldText(work.Table.RowCount)));
    return;
  }
  analysis::PhaseElements elements = Elements();
  if (withDialog) {
    SetChecked(true);
    const std::optional<analysis::PhaseElements> accepted =
        window_.LightElements().Ask(elements, work.DecimalPoint);
    if (!accepted) {
      SetChecked(false);
      return;
    }
    elements = *accepted;
    analysis::StorePhaseElements(elements, work.Settings.LightElements);
  }
  if (!analysis::FoldIntoPhases(work.Table, elements, work.View.CursorRow)) {
    SetChecked(false);
    return;
  }
  work.View.PhaseCurveOn = true;
  SetChecked(true);

  ApproximationCommands& fit = window_.Approximation();
  fit.TakeSessionSettings();
  work.PhaseSavedFit = analysis::SwitchToPhaseFit(work.Fit);
  fit.SaveSessionSettings();
  work.FitShown.On = true;
  // The menu shows two cycles around the folded curve, the key one cycle.
  work.View.TimeStart = withDialog ? -0.5L : 0;
  work.View.TimeEnd = withDialog ? 1.5L : 1;
  window_.Rescale();
  view::LocateWindow(work.View, work.Table);
  fit.Fit();
  window_.Redraw();
}

void PhaseCommands::Leave() {
  Workspace& work = window_.Work();
  analysis::UnfoldPhases(work.Table, work.View.CursorRow);
  work.View.PhaseCurveOn = false;
  SetChecked(false);
  analysis::RestoreFitSettings(work.Fit, work.PhaseSavedFit);
  ApproximationCommands& fit = window_.Approximation();
  fit.SaveSessionSettings();
  if (work.Table.RowCount >= 1) {
    work.View.TimeStart = work.Table.Time[1];
    work.View.TimeEnd = work.Table.Time[work.Table.RowCount];
  }
  window_.Rescale();
  view::LocateWindow(work.View, work.Table);
  fit.Fit();
  window_.Redraw();
}

void PhaseCommands::ShiftCycles(analysis::CycleShift shift) {
  Workspace& work = window_.Work();
  Corrected(analysis::ShiftCycles(work.Table, work.View.CursorChannel, work.View.CursorRow, shift));
}

void PhaseCommands::ShiftPhases() {
  Workspace& work = window_.Work();
  Corrected(
      analysis::ShiftPhasesWithinHalf(work.Table, work.View.CursorChannel, work.View.CursorRow));
}

void PhaseCommands::Corrected(bool changed) {
  if (!changed) return;
  window_.Rescale();
  window_.Redraw();
}

void PhaseCommands::AllInOne() {
  Workspace& work = window_.Work();
  view::ToggleAllInOne(work.View, work.Table);
  window_.SetChecked(ActionId::AllInOne, work.View.AllInOne);
  window_.Redraw();
}

void PhaseCommands::AllInOneSettings() {
  Workspace& work = window_.Work();
  const std::optional<view::AllInOneSettings> settings =
      window_.AllInOneSettingsWindow().Ask(work.AllInOneLines);
  if (!settings) return;
  work.AllInOneLines = *settings;
  window_.Redraw();
}

void PhaseCommands::PhaseColourSettings() {
  Workspace& work = window_.Work();
  const std::optional<view::PhaseColourSettings> settings =
      window_.PhaseColours().Ask(work.PhaseColours);
  if (!settings) return;
  work.PhaseColours = *settings;
  window_.Redraw();
}

}  // namespace zet::app
