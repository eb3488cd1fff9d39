#pragma once
// The commands of the Period menu built so far: "periodogram" with its dialog, the scan of the
// document or of the nights of the list, and "Open periodogram" of the File menu.
#include <QProgressDialog>
#include <functional>
#include <string>
#include <vector>

#include "analysis/periodogram_settings.h"

namespace zet::app {

class MainWindow;

inline constexpr const char* NightListFile = "table.obs";
inline constexpr const char* BatchSummaryFile = "period.dat";

class PeriodCommands {
 public:
  explicit PeriodCommands(MainWindow& window) : window_(window) {}

  // "periodogram": the dialog, then the scan with a progress dialog; nothing while no document
  // has been opened.
  void Periodogram();
  // "Open periodogram": the last written ".dat" periodogram becomes the document.
  void OpenPeriodogram();

  // Called with the progress dialog once it is shown, before the scan starts (tests cancel it).
  void SetProgressShown(std::function<void(QProgressDialog&)> shown) {
    progressShown_ = std::move(shown);
  }

 private:
  analysis::PeriodogramCheck Check(bool showMessages);
  // Runs `scan` on a worker thread while the progress dialog shows how far it is. `scan` gets
  // the callback the computation asks whether to go on; it says no once "Cancel" was pressed.
  void RunWithProgress(const QString& label,
                       const std::function<void(const std::function<bool(int, int)>&)>& scan);
  // Each scan: true when it ran to its end, then `finishedMessage_` holds its time.
  bool ScanDocument();
  bool ScanNights(const std::vector<std::string>& nights);

  MainWindow& window_;
  std::function<void(QProgressDialog&)> progressShown_;
  QString finishedMessage_;
};

}  // namespace zet::app
