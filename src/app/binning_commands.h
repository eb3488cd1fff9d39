#pragma once
// The commands of running means and means over intervals: "Mean(histogram)", "save histogram",
// "line interval" and "save line" (View, SubIntervals) with the keys G and L, "&Nightly mean",
// "Channel Mean" and "jd=trunc(T0-0.5)" (Approximation), and "geometric mean" (Period).
#include "view/channel_renderer.h"

namespace zet::app {

class MainWindow;
class LineIntervalDialog;
class RunningMeanDialog;

class BinningCommands {
 public:
  explicit BinningCommands(MainWindow& window) : window_(window) {}

  // The two dialogs, created hidden with the window's others; they live until exit.
  void CreateDialogs();
  RunningMeanDialog& RunningMeanSettings() const { return *runningMean_; }
  LineIntervalDialog& LineIntervalSettings() const { return *lineInterval_; }

  // Hides the running means, else asks for their numbers; writes zet.ini after the dialog.
  void MeanHistogram();
  void SaveHistogram();
  // Hides the line fits, else asks for the number of intervals; writes zet.ini after the dialog.
  void LineInterval();
  void SaveLine();
  // Keys G and L: the overlay shown or hidden with the numbers in force, no dialog.
  void ToggleRunningMeans();
  void ToggleLineIntervals();

  // The cursor channel split into nights, after the filter is asked for.
  void NightlyMean();
  void ChannelMean();
  void JdTrunc();
  void GeometricMean();

  // The overlays of the stacked and the all-in-one picture that are switched on.
  void AddOverlays(view::ChannelOverlays& overlays) const;

 private:
  void SaveSessionSettings();
  // A file name from the save dialog; empty when cancelled.
  std::string ChooseFile(const char* title);

  MainWindow& window_;
  RunningMeanDialog* runningMean_ = nullptr;
  LineIntervalDialog* lineInterval_ = nullptr;
};

}  // namespace zet::app
