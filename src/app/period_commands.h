#pragma once
// The commands of the Period menu built so far: "periodogram" with its dialog, the scan of the
// document or of the nights of the list (session/periodogram), and "Open periodogram" of the File
// menu; both show the periodogram view, whose peaks set the period.
#include <optional>

#include "app/approximation_commands.h"
#include "app/command_context.h"
#include "base/real.h"
#include "session/outcome.h"
#include "session/frequencies.h"
#include "session/periodogram.h"

namespace zet::app {

class PhaseCommands;

class PeriodCommands {
 public:
  PeriodCommands(CommandContext& context, ApproximationCommands& approximation,
                 PhaseCommands& phase)
      : context_(context), work_(context.Work()), approximation_(approximation), phase_(phase) {}

  // "periodogram": the dialog, then the scan through the window's long-task runner; nothing while
  // no document has been opened.
  void Periodogram();
  // "Open periodogram": the last written ".dat" periodogram becomes the document, which is then
  // loaded as "reLoad" loads it, and the periodogram view shows it; false when there is none.
  bool OpenPeriodogram();
  // "frequencies (prewhitening)": the search's fields and the table's name asked, the search run
  // as a long task that can be cancelled; the table and its residuals written.
  void Frequencies();
  // A peak of the view chosen: its period for the light elements, the phase picture on request.
  void TakePeak(base::Real frequency, bool phasePicture);

 private:
  // Each scan: its outcome when it ran to its end, nullopt when it was cancelled.
  std::optional<session::Outcome> ScanDocument(const session::PeriodogramRequest& request);
  std::optional<session::Outcome> ScanNights(const session::NightsRequest& request);

  // Shows the last written periodogram in the view; nothing when it cannot be read.
  void ShowPeriodogram();

  CommandContext& context_;
  Workspace& work_;
  ApproximationCommands& approximation_;
  PhaseCommands& phase_;
};

}  // namespace zet::app
