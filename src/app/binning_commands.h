#pragma once
// The commands of running means and means over intervals: "Mean(histogram)", "save histogram",
// "line interval" and "save line" (View, SubIntervals) with the keys G and L, "&Nightly mean",
// "Channel Mean" and "jd=trunc(T0-0.5)" (Approximation), and "geometric mean" (Period).
#include "app/command_context.h"
#include "view/channel_renderer.h"

namespace zet::app {

class BinningCommands {
 public:
  explicit BinningCommands(CommandContext& context) : context_(context), work_(context.Work()) {}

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

  CommandContext& context_;
  Workspace& work_;
};

}  // namespace zet::app
