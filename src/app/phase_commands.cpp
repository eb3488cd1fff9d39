#include "app/phase_commands.h"

#include "app/command_context.h"
#include "app/dialogs/all_in_one_settings_dialog.h"
#include "app/dialogs/light_elements_dialog.h"
#include "app/dialogs/phase_colour_dialog.h"
#include "app/main_window.h"
#include "session/phase.h"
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
  if (const std::string refusal = session::FoldRefusal(work); !refusal.empty()) {
    window_.Present(session::Outcome::Refuse(refusal));
    return;
  }
  session::PhaseCurveRequest request;
  request.Elements = Elements();
  request.TwoCycles = withDialog;
  if (withDialog) {
    const std::optional<analysis::PhaseElements> accepted =
        window_.LightElements().Ask(request.Elements, work.DecimalPoint);
    if (!accepted) return;
    request.Elements = *accepted;
    request.StoreElements = true;
  }
  // zet.ini's fit first, so the dialog shows the model the mode replaces.
  window_.Approximation().TakeSessionSettings();
  const session::Outcome outcome = session::EnterPhaseCurve(work, request);
  window_.Present(outcome);
}

void PhaseCommands::Leave() {
  Workspace& work = window_.Work();
  const session::Outcome outcome = session::LeavePhaseCurve(work);
  window_.Present(outcome);
}

void PhaseCommands::ShiftCycles(analysis::CycleShift shift) {
  window_.Present(session::ShiftCycles(window_.Work(), shift));
}

void PhaseCommands::ShiftPhases() {
  window_.Present(session::ShiftPhases(window_.Work()));
}

void PhaseCommands::AllInOne() {
  Workspace& work = window_.Work();
  view::ToggleAllInOne(work.View, work.Table);
  window_.Present(Changes(session::View));
}

void PhaseCommands::AllInOneSettings() {
  Workspace& work = window_.Work();
  const std::optional<view::AllInOneSettings> settings =
      window_.AllInOneSettingsWindow().Ask(work.AllInOneLines);
  if (!settings) return;
  work.AllInOneLines = *settings;
  window_.Present(Changes(session::View));
}

void PhaseCommands::PhaseColourSettings() {
  Workspace& work = window_.Work();
  const std::optional<view::PhaseColourSettings> settings =
      window_.PhaseColours().Ask(work.PhaseColours);
  if (!settings) return;
  work.PhaseColours = *settings;
  window_.Present(Changes(session::View));
}

}  // namespace zet::app
