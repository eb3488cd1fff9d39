#pragma once
// The commands of the Period menu built so far: "periodogram" with its dialog, the scan of the
// document or of the nights of the list (session/periodogram), and "Open periodogram" of the File
// menu; both show the periodogram view, whose peaks set the period.
#include <optional>

#include "session/outcome.h"
#include "session/periodogram.h"

namespace zet::app {

class MainWindow;
class PeriodogramWindow;

class PeriodCommands {
 public:
  explicit PeriodCommands(MainWindow& window) : window_(window) {}

  // "periodogram": the dialog, then the scan through the window's long-task runner; nothing while
  // no document has been opened.
  void Periodogram();
  // "Open periodogram": the last written ".dat" periodogram becomes the document, and the
  // periodogram view shows it.
  void OpenPeriodogram();
  // The view of the last written periodogram, made on first use; null until then.
  PeriodogramWindow* PeriodogramView() const { return view_; }

 private:
  // Each scan: its outcome when it ran to its end, nullopt when it was cancelled.
  std::optional<session::Outcome> ScanDocument(const session::PeriodogramRequest& request);
  std::optional<session::Outcome> ScanNights(const session::NightsRequest& request);

  // Shows the last written periodogram in the view; nothing when it cannot be read.
  void ShowPeriodogram();
  // A peak of the view chosen: its period for the light elements, the phase picture on request.
  void TakePeak(base::Real frequency, bool phasePicture);

  MainWindow& window_;
  PeriodogramWindow* view_ = nullptr;  // owned by the window as its child
};

}  // namespace zet::app
