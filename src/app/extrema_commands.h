#pragma once
// The commands that refine periods and time extrema: "period correction" of the Period menu and
// "search extremum" of the View menu.
namespace zet::app {

class MainWindow;

class ExtremaCommands {
 public:
  explicit ExtremaCommands(MainWindow& window) : window_(window) {}

  // "period correction": the dialog, then period 1 refined on channel 1 and the result shown.
  void PeriodCorrection();
  // "search extremum": the automatic search through the long-task runner; its four files in the
  // working directory.
  void SearchExtremum();

 private:
  MainWindow& window_;
};

}  // namespace zet::app
