#include "app/transform_commands.h"

#include "app/dialogs/linear_transform_dialog.h"
#include "app/dialogs/random_dialog.h"
#include "app/main_window.h"
#include "transforms/cleaning.h"
#include "transforms/colour_channels.h"
#include "view/scaling.h"

namespace zet::app {

namespace tf = transforms;
using base::Real;

void TransformCommands::Tell(const std::string& message) {
  if (!message.empty()) window_.Ask().Inform(QString(), QString::fromStdString(message));
}

void TransformCommands::ReversedWindow(const tf::TimeWindow& window) {
  view::ViewState& view = window_.Work().View;
  view.TimeStart = window.Start;
  view.TimeEnd = window.End;
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  window_.Redraw();
}

void TransformCommands::WholeTableWindow() {
  Workspace& work = window_.Work();
  const tf::TimeWindow whole = tf::WholeTable(work.Table);
  work.View.TimeStart = whole.Start;
  work.View.TimeEnd = whole.End;
  work.View.TimeWidth = whole.End - whole.Start;
}

void TransformCommands::ValuesChanged(const tf::TransformOutcome& outcome, bool locate) {
  Workspace& work = window_.Work();
  if (outcome.Refusal) {
    Tell(*outcome.Refusal);
    return;
  }
  window_.Rescale();
  work.FitShown.On = false;
  if (locate) view::LocateWindow(work.View, work.Table);
  window_.Redraw();
  Tell(outcome.Message);
}

void TransformCommands::NegateTime() {
  Workspace& work = window_.Work();
  ReversedWindow(
      tf::NegateTimes(work.Table, work.View.FirstRow, work.View.LastRow, work.View.CursorRow));
}

void TransformCommands::Day2Cycle() {
  Workspace& work = window_.Work();
  ReversedWindow(
      tf::ReciprocalTimes(work.Table, work.View.FirstRow, work.View.LastRow, work.View.CursorRow));
}

void TransformCommands::LgTime() {
  Workspace& work = window_.Work();
  const tf::TransformOutcome outcome = tf::LgTimes(work.Table);
  window_.Rescale();
  work.FitShown.On = false;
  WholeTableWindow();
  view::LocateWindow(work.View, work.Table);
  window_.Redraw();
  Tell(outcome.Message);
}

void TransformCommands::LgCurrentChannel() {
  Workspace& work = window_.Work();
  const int c = work.View.CursorChannel;
  ValuesChanged(tf::LgChannels(work.Table, c, c), true);
}

void TransformCommands::LgAllChannels() {
  Workspace& work = window_.Work();
  ValuesChanged(tf::LgChannels(work.Table, 1, work.Table.ShownChannels), true);
}

void TransformCommands::TenPowerCurrent() {
  Workspace& work = window_.Work();
  const int c = work.View.CursorChannel;
  ValuesChanged(tf::Pow10Channels(work.Table, c, c), true);
}

void TransformCommands::TenPowerAll() {
  Workspace& work = window_.Work();
  ValuesChanged(tf::Pow10Channels(work.Table, 1, work.Table.ShownChannels), true);
}

void TransformCommands::MagToIntensity() {
  Workspace& work = window_.Work();
  ValuesChanged(tf::MagToIntensity(work.Table, work.View.CursorChannel), false);
}

void TransformCommands::IntensityToMag() {
  Workspace& work = window_.Work();
  ValuesChanged(tf::IntensityToMag(work.Table, work.View.CursorChannel), false);
}

void TransformCommands::SwapXT() {
  Workspace& work = window_.Work();
  tf::SwapTimeAndFirstChannel(work.Table, work.View.CursorRow);
  window_.Rescale();
  WholeTableWindow();
  window_.Redraw();
}

void TransformCommands::TimeToFirstChannel() {
  Workspace& work = window_.Work();
  const tf::TransformOutcome outcome = tf::TimeToFirstChannel(work.Table);
  if (outcome.Refusal) {
    Tell(*outcome.Refusal);
    return;
  }
  work.View.ShownChannelLimit = work.Table.ChannelCount;
  WholeTableWindow();
  work.View.ScaleToWindow = false;
  window_.Rescale();
  window_.SyncChannelSpinner();
  window_.Redraw();
}

void TransformCommands::FirstChannelToTime() {
  Workspace& work = window_.Work();
  if (!tf::FirstChannelToTime(work.Table)) return;
  work.View.ShownChannelLimit = work.Table.ChannelCount;
  work.View.CursorChannel = std::min(work.View.CursorChannel, work.Table.ShownChannels);
  WholeTableWindow();
  work.View.ScaleToWindow = false;
  window_.Rescale();
  window_.SyncChannelSpinner();
  window_.Redraw();
}

void TransformCommands::ZeroIsBadPoint() {
  tf::ZeroIsBadPoint(window_.Work().Table);
  window_.Rescale();
  window_.Redraw();
}

void TransformCommands::Nsvs() {
  tf::AddNsvsOffset(window_.Work().Table);
}

void TransformCommands::CreateDialogs() {
  random_ = new RandomDialog(&window_);
  linear_ = new LinearTransformDialog(&window_);
  threshold_ = new ThresholdDialog(&window_);
}

void TransformCommands::LinearTransform() {
  const std::optional<tf::LinearTransformSettings> settings = linear_->Ask();
  if (!settings) return;
  Workspace& work = window_.Work();
  tf::LinearTransform(work.Table, *settings, work.View.CursorRow, work.View.CursorChannel);
  window_.Rescale();
  window_.Redraw();
}

void TransformCommands::SplitChannel() {
  const std::optional<Real> threshold = threshold_->Ask();
  if (!threshold) return;
  Workspace& work = window_.Work();
  const tf::TransformOutcome outcome =
      tf::SplitChannel(work.Table, work.View.CursorChannel, *threshold);
  if (outcome.Refusal) {
    Tell(*outcome.Refusal);
    return;
  }
  work.View.ShownChannelLimit = std::max(work.View.ShownChannelLimit, work.Table.ShownChannels);
  window_.Rescale();
  view::LocateWindow(work.View, work.Table);
  window_.SyncChannelSpinner();
  window_.Redraw();
}

void TransformCommands::GenerateRandom() {
  tf::RandomRequest request;
  for (;;) {
    const RandomFields fields = random_->Ask();
    const std::optional<std::string> refusal =
        tf::RandomRefusal(fields.PointsText, fields.ChannelsText, request);
    request.Distribution = fields.Distribution;
    if (!refusal) break;
    Tell(*refusal);
  }
  const std::string name = tf::RandomFileName(request.Distribution);
  tf::WriteRandomTable(name, request, generator_);
  Tell(tf::RandomMessage(request));
  window_.File().OpenGeneratedFile(name);
}

void TransformCommands::Interpolated(const std::optional<std::string>& refusal) {
  if (refusal) {
    Tell(*refusal);
    return;
  }
  Workspace& work = window_.Work();
  work.View.ShownChannelLimit = work.Table.ChannelCount;
  work.View.CursorChannel = std::min(work.View.CursorChannel, work.Table.ShownChannels);
  WholeTableWindow();
  window_.Rescale();
  window_.SyncChannelSpinner();
  window_.Redraw();
}

void TransformCommands::InterpolateTwoColours() {
  Interpolated(tf::InterpolateTwoColours(window_.Work().Table, std::nullopt).Refusal);
}

void TransformCommands::InterpolateAllChannels() {
  Interpolated(tf::InterpolateAllChannels(window_.Work().Table, std::nullopt).Refusal);
}

void TransformCommands::AddColours() {
  Workspace& work = window_.Work();
  const tf::TransformOutcome outcome = tf::AddColours(work.Table);
  if (outcome.Refusal) {
    Tell(*outcome.Refusal);
    return;
  }
  work.View.ShownChannelLimit = work.Table.ShownChannels;
  window_.Rescale();
  window_.SyncChannelSpinner();
  window_.Redraw();
}

void TransformCommands::ReplaceWithColours() {
  tf::ReplaceWithColours(window_.Work().Table);
  window_.Rescale();
  window_.Redraw();
}

void TransformCommands::Cleaning() {
  tf::Clean(window_.Work().Table);
  window_.Redraw();
}

}  // namespace zet::app
