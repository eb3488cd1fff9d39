#pragma once
// The commands of the Period menu built so far: "periodogram" with its dialog, the scan of the
// document or of the nights of the list (session/periodogram), and "Open periodogram" of the File
// menu.
#include <optional>

#include "session/outcome.h"
#include "session/periodogram.h"

namespace zet::app {

class MainWindow;

class PeriodCommands {
 public:
  explicit PeriodCommands(MainWindow& window) : window_(window) {}

  // "periodogram": the dialog, then the scan through the window's long-task runner; nothing while
  // no document has been opened.
  void Periodogram();
  // "Open periodogram": the last written ".dat" periodogram becomes the document.
  void OpenPeriodogram();

 private:
  // Each scan: its outcome when it ran to its end, nullopt when it was cancelled.
  std::optional<session::Outcome> ScanDocument(const session::PeriodogramRequest& request);
  std::optional<session::Outcome> ScanNights(const session::NightsRequest& request);

  MainWindow& window_;
};

}  // namespace zet::app
