#include "session/means.h"

#include "analysis/nightly_means.h"
#include "table/data_file_writer.h"

namespace zet::session {

std::variant<analysis::RunningMeanAccepted, std::string> RunningMeansRequestOf(
    const std::string& points, const std::string& interval, char decimalPoint) {
  const auto parsed = analysis::ParseRunningMeanFields({points, interval}, decimalPoint);
  if (const auto* accepted = std::get_if<analysis::RunningMeanAccepted>(&parsed)) return *accepted;
  return std::string("the group size must be an integer > 1 and the interval a number > 0");
}

Outcome SaveRunningMeans(const Workspace& work, const std::string& file) {
  table::RefuseLoadedFile(file, work.Document.LoadedFiles);
  analysis::WriteRunningMeans(file, work.Table, work.Settings.RunningMeans.Points,
                              work.Settings.RunningMeans.Interval);
  Outcome outcome;
  outcome.FilesWritten.push_back(file);
  return outcome;
}

Outcome SaveLineIntervals(const Workspace& work, const std::string& file) {
  table::RefuseLoadedFile(file, work.Document.LoadedFiles);
  analysis::WriteLineIntervals(file, work.Table, work.Settings.RunningMeans.LineIntervals,
                               work.View.PhaseCurveOn);
  Outcome outcome;
  outcome.FilesWritten.push_back(file);
  return outcome;
}

Outcome SaveNightlyMeans(const Workspace& work, int channel, const std::string& filterAnswer) {
  if (channel < 1 || channel > work.Table.ChannelCount)
    return Outcome::Refuse("there is no channel " + std::to_string(channel) + "; the file gives " +
                           std::to_string(work.Table.ChannelCount));
  const std::string filter = analysis::FilterFileName(filterAnswer, channel);
  const analysis::NightlySplit split = analysis::WriteNightlyMeans(
      work.Table, channel, filter, work.Binning.JdTrunc, work.Threads, work.Document.LoadedFiles);
  Outcome outcome;
  outcome.Messages.push_back(split.Message);
  return outcome;
}

Outcome SaveChannelMeans(const Workspace& work, const std::string& file) {
  const std::string name =
      file.empty() ? analysis::ChannelMeanFileName(work.Document.DocumentPath) : file;
  table::RefuseLoadedFile(name, work.Document.LoadedFiles);
  Outcome outcome;
  outcome.Notes = analysis::WriteChannelMeans(name, work.Table);
  outcome.FilesWritten.push_back(name);
  return outcome;
}

Outcome AddGeometricMean(Workspace& work) {
  const analysis::GeometricMeanResult result = analysis::AddGeometricMean(work.Table);
  Outcome outcome;
  if (!result.Done) {
    outcome.Refusal = result.Message.empty() ? "the geometric mean was not added" : result.Message;
    return outcome;
  }
  work.View.ShownChannelLimit = work.Table.ShownChannels;
  outcome.Add(Data | Channels);
  if (!result.Message.empty()) outcome.Messages.push_back(result.Message);
  return outcome;
}

}  // namespace zet::session
