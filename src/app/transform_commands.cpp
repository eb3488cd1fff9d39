#include "app/transform_commands.h"

#include "app/dialogs.h"
#include "app/dialogs/interval_dialog.h"
#include "app/dialogs/linear_transform_dialog.h"
#include "app/dialogs/random_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"

namespace zet::app {

namespace tf = transforms;
using base::Real;
using session::TransformKind;

void TransformCommands::Tell(const std::string& message) {
  if (!message.empty()) context_.Ask().Inform(QString(), QString::fromStdString(message));
}

void TransformCommands::Run(TransformKind kind) {
  session::TransformRequest request;
  request.Kind = kind;
  request.FirstChannel = request.LastChannel = work_.View.CursorChannel;
  Run(request);
}

void TransformCommands::Run(const session::TransformRequest& request) {
  context_.Present(session::Transform(work_, request));
}

void TransformCommands::RunOnAllChannels(TransformKind kind) {
  session::TransformRequest request;
  request.Kind = kind;
  request.FirstChannel = 1;
  request.LastChannel = work_.Table.ShownChannels;
  Run(request);
}

void TransformCommands::NegateTime() {
  Run(TransformKind::NegateTime);
}
void TransformCommands::Day2Cycle() {
  Run(TransformKind::ReciprocalTime);
}
void TransformCommands::LgTime() {
  Run(TransformKind::LgTime);
}
void TransformCommands::LgCurrentChannel() {
  Run(TransformKind::Lg);
}
void TransformCommands::LgAllChannels() {
  RunOnAllChannels(TransformKind::Lg);
}
void TransformCommands::TenPowerCurrent() {
  Run(TransformKind::Pow10);
}
void TransformCommands::TenPowerAll() {
  RunOnAllChannels(TransformKind::Pow10);
}
void TransformCommands::MagToIntensity() {
  Run(TransformKind::MagToIntensity);
}
void TransformCommands::IntensityToMag() {
  Run(TransformKind::IntensityToMag);
}
void TransformCommands::SwapXT() {
  Run(TransformKind::Swap);
}
void TransformCommands::TimeToFirstChannel() {
  Run(TransformKind::TimeToFirstChannel);
}
void TransformCommands::FirstChannelToTime() {
  Run(TransformKind::FirstChannelToTime);
}
void TransformCommands::ZeroIsBadPoint() {
  Run(TransformKind::ZeroIsBadPoint);
}
void TransformCommands::Nsvs() {
  Run(TransformKind::Nsvs);
}
void TransformCommands::Cleaning() {
  Run(TransformKind::Clean);
}
void TransformCommands::AddColours() {
  Run(TransformKind::AddColours);
}
void TransformCommands::ReplaceWithColours() {
  Run(TransformKind::ReplaceWithColours);
}

void TransformCommands::LinearTransform() {
  const std::optional<tf::LinearTransformSettings> settings =
      context_.Dialog().LinearTransform.Ask();
  if (!settings) return;
  session::TransformRequest request;
  request.Kind = TransformKind::Linear;
  request.FirstChannel = request.LastChannel = work_.View.CursorChannel;
  request.Linear = *settings;
  Run(request);
}

void TransformCommands::SplitChannel() {
  const std::optional<Real> threshold = context_.Dialog().Threshold.Ask();
  if (!threshold) return;
  session::TransformRequest request;
  request.Kind = TransformKind::Split;
  request.FirstChannel = request.LastChannel = work_.View.CursorChannel;
  request.Threshold = *threshold;
  Run(request);
}

void TransformCommands::GenerateRandom() {
  // The random table becomes the document.
  if (!file_.MayEnd("Generate Random")) return;
  tf::RandomRequest request;
  for (;;) {
    const RandomFields fields = context_.Dialog().RandomSettings.Ask();
    const std::optional<std::string> refusal =
        tf::RandomRefusal(fields.PointsText, fields.ChannelsText, request);
    request.Distribution = fields.Distribution;
    if (!refusal) break;
    Tell(*refusal);
  }
  const session::Outcome outcome = session::GenerateRandom(request, work_.Random, std::string());
  context_.Present(outcome);
  file_.OpenGeneratedFile(outcome.FilesWritten.front());
}

std::optional<Real> TransformCommands::ChosenInterval() const {
  const WindowSwitches& switches = work_.Switches;
  if (!switches.FixedIntervalOn) return std::nullopt;
  return switches.FixedInterval;
}

void TransformCommands::SetInterval() {
  WindowSwitches& switches = work_.Switches;
  if (switches.FixedIntervalOn) {
    switches.FixedIntervalOn = false;
    return;
  }
  const std::optional<Real> interval = context_.Dialog().IntervalSetting.Ask(work_.DecimalPoint);
  if (!interval) return;
  switches.FixedIntervalOn = true;
  switches.FixedInterval = *interval;
}

void TransformCommands::Interpolate(TransformKind kind) {
  session::TransformRequest request;
  request.Kind = kind;
  request.Interval = ChosenInterval();
  const session::Outcome outcome = session::Transform(work_, request);
  if (!outcome.Refused())
    context_.Dialog().IntervalSetting.Show(work_.InterpolationInterval, work_.DecimalPoint);
  context_.Present(outcome);
}

void TransformCommands::InterpolateTwoColours() {
  Interpolate(TransformKind::InterpolateTwoColours);
}

void TransformCommands::InterpolateAllChannels() {
  Interpolate(TransformKind::InterpolateAllChannels);
}

void TransformCommands::AddFittedColours() {
  session::TransformRequest request;
  request.Kind = TransformKind::AddFittedColours;
  request.Fit = work_.Fit;
  const session::Outcome outcome = session::Transform(work_, request);
  // The dialog's switch follows the fit the colours were formed from.
  if (!outcome.Refused()) work_.DialogSwitches.AllChannels = false;
  context_.Present(outcome);
}

}  // namespace zet::app
