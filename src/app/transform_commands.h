#pragma once
// The commands that rewrite the table in place: the "Data Transform" submenu and "Zero is bad
// point" of the View menu, "NSVS t+50000.5" and "cleaning" of the Reduction menu,
// "Generate Random" of the File menu, the interpolations and colours of the Color menu.
#include <string>

#include "transforms/data_transforms.h"
#include "transforms/random_table.h"

namespace zet::app {

class MainWindow;
class RandomDialog;
class LinearTransformDialog;
class ThresholdDialog;

class TransformCommands {
 public:
  explicit TransformCommands(MainWindow& window) : window_(window) {}

  void LinearTransform();
  void SplitChannel();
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
  void GenerateRandom();
  void InterpolateTwoColours();
  void InterpolateAllChannels();
  void AddColours();
  void ReplaceWithColours();

  void CreateDialogs();

 private:
  // A time transform that reverses the window: the edges it returns, sorted table, a redraw.
  void ReversedWindow(const transforms::TimeWindow& window);
  // The window spans the whole table again.
  void WholeTableWindow();
  // Rescale, the fit switched off, the window located, the picture; then the message.
  void ValuesChanged(const transforms::TransformOutcome& outcome, bool locate);
  void Tell(const std::string& message);
  // After an interpolation: the channel selector, the whole table in the window, the picture.
  void Interpolated(const std::optional<std::string>& refusal);

  MainWindow& window_;
  RandomDialog* random_ = nullptr;
  LinearTransformDialog* linear_ = nullptr;
  ThresholdDialog* threshold_ = nullptr;
  // One generator for the run: every run of the program draws the same tables in turn.
  transforms::RandomGenerator generator_;
};

}  // namespace zet::app
