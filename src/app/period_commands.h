#pragma once
// The commands of the Period menu built so far: "periodogram" with its dialog, the scan of the
// document or of the nights of the list, and "Open periodogram" of the File menu.
#include <QString>
#include <string>
#include <vector>

#include "analysis/method_scan.h"
#include "analysis/periodogram_settings.h"

namespace zet::app {

class MainWindow;

inline constexpr const char* NightListFile = "table.obs";
inline constexpr const char* BatchSummaryFile = "period.dat";

class PeriodCommands {
 public:
  explicit PeriodCommands(MainWindow& window) : window_(window) {}

  // "periodogram": the dialog, then the scan through the window's long-task runner; nothing while
  // no document has been opened.
  void Periodogram();
  // "Open periodogram": the last written ".dat" periodogram becomes the document.
  void OpenPeriodogram();

 private:
  // Each scan: true when it ran to its end, then `finishedMessage_` holds its time.
  bool ScanDocument();
  bool ScanNights(const std::vector<std::string>& nights);
  bool ScanMethod(const analysis::MethodSettings& method);

  MainWindow& window_;
  QString finishedMessage_;
};

}  // namespace zet::app
