#pragma once
// "z(m)" and "ex1" of the Reduction menu (the air mass of every row as a new channel, the
// extinction fit), and "Compute ephemeris" (the prediction of extrema).
#include "app/approximation_commands.h"
#include "app/command_context.h"

namespace zet::app {

class AirMassCommands {
 public:
  AirMassCommands(CommandContext& context, ApproximationCommands& approximation)
      : context_(context), work_(context.Work()), approximation_(approximation) {}

  void AirMassOfRows();   // "z(m)"
  void Extinction();      // "ex1"
  void PredictExtrema();  // "Compute ephemeris"

 private:
  CommandContext& context_;
  Workspace& work_;
  ApproximationCommands& approximation_;
};

}  // namespace zet::app
