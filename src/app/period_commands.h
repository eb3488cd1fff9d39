#pragma once
// The commands of the Period menu built so far: "periodogram" with its dialog, the scan of the
// document or of the nights of the list (session/periodogram), and "Open periodogram" of the File
// menu.
#include <optional>

#include "app/approximation_commands.h"
#include "app/command_context.h"
#include "session/outcome.h"
#include "session/periodogram.h"

namespace zet::app {

class PeriodCommands {
 public:
  PeriodCommands(CommandContext& context, ApproximationCommands& approximation)
      : context_(context), work_(context.Work()), approximation_(approximation) {}

  // "periodogram": the dialog, then the scan through the window's long-task runner; nothing while
  // no document has been opened.
  void Periodogram();
  // "Open periodogram": the last written ".dat" periodogram becomes the document, which is
  // then loaded as "reLoad" loads it; false when there is none.
  bool OpenPeriodogram();

 private:
  // Each scan: its outcome when it ran to its end, nullopt when it was cancelled.
  std::optional<session::Outcome> ScanDocument(const session::PeriodogramRequest& request);
  std::optional<session::Outcome> ScanNights(const session::NightsRequest& request);

  CommandContext& context_;
  Workspace& work_;
  ApproximationCommands& approximation_;
};

}  // namespace zet::app
