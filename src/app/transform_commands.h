#pragma once
// The commands that rewrite the table in place: the "Data Transform" submenu and "Zero is bad
// point" of the View menu, "NSVS t+50000.5" and "cleaning" of the Reduction menu.
#include <string>

#include "transforms/data_transforms.h"

namespace zet::app {

class MainWindow;

class TransformCommands {
 public:
  explicit TransformCommands(MainWindow& window) : window_(window) {}

  void NegateTime();
  void Day2Cycle();
  void LgTime();
  void LgCurrentChannel();
  void LgAllChannels();
  void TenPowerCurrent();
  void TenPowerAll();
  void MagToIntensity();
  void IntensityToMag();
  void SwapXT();
  void TimeToFirstChannel();
  void FirstChannelToTime();
  void ZeroIsBadPoint();
  void Nsvs();
  void Cleaning();

 private:
  // A time transform that reverses the window: the edges it returns, sorted table, a redraw.
  void ReversedWindow(const transforms::TimeWindow& window);
  // The window spans the whole table again.
  void WholeTableWindow();
  // Rescale, the fit switched off, the window located, the picture; then the message.
  void ValuesChanged(const transforms::TransformOutcome& outcome, bool locate);
  void Tell(const std::string& message);

  MainWindow& window_;
};

}  // namespace zet::app
