#include "session/transforms.h"

#include <algorithm>

#include "analysis/polynomial_fit.h"
#include "transforms/cleaning.h"
#include "transforms/colour_channels.h"
#include "transforms/data_transforms.h"
#include "view/scaling.h"

namespace zet::session {

namespace tf = transforms;
using table::ObservationTable;

namespace {

// The captions and header words follow the columns the transforms move, so each panel keeps its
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

void WholeTableWindow(view::ViewState& view, const ObservationTable& table) {
  const tf::TimeWindow whole = tf::WholeTable(table);
  view.TimeStart = whole.Start;
  view.TimeEnd = whole.End;
  view.TimeWidth = whole.End - whole.Start;
}

// The fits of every shown channel over the window's rows, then their colours. The fit is kept
// only when the colours are formed from it.
tf::TransformOutcome FittedColours(Workspace& work, const analysis::FitSettings& model) {
  ObservationTable& table = work.Table;
  const int n = table.ShownChannels;
  analysis::FitSettings fit = model;
  fit.AllChannels = true;
  // Into a system of its own: a refusal leaves the shown fit's coefficients as they were.
  analysis::NormalSystem fitted;
  analysis::RunFit(table, analysis::FitRows(table, fit, work.View.FirstRow, work.View.LastRow), n,
                   fit, fitted);
  tf::TransformOutcome outcome = tf::AddFittedColours(table, fit, fitted, work.Threads);
  if (outcome.Refusal) return outcome;
  // Channels past n keep the coefficients their status in the settings refers to.
  for (int c = n + 1; c <= base::MaxChannels; ++c)
    fitted.Channels[c] = std::move(work.Normal.Channels[c]);
  work.Normal = std::move(fitted);
  work.Fit = fit;
  work.Fit.AllChannels = false;
  return outcome;
}

// The transform on the table with its captions; the view is left to the caller.
tf::TransformOutcome Run(Workspace& work, const TransformRequest& request) {
  ObservationTable& table = work.Table;
  view::ViewState& view = work.View;
  const base::Parallelism threads = work.Threads;
  const int first = request.FirstChannel, last = request.LastChannel;
  const int shown = table.ShownChannels, channels = table.ChannelCount;
  tf::TransformOutcome outcome;
  switch (request.Kind) {
    case TransformKind::Linear:
      return tf::LinearTransform(table, request.Linear, view.CursorRow, first);
    case TransformKind::NegateTime:
      return tf::NegateTimes(table, view.FirstRow, view.LastRow, view.CursorRow, threads);
    case TransformKind::ReciprocalTime:
      return tf::ReciprocalTimes(table, view.FirstRow, view.LastRow, view.CursorRow, threads);
    case TransformKind::LgTime:
      return tf::LgTimes(table);
    case TransformKind::Lg:
      return tf::LgChannels(table, first, last, threads);
    case TransformKind::Pow10:
      return tf::Pow10Channels(table, first, last, threads);
    case TransformKind::MagToIntensity:
      return tf::MagToIntensity(table, first, threads);
    case TransformKind::IntensityToMag:
      return tf::IntensityToMag(table, first, threads);
    case TransformKind::Swap:
      return tf::SwapTimeAndFirstChannel(table, view.CursorRow, threads);
    case TransformKind::Split:
      outcome = tf::SplitChannel(table, first, request.Threshold);
      // The values above the threshold come from the same file as those that stay.
      if (!outcome.Refusal)
        ForEachLabels(table, [&](Labels& labels) {
          MoveLabelsUp(labels, first + 1, shown, LabelOf(labels, first));
        });
      return outcome;
    case TransformKind::TimeToFirstChannel: {
      // The times came with the first file; the reader keeps no word of the time column.
      const std::string caption = table.Caption(1);
      outcome = tf::TimeToFirstChannel(table);
      if (outcome.Refusal) return outcome;
      MoveLabelsUp(table.ChannelCaption, 1, channels, caption);
      MoveLabelsUp(table.HeaderWord, 1, channels, std::string());
      return outcome;
    }
    case TransformKind::FirstChannelToTime:
      outcome = tf::FirstChannelToTime(table);
      if (outcome.ChannelsAdded < 0)
        ForEachLabels(table, [](Labels& labels) {
          if (!labels.empty()) labels.erase(labels.begin());
        });
      return outcome;
    case TransformKind::ZeroIsBadPoint:
      return tf::ZeroIsBadPoint(table, threads);
    case TransformKind::Nsvs:
      tf::AddNsvsOffset(table);
      return outcome;
    case TransformKind::Clean:
      tf::Clean(table);
      return outcome;
    case TransformKind::InterpolateTwoColours:
      outcome = tf::InterpolateTwoColours(table, request.Interval);
      if (outcome.Refusal) return outcome;
      // Channels 3 and 4 are the two colours filled in, 5 their difference.
      ForEachLabels(table, [](Labels& labels) {
        if (labels.empty()) return;
        for (int c = 1; c <= 2; ++c) SetLabel(labels, c + 2, LabelOf(labels, c));
        labels.resize(5);
      });
      ColourLabels(table, 5, 3, 4);
      return outcome;
    case TransformKind::InterpolateAllChannels:
      return tf::InterpolateAllChannels(table, request.Interval);
    case TransformKind::AddColours:
    case TransformKind::AddFittedColours:
      outcome = request.Kind == TransformKind::AddColours ? tf::AddColours(table)
                                                          : FittedColours(work, request.Fit);
      if (outcome.Refusal) return outcome;
      for (int j = 2; j <= outcome.ChannelsAdded + 1; ++j)
        ColourLabels(table, shown + j - 1, j - 1, j);
      return outcome;
    case TransformKind::ReplaceWithColours:
      for (int k = shown; k >= 2; --k) ColourLabels(table, k, k - 1, k);
      return tf::ReplaceWithColours(table);
  }
  return outcome;
}

// The view after a transform, as the window shows the table it left.
void FollowTable(Workspace& work, TransformKind kind, const tf::TransformOutcome& outcome) {
  ObservationTable& table = work.Table;
  view::ViewState& view = work.View;
  switch (kind) {
    case TransformKind::NegateTime:
    case TransformKind::ReciprocalTime:
      view.TimeStart = outcome.Window->Start;
      view.TimeEnd = outcome.Window->End;
      view.TimeWidth = view.TimeEnd - view.TimeStart;
      break;
    case TransformKind::LgTime:
      work.FitShown.On = false;
      WholeTableWindow(view, table);
      view::LocateWindow(view, table);
      break;
    case TransformKind::Lg:
    case TransformKind::Pow10:
      work.FitShown.On = false;
      view::LocateWindow(view, table);
      break;
    case TransformKind::MagToIntensity:
    case TransformKind::IntensityToMag:
      work.FitShown.On = false;
      break;
    case TransformKind::Swap:
      WholeTableWindow(view, table);
      break;
    case TransformKind::Split:
      view.ShownChannelLimit = std::max(view.ShownChannelLimit, table.ShownChannels);
      view::LocateWindow(view, table);
      break;
    case TransformKind::TimeToFirstChannel:
    case TransformKind::FirstChannelToTime:
      if (outcome.ChannelsAdded == 0) break;
      view.ShownChannelLimit = table.ChannelCount;
      view.CursorChannel = std::min(view.CursorChannel, table.ShownChannels);
      WholeTableWindow(view, table);
      view.ScaleToWindow = false;
      break;
    case TransformKind::InterpolateTwoColours:
    case TransformKind::InterpolateAllChannels:
      work.InterpolationInterval = *outcome.Interval;
      view.ShownChannelLimit = table.ChannelCount;
      view.CursorChannel = std::min(view.CursorChannel, table.ShownChannels);
      WholeTableWindow(view, table);
      break;
    case TransformKind::AddColours:
    case TransformKind::AddFittedColours:
      if (kind == TransformKind::AddFittedColours) work.FitShown.On = false;
      view.ShownChannelLimit = table.ShownChannels;
      break;
    default:
      break;
  }
}

// What the times are after a transform: a shift of every time keeps the scale with another
// offset; any other change of them leaves numbers that are no longer times on that scale.
table::TimeScale TimesAfter(const TransformRequest& request, const tf::TransformOutcome& result,
                            table::TimeScale times) {
  const tf::LinearTransformSettings& linear = request.Linear;
  switch (request.Kind) {
    case TransformKind::Nsvs:
      times.Offset -= base::Real(50000.5);
      return times;
    case TransformKind::Linear:
      if (linear.CurrentChannel) return times;
      if (linear.AllPoints && linear.B == 1 && linear.D == 0) {
        times.Offset -= linear.A;
        return times;
      }
      return {};
    case TransformKind::TimeToFirstChannel:
    case TransformKind::FirstChannelToTime:
      return result.ChannelsAdded == 0 ? times : table::TimeScale();
    case TransformKind::NegateTime:
    case TransformKind::ReciprocalTime:
    case TransformKind::LgTime:
    case TransformKind::Swap:
      return {};
    default:
      return times;
  }
}

}  // namespace

Outcome Transform(Workspace& work, const TransformRequest& request) {
  ObservationTable& table = work.Table;
  const int channels = table.ChannelCount;
  BeginEdit(work.Journal, table);
  const tf::TransformOutcome result = Run(work, request);
  if (result.Refusal) {
    ForgetLastStep(work.Journal);
    return Outcome::Refuse(*result.Refusal);
  }
  table.Times = TimesAfter(request, result, table.Times);
  // A channel a transform adds is a channel of the table: the writers' merge of equal times and
  // their removal of empty rows look at every counted channel, so an uncounted one would lose
  // the rows whose only present value it holds.
  if (result.ChannelsAdded > 0)
    table.ChannelCount = std::max(table.ChannelCount, table.ShownChannels);
  FollowTable(work, request.Kind, result);
  Outcome outcome;
  outcome.Add(Data);
  if (result.ChannelsAdded != 0 || table.ChannelCount != channels) outcome.Add(Channels);
  if (!result.Message.empty()) outcome.Notes.push_back(result.Message);
  if (FinishEdit(work.Journal, table) == EditEnd::KeptOldestDropped)
    outcome.Notes.push_back(JournalDroppedText);
  return outcome;
}

Outcome GenerateRandom(const transforms::RandomRequest& request,
                       transforms::RandomGenerator& generator, const std::string& file) {
  const std::string name = file.empty() ? tf::RandomFileName(request.Distribution) : file;
  tf::WriteRandomTable(name, request, generator);
  Outcome outcome;
  outcome.FilesWritten.push_back(name);
  outcome.Messages.push_back(tf::RandomMessage(request));
  return outcome;
}

}  // namespace zet::session
