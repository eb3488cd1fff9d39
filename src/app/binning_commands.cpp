#include "app/binning_commands.h"

#include "analysis/binning.h"
#include "analysis/nightly_means.h"
#include "app/command_context.h"
#include "app/dialogs/line_interval_dialog.h"
#include "app/dialogs/running_mean_dialog.h"
#include "app/main_window.h"
#include "session/means.h"
#include "table/settings_file.h"
#include "view/binning_overlay_renderer.h"

namespace zet::app {

void BinningCommands::CreateDialogs() {
  runningMean_ = new RunningMeanDialog(&window_);
  lineInterval_ = new LineIntervalDialog(&window_);
}

void BinningCommands::SaveSessionSettings() {
  const Workspace& work = window_.Work();
  const std::string& file = work.Document.SessionSettingsFile;
  if (!file.empty()) table::saveini(file, work.Settings);
}

std::string BinningCommands::ChooseFile(const char* title) {
  FileQuestion question;
  question.Title = title;
  const std::optional<QString> chosen = window_.Ask().ChooseFileToSave(question);
  return chosen ? chosen->toLocal8Bit().toStdString() : std::string();
}

void BinningCommands::MeanHistogram() {
  Workspace& work = window_.Work();
  auto& values = work.Settings.RunningMeans;
  if (work.Binning.RunningMeanOn) {
    work.Binning.RunningMeanOn = false;
  } else {
    const std::optional<analysis::RunningMeanAccepted> accepted =
        runningMean_->Ask(values.Points, values.Interval, work.DecimalPoint);
    if (accepted) {
      values.Points = accepted->Points;
      values.Interval = accepted->Interval;
      work.Binning.RunningMeanOn = true;
    }
    SaveSessionSettings();
  }
  window_.Present(Changes(session::View));
}

void BinningCommands::SaveHistogram() {
  const Workspace& work = window_.Work();
  if (!work.Binning.RunningMeanOn) return;
  const std::string file = ChooseFile("save histogram");
  if (file.empty()) return;
  window_.Present(session::SaveRunningMeans(work, file));
}

void BinningCommands::LineInterval() {
  Workspace& work = window_.Work();
  int& intervals = work.Settings.RunningMeans.LineIntervals;
  if (work.Binning.LineIntervalOn) {
    work.Binning.LineIntervalOn = false;
  } else {
    int& shown = work.Switches.LineIntervalsShown;
    if (intervals != shown) lineInterval_->Show(analysis::LineIntervalCountInUse(intervals));
    if (const std::optional<int> accepted = lineInterval_->Ask()) {
      intervals = *accepted;
      work.Binning.LineIntervalOn = true;
    }
    shown = intervals;
    SaveSessionSettings();
  }
  window_.Present(Changes(session::View));
}

void BinningCommands::SaveLine() {
  const Workspace& work = window_.Work();
  if (!work.Binning.LineIntervalOn) return;
  const std::string file = ChooseFile("save line");
  if (file.empty()) return;
  window_.Present(session::SaveLineIntervals(work, file));
}

void BinningCommands::ToggleRunningMeans() {
  Workspace& work = window_.Work();
  work.Binning.RunningMeanOn = !work.Binning.RunningMeanOn;
  window_.Present(Changes(session::View));
}

void BinningCommands::ToggleLineIntervals() {
  Workspace& work = window_.Work();
  work.Binning.LineIntervalOn = !work.Binning.LineIntervalOn;
  window_.Present(Changes(session::View));
}

void BinningCommands::NightlyMean() {
  const Workspace& work = window_.Work();
  const int channel = work.View.CursorChannel;
  const QString offered = QString::fromStdString(analysis::DefaultFilterName(channel));
  const QString answer =
      window_.Ask().AskText("Insert filter or Caption", "Filter:", offered).value_or(offered);
  window_.Present(session::SaveNightlyMeans(work, channel, answer.toLocal8Bit().toStdString()));
}

void BinningCommands::ChannelMean() {
  window_.Present(session::SaveChannelMeans(window_.Work(), ""));
}

void BinningCommands::JdTrunc() {
  Workspace& work = window_.Work();
  work.Binning.JdTrunc = !work.Binning.JdTrunc;
}

void BinningCommands::GeometricMean() {
  window_.Present(session::AddGeometricMean(window_.Work()));
}

void BinningCommands::AddOverlays(view::ChannelOverlays& overlays) const {
  const Workspace& work = window_.Work();
  const auto& values = work.Settings.RunningMeans;
  if (work.Binning.RunningMeanOn)
    overlays.RunningMeans = view::RunningMeanOverlay(values.Points, values.Interval);
  if (work.Binning.LineIntervalOn)
    overlays.LineIntervals = view::LineIntervalOverlay(values.LineIntervals);
}

}  // namespace zet::app
