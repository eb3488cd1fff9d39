#include "app/phase_commands.h"

#include "app/command_context.h"
#include "app/dialogs.h"
#include "app/dialogs/all_in_one_settings_dialog.h"
#include "app/dialogs/light_elements_dialog.h"
#include "app/dialogs/phase_colour_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"
#include "session/phase.h"
#include "view/scaling.h"
#include "view/view_changes.h"

namespace zet::app {

analysis::PhaseElements PhaseCommands::Elements() const {
  return analysis::PhaseElementsOf(work_.Settings.LightElements);
}

view::StatusEphemeris PhaseCommands::StatusEphemeris() const {
  const analysis::PhaseElements elements = Elements();
  view::StatusEphemeris ephemeris;
  ephemeris.T0 = elements.T0;
  ephemeris.P = elements.P;
  ephemeris.Q = elements.Q;
  // The function keeps its own copy of the elements, so it stays valid after this method returns
  // and does not follow later changes of the settings.
  ephemeris.QuadraticCycle = [elements](base::Real e) {
    return analysis::QuadraticCycle(elements, e);
  };
  return ephemeris;
}

view::AllInOneInputs PhaseCommands::AllInOneInputs() const {
  const analysis::PhaseElements elements = Elements();
  view::AllInOneInputs inputs;
  inputs.Settings = work_.AllInOneLines;
  inputs.Colouring = work_.PhaseColours;
  inputs.T0 = elements.T0;
  inputs.P = elements.P;
  return inputs;
}

void PhaseCommands::PhaseCurve() {
  if (work_.View.PhaseCurveOn)
    Leave();
  else
    Enter(true);
}

void PhaseCommands::PhaseCurveKey() {
  if (work_.View.PhaseCurveOn) {
    Leave();
    return;
  }
  if (!analysis::HasPeriod(Elements())) return;
  Enter(false);
}

void PhaseCommands::Enter(bool withDialog) {
  if (const std::string refusal = session::FoldRefusal(work_); !refusal.empty()) {
    context_.Present(session::Outcome::Refuse(refusal));
    return;
  }
  session::PhaseCurveRequest request;
  request.Elements = Elements();
  request.TwoCycles = withDialog;
  if (withDialog) {
    const std::optional<analysis::PhaseElements> accepted =
        context_.Dialog().LightElements.Ask(request.Elements, work_.DecimalPoint);
    if (!accepted) return;
    request.Elements = *accepted;
    request.StoreElements = true;
  }
  // zet.ini's fit first, so the dialog shows the model the mode replaces.
  approximation_.TakeSessionSettings();
  const session::Outcome outcome = session::EnterPhaseCurve(work_, request);
  context_.Present(outcome);
}

void PhaseCommands::Leave() {
  const session::Outcome outcome = session::LeavePhaseCurve(work_);
  context_.Present(outcome);
}

void PhaseCommands::ShiftCycles(analysis::CycleShift shift) {
  context_.Present(session::ShiftCycles(work_, shift));
}

void PhaseCommands::ShiftPhases() {
  context_.Present(session::ShiftPhases(work_));
}

void PhaseCommands::AllInOne() {
  view::ToggleAllInOne(work_.View, work_.Table);
  context_.Present(Changes(session::View));
}

void PhaseCommands::AllInOneSettings() {
  const std::optional<view::AllInOneSettings> settings =
      context_.Dialog().AllInOneSettingsWindow.Ask(work_.AllInOneLines);
  if (!settings) return;
  work_.AllInOneLines = *settings;
  context_.Present(Changes(session::View));
}

void PhaseCommands::PhaseColourSettings() {
  const std::optional<view::PhaseColourSettings> settings =
      context_.Dialog().PhaseColours.Ask(work_.PhaseColours);
  if (!settings) return;
  work_.PhaseColours = *settings;
  context_.Present(Changes(session::View));
}

}  // namespace zet::app
