#pragma once
// The phase-curve mode ("Phase Curve     (F)" with its dialog, and the key F without it), the
// whole-cycle corrections of the submenu "Phase Correction" (keys Q, W, Z, X), and the switches
// and settings of the all-in-one and phase pictures.
#include "analysis/ephemeris.h"
#include "app/approximation_commands.h"
#include "app/command_context.h"
#include "view/all_in_one_renderer.h"
#include "view/status_texts.h"

namespace zet::app {

class PhaseCommands {
 public:
  PhaseCommands(CommandContext& context, ApproximationCommands& approximation)
      : context_(context), work_(context.Work()), approximation_(approximation) {}

  // The menu item: on, through "Light elements"; off, back to the times.
  void PhaseCurve();
  // Key F: the same toggle with the elements in force, only while they have a period.
  void PhaseCurveKey();
  void ShiftCycles(analysis::CycleShift shift);
  void ShiftPhases();  // "Shift phases |Delta|<0.5"

  void AllInOne();
  void AllInOneSettings();
  void PhaseColourSettings();

  // The elements in force, from the session settings.
  analysis::PhaseElements Elements() const;
  // What the status line and the all-in-one picture need of the elements and settings.
  view::StatusEphemeris StatusEphemeris() const;
  view::AllInOneInputs AllInOneInputs() const;

 private:
  void Enter(bool withDialog);
  void Leave();

  CommandContext& context_;
  Workspace& work_;
  ApproximationCommands& approximation_;
};

}  // namespace zet::app
