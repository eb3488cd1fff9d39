#include "app/binning_commands.h"

#include "analysis/binning.h"
#include "analysis/nightly_means.h"
#include "app/command_context.h"
#include "app/dialogs.h"
#include "app/dialogs/line_interval_dialog.h"
#include "app/dialogs/running_mean_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"
#include "session/means.h"
#include "table/settings_file.h"
#include "view/binning_overlay_renderer.h"

namespace zet::app {

void BinningCommands::SaveSessionSettings() {
  const Workspace& work = work_;
  const std::string& file = work.Document.SessionSettingsFile;
  if (!file.empty()) table::saveini(file, work.Settings);
}

std::string BinningCommands::ChooseFile(const char* title) {
  FileQuestion question;
  question.Title = title;
  const std::optional<QString> chosen = context_.Ask().ChooseFileToSave(question);
  return chosen ? chosen->toLocal8Bit().toStdString() : std::string();
}

void BinningCommands::MeanHistogram() {
  Workspace& work = work_;
  auto& values = work.Settings.RunningMeans;
  if (work.Binning.RunningMeanOn) {
    work.Binning.RunningMeanOn = false;
  } else {
    const std::optional<analysis::RunningMeanAccepted> accepted =
        context_.Dialog().RunningMeanSettings.Ask(values.Points, values.Interval,
                                                  work.DecimalPoint);
    if (accepted) {
      values.Points = accepted->Points;
      values.Interval = accepted->Interval;
      work.Binning.RunningMeanOn = true;
    }
    SaveSessionSettings();
  }
  context_.Present(Changes(session::View));
}

void BinningCommands::SaveHistogram() {
  const Workspace& work = work_;
  if (!work.Binning.RunningMeanOn) return;
  const std::string file = ChooseFile("save histogram");
  if (file.empty()) return;
  context_.Present(session::SaveRunningMeans(work, file));
}

void BinningCommands::LineInterval() {
  Workspace& work = work_;
  int& intervals = work.Settings.RunningMeans.LineIntervals;
  if (work.Binning.LineIntervalOn) {
    work.Binning.LineIntervalOn = false;
  } else {
    int& shown = work.Switches.LineIntervalsShown;
    if (intervals != shown)
      context_.Dialog().LineIntervalSettings.Show(analysis::LineIntervalCountInUse(intervals));
    if (const std::optional<int> accepted = context_.Dialog().LineIntervalSettings.Ask()) {
      intervals = *accepted;
      work.Binning.LineIntervalOn = true;
    }
    shown = intervals;
    SaveSessionSettings();
  }
  context_.Present(Changes(session::View));
}

void BinningCommands::SaveLine() {
  const Workspace& work = work_;
  if (!work.Binning.LineIntervalOn) return;
  const std::string file = ChooseFile("save line");
  if (file.empty()) return;
  context_.Present(session::SaveLineIntervals(work, file));
}

void BinningCommands::ToggleRunningMeans() {
  Workspace& work = work_;
  work.Binning.RunningMeanOn = !work.Binning.RunningMeanOn;
  context_.Present(Changes(session::View));
}

void BinningCommands::ToggleLineIntervals() {
  Workspace& work = work_;
  work.Binning.LineIntervalOn = !work.Binning.LineIntervalOn;
  context_.Present(Changes(session::View));
}

void BinningCommands::NightlyMean() {
  const Workspace& work = work_;
  const int channel = work.View.CursorChannel;
  const QString offered = QString::fromStdString(analysis::DefaultFilterName(channel));
  const QString answer =
      context_.Ask().AskText("Insert filter or Caption", "Filter:", offered).value_or(offered);
  context_.Present(session::SaveNightlyMeans(work, channel, answer.toLocal8Bit().toStdString()));
}

void BinningCommands::ChannelMean() {
  context_.Present(session::SaveChannelMeans(work_, ""));
}

void BinningCommands::JdTrunc() {
  Workspace& work = work_;
  work.Binning.JdTrunc = !work.Binning.JdTrunc;
}

void BinningCommands::GeometricMean() {
  context_.Present(session::AddGeometricMean(work_));
}

void BinningCommands::AddOverlays(view::ChannelOverlays& overlays) const {
  const Workspace& work = work_;
  const auto& values = work.Settings.RunningMeans;
  if (work.Binning.RunningMeanOn)
    overlays.RunningMeans = view::RunningMeanOverlay(values.Points, values.Interval);
  if (work.Binning.LineIntervalOn)
    overlays.LineIntervals = view::LineIntervalOverlay(values.LineIntervals);
}

}  // namespace zet::app
