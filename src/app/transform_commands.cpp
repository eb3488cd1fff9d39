#include "app/transform_commands.h"

#include "analysis/polynomial_fit.h"
#include "app/dialogs/interval_dialog.h"
#include "app/dialogs/linear_transform_dialog.h"
#include "app/dialogs/random_dialog.h"
#include "app/main_window.h"
#include "transforms/cleaning.h"
#include "transforms/colour_channels.h"
#include "view/scaling.h"

namespace zet::app {

namespace tf = transforms;
using base::Real;
using table::ObservationTable;

namespace {

// The captions and header words follow the columns the commands move, so each panel keeps its
// word and the title its file. Both lists hold entry c - 1 for channel c, when they hold one.
using Labels = std::vector<std::string>;

template <typename Change>
void ForEachLabels(ObservationTable& table, Change&& change) {
  change(table.ChannelCaption);
  change(table.HeaderWord);
}

std::string LabelOf(const Labels& labels, int channel) {
  return channel >= 1 && static_cast<std::size_t>(channel) <= labels.size() ? labels[channel - 1]
                                                                            : std::string();
}

void SetLabel(Labels& labels, int channel, std::string label) {
  if (labels.size() < static_cast<std::size_t>(channel)) labels.resize(channel);
  labels[channel - 1] = std::move(label);
}

// The labels of channels from..to move one place up as their columns did; channel `from` gets
// `fresh`.
void MoveLabelsUp(Labels& labels, int from, int to, const std::string& fresh) {
  if (labels.empty()) return;
  for (int c = to; c >= from; --c) SetLabel(labels, c + 1, LabelOf(labels, c));
  SetLabel(labels, from, fresh);
}

// A colour (a - b): the file of a, and the words joined as the differences panel joins them.
void ColourLabels(ObservationTable& table, int target, int a, int b) {
  if (table.ChannelCaption.empty() && table.HeaderWord.empty()) return;
  const std::string wordA = table.Word(a), wordB = table.Word(b);
  SetLabel(table.ChannelCaption, target, table.Caption(a));
  SetLabel(table.HeaderWord, target,
           wordA.empty() || wordB.empty() ? std::string() : wordA + "-" + wordB);
}

}  // namespace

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
  ReversedWindow(tf::NegateTimes(work.Table, work.View.FirstRow, work.View.LastRow,
                                 work.View.CursorRow, work.Threads));
}

void TransformCommands::Day2Cycle() {
  Workspace& work = window_.Work();
  ReversedWindow(tf::ReciprocalTimes(work.Table, work.View.FirstRow, work.View.LastRow,
                                     work.View.CursorRow, work.Threads));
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
  ValuesChanged(tf::LgChannels(work.Table, c, c, work.Threads), true);
}

void TransformCommands::LgAllChannels() {
  Workspace& work = window_.Work();
  ValuesChanged(tf::LgChannels(work.Table, 1, work.Table.ShownChannels, work.Threads), true);
}

void TransformCommands::TenPowerCurrent() {
  Workspace& work = window_.Work();
  const int c = work.View.CursorChannel;
  ValuesChanged(tf::Pow10Channels(work.Table, c, c, work.Threads), true);
}

void TransformCommands::TenPowerAll() {
  Workspace& work = window_.Work();
  ValuesChanged(tf::Pow10Channels(work.Table, 1, work.Table.ShownChannels, work.Threads), true);
}

void TransformCommands::MagToIntensity() {
  Workspace& work = window_.Work();
  ValuesChanged(tf::MagToIntensity(work.Table, work.View.CursorChannel, work.Threads), false);
}

void TransformCommands::IntensityToMag() {
  Workspace& work = window_.Work();
  ValuesChanged(tf::IntensityToMag(work.Table, work.View.CursorChannel, work.Threads), false);
}

void TransformCommands::SwapXT() {
  Workspace& work = window_.Work();
  tf::SwapTimeAndFirstChannel(work.Table, work.View.CursorRow, work.Threads);
  window_.Rescale();
  WholeTableWindow();
  window_.Redraw();
}

void TransformCommands::TimeToFirstChannel() {
  Workspace& work = window_.Work();
  const int channels = work.Table.ChannelCount;
  const tf::TransformOutcome outcome = tf::TimeToFirstChannel(work.Table);
  if (outcome.Refusal) {
    Tell(*outcome.Refusal);
    return;
  }
  // The times came with the first file; the reader keeps no word of the time column.
  const std::string caption = work.Table.Caption(1);
  MoveLabelsUp(work.Table.ChannelCaption, 1, channels, caption);
  MoveLabelsUp(work.Table.HeaderWord, 1, channels, std::string());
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
  ForEachLabels(work.Table, [](Labels& labels) {
    if (!labels.empty()) labels.erase(labels.begin());
  });
  work.View.ShownChannelLimit = work.Table.ChannelCount;
  work.View.CursorChannel = std::min(work.View.CursorChannel, work.Table.ShownChannels);
  WholeTableWindow();
  work.View.ScaleToWindow = false;
  window_.Rescale();
  window_.SyncChannelSpinner();
  window_.Redraw();
}

