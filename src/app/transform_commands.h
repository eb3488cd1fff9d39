#pragma once
// The commands that rewrite the table in place: the "Data Transform" submenu and "Zero is bad
// point" of the View menu, "NSVS t+50000.5" and "cleaning" of the Reduction menu,
// "Generate Random" of the File menu, the interpolations and colours of the Color menu.
#include <string>

#include "app/command_context.h"
#include "app/file_commands.h"
#include "session/transforms.h"
#include "transforms/random_table.h"

namespace zet::app {

class TransformCommands {
 public:
  TransformCommands(CommandContext& context, FileCommands& file)
      : context_(context), work_(context.Work()), file_(file) {}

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
  // "Set interval for interpolations": the check mark, and the dialog when it is set.
  void SetInterval();
  void AddColours();
  void AddFittedColours();
  void ReplaceWithColours();

 private:
  // A transform of the cursor channel (or of none), of every shown channel, of a request.
  void Run(session::TransformKind kind);
  void RunOnAllChannels(session::TransformKind kind);
  void Run(const session::TransformRequest& request);
  // An interpolation with the chosen interval; the interval it used goes into the "Set interval"
  // box.
  void Interpolate(session::TransformKind kind);
  void Tell(const std::string& message);
  // The interval of "Set interval" while its item is checked; else the data decide.
  std::optional<base::Real> ChosenInterval() const;

  CommandContext& context_;
  Workspace& work_;
  FileCommands& file_;
};

}  // namespace zet::app
