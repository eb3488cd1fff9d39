#include "app/binning_commands.h"

#include "analysis/binning.h"
#include "analysis/nightly_means.h"
#include "app/command_context.h"
#include "app/dialogs.h"
#include "app/dialogs/line_interval_dialog.h"
#include "app/dialogs/running_mean_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"
#include "session/journaled.h"
#include "session/means.h"
#include "table/settings_file.h"
#include "view/binning_overlay_renderer.h"

namespace zet::app {

void BinningCommands::SaveSessionSettings() {
  const std::string& file = work_.Document.SessionSettingsFile;
  if (!file.empty()) table::saveini(file, work_.Settings);
}

std::string BinningCommands::ChooseFile(const char* title) {
  FileQuestion question;
  question.Title = title;
  const std::optional<QString> chosen = context_.Ask().ChooseFileToSave(question);
  return chosen ? chosen->toLocal8Bit().toStdString() : std::string();
}

void BinningCommands::MeanHistogram() {
  auto& values = work_.Settings.RunningMeans;
  if (work_.Binning.RunningMeanOn) {
    work_.Binning.RunningMeanOn = false;
  } else {
    const std::optional<analysis::RunningMeanAccepted> accepted =
        context_.Dialog().RunningMeanSettings.Ask(values.Points, values.Interval,
                                                  work_.DecimalPoint);
    if (accepted) {
      values.Points = accepted->Points;
      values.Interval = accepted->Interval;
      work_.Binning.RunningMeanOn = true;
    }
    SaveSessionSettings();
  }
  context_.Present(Changes(session::View));
}

void BinningCommands::SaveHistogram() {
  if (!work_.Binning.RunningMeanOn) return;
  const std::string file = ChooseFile("save histogram");
  if (file.empty()) return;
  context_.Present(session::SaveRunningMeans(work_, file));
}

void BinningCommands::LineInterval() {
  int& intervals = work_.Settings.RunningMeans.LineIntervals;
  if (work_.Binning.LineIntervalOn) {
    work_.Binning.LineIntervalOn = false;
  } else {
    int& shown = work_.Switches.LineIntervalsShown;
    if (intervals != shown)
      context_.Dialog().LineIntervalSettings.Show(analysis::LineIntervalCountInUse(intervals));
    if (const std::optional<int> accepted = context_.Dialog().LineIntervalSettings.Ask()) {
      intervals = *accepted;
      work_.Binning.LineIntervalOn = true;
    }
    shown = intervals;
    SaveSessionSettings();
  }
  context_.Present(Changes(session::View));
}

void BinningCommands::SaveLine() {
  if (!work_.Binning.LineIntervalOn) return;
  const std::string file = ChooseFile("save line");
  if (file.empty()) return;
  context_.Present(session::SaveLineIntervals(work_, file));
}

void BinningCommands::ToggleRunningMeans() {
  work_.Binning.RunningMeanOn = !work_.Binning.RunningMeanOn;
  context_.Present(Changes(session::View));
}

void BinningCommands::ToggleLineIntervals() {
  work_.Binning.LineIntervalOn = !work_.Binning.LineIntervalOn;
  context_.Present(Changes(session::View));
}

void BinningCommands::NightlyMean() {
  const int channel = work_.View.CursorChannel;
  const QString offered = QString::fromStdString(analysis::DefaultFilterName(channel));
  const QString answer =
      context_.Ask().AskText("Insert filter or Caption", "Filter:", offered).value_or(offered);
  context_.Present(session::SaveNightlyMeans(work_, channel, answer.toLocal8Bit().toStdString()));
}

void BinningCommands::ChannelMean() {
  context_.Present(session::SaveChannelMeans(work_, ""));
}

void BinningCommands::JdTrunc() {
  work_.Binning.JdTrunc = !work_.Binning.JdTrunc;
}

void BinningCommands::GeometricMean() {
  context_.Present(session::Journaled(work_, [&] { return session::AddGeometricMean(work_); }));
}

void BinningCommands::AddOverlays(view::ChannelOverlays& overlays) const {
  const auto& values = work_.Settings.RunningMeans;
  if (work_.Binning.RunningMeanOn)
    overlays.RunningMeans = view::RunningMeanOverlay(values.Points, values.Interval);
  if (work_.Binning.LineIntervalOn)
    overlays.LineIntervals = view::LineIntervalOverlay(values.LineIntervals);
}

}  // namespace zet::app