void TransformCommands::ZeroIsBadPoint() {
  tf::ZeroIsBadPoint(window_.Work().Table, window_.Work().Threads);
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
  interval_ = new IntervalDialog(&window_);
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
  const int c = work.View.CursorChannel;
  const int shown = work.Table.ShownChannels;
  const tf::TransformOutcome outcome = tf::SplitChannel(work.Table, c, *threshold);
  if (outcome.Refusal) {
    Tell(*outcome.Refusal);
    return;
  }
  // The values above the threshold come from the same file as those that stay.
  ForEachLabels(work.Table,
                [&](Labels& labels) { MoveLabelsUp(labels, c + 1, shown, LabelOf(labels, c)); });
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

std::optional<Real> TransformCommands::ChosenInterval() const {
  if (!window_.Checked(ActionId::SetInterpolationInterval)) return std::nullopt;
  return fixedInterval_;
}

void TransformCommands::SetInterval() {
  const bool on = !window_.Checked(ActionId::SetInterpolationInterval);
  window_.SetChecked(ActionId::SetInterpolationInterval, on);
  if (!on) return;
  const std::optional<Real> interval = interval_->Ask(window_.Work().DecimalPoint);
  if (interval) {
    fixedInterval_ = *interval;
  } else {
    window_.SetChecked(ActionId::SetInterpolationInterval, false);
  }
}

void TransformCommands::Interpolated(const tf::InterpolationOutcome& outcome) {
  if (outcome.Refusal) {
    Tell(*outcome.Refusal);
    return;
  }
  Workspace& work = window_.Work();
  interval_->Show(outcome.Interval, work.DecimalPoint);
  work.View.ShownChannelLimit = work.Table.ChannelCount;
  work.View.CursorChannel = std::min(work.View.CursorChannel, work.Table.ShownChannels);
  WholeTableWindow();
  window_.Rescale();
  window_.SyncChannelSpinner();
  window_.Redraw();
}

void TransformCommands::InterpolateTwoColours() {
  ObservationTable& table = window_.Work().Table;
  const tf::InterpolationOutcome outcome = tf::InterpolateTwoColours(table, ChosenInterval());
  if (!outcome.Refusal) {
    // Channels 3 and 4 are the two colours filled in, 5 their difference.
    ForEachLabels(table, [](Labels& labels) {
      if (labels.empty()) return;
      for (int c = 1; c <= 2; ++c) SetLabel(labels, c + 2, LabelOf(labels, c));
      labels.resize(5);
    });
    ColourLabels(table, 5, 3, 4);
  }
  Interpolated(outcome);
}

void TransformCommands::InterpolateAllChannels() {
  Interpolated(tf::InterpolateAllChannels(window_.Work().Table, ChosenInterval()));
}

void TransformCommands::ColoursAdded(const tf::TransformOutcome& outcome, int n) {
  if (outcome.Refusal) {
    Tell(*outcome.Refusal);
    return;
  }
  Workspace& work = window_.Work();
  for (int j = 2; j <= n; ++j) ColourLabels(work.Table, n + j - 1, j - 1, j);
  work.View.ShownChannelLimit = work.Table.ShownChannels;
  window_.Rescale();
  window_.SyncChannelSpinner();
  window_.Redraw();
}

void TransformCommands::AddColours() {
  ObservationTable& table = window_.Work().Table;
  const int n = table.ShownChannels;
  ColoursAdded(tf::AddColours(table), n);
}

void TransformCommands::AddFittedColours() {
  Workspace& work = window_.Work();
  // The fit of every shown channel, kept only when the colours are formed from it.
  const int n = work.Table.ShownChannels;
  analysis::FitSettings fit = work.Fit;
  fit.AllChannels = true;
  // Into a system of its own: a refusal leaves the shown fit's coefficients as they were.
  analysis::NormalSystem fitted;
  analysis::RunFit(work.Table,
                   analysis::FitRows(work.Table, fit, work.View.FirstRow, work.View.LastRow), n,
                   fit, fitted);
  const tf::TransformOutcome outcome = tf::AddFittedColours(work.Table, fit, fitted, work.Threads);
  if (!outcome.Refusal) {
    // Channels past n keep the coefficients their status in the settings refers to.
    for (int c = n + 1; c <= base::MaxChannels; ++c)
      fitted.Channels[c] = std::move(work.Normal.Channels[c]);
    work.Normal = std::move(fitted);
    work.Fit = fit;
    work.Fit.AllChannels = false;
    work.DialogSwitches.AllChannels = false;
    work.FitShown.On = false;
  }
  ColoursAdded(outcome, n);
}

void TransformCommands::ReplaceWithColours() {
  ObservationTable& table = window_.Work().Table;
  for (int k = table.ShownChannels; k >= 2; --k) ColourLabels(table, k, k - 1, k);
  tf::ReplaceWithColours(table);
  window_.Rescale();
  window_.Redraw();
}

void TransformCommands::Cleaning() {
  tf::Clean(window_.Work().Table);
  window_.Redraw();
}

}  // namespace zet::app
