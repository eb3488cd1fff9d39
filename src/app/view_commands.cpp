#include "app/view_commands.h"

#include <variant>

#include "app/command_context.h"
#include "app/dialogs.h"
#include "app/dialogs/error_bar_settings_dialog.h"
#include "app/dialogs/scale_axes_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"
#include "view/data_modes.h"
#include "view/error_bar_settings.h"
#include "view/scale_axes.h"
#include "view/view_changes.h"

namespace zet::app {

void ViewCommands::OriginalData() {
  Workspace& work = work_;
  context_.Present(
      Changes(view::EnterOriginalData(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::Differencies() {
  Workspace& work = work_;
  context_.Present(
      Changes(view::EnterDifferencies(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::SingleChanel() {
  Workspace& work = work_;
  context_.Present(
      Changes(view::EnterSingleChanel(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::NonReverseYAxis() {
  Workspace& work = work_;
  view::ToggleNonReverseYAxis(work.View, work.Table);
  context_.Present(Changes(session::View));
}

void ViewCommands::InverseYForCurrentChannel() {
  Workspace& work = work_;
  view::ToggleInvertY(work.View, work.Table);
  context_.Present(Changes(session::View));
}

void ViewCommands::LeftEdgeOnCursor() {
  Workspace& work = work_;
  context_.Present(
      Changes(view::LeftEdgeOnCursor(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::RightEdgeOnCursor() {
  Workspace& work = work_;
  context_.Present(
      Changes(view::RightEdgeOnCursor(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::CenterOnCursor() {
  Workspace& work = work_;
  context_.Present(
      Changes(view::CenterOnCursor(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::ScaleAxes() {
  Workspace& work = work_;
  const std::optional<view::ScaleAxesValues> accepted = context_.Dialog().ScaleAxes.Ask(
      view::ScaleAxesFieldsOf(work.View), view::ScaleAxesValueFieldsEnabled(work.View));
  if (!accepted) return;
  view::ApplyScaleAxes(work.View, work.Table, *accepted);
  context_.Present(Changes(session::View));
}

void ViewCommands::Zoom() {
  Workspace& work = work_;
  view::Zoom(work.View, work.Table, true);
  context_.Present(Changes(session::View));
}

void ViewCommands::Unzoom() {
  Workspace& work = work_;
  view::Unzoom(work.View, work.Table, true);
  context_.Present(Changes(session::View));
}

void ViewCommands::ShiftLeft() {
  Workspace& work = work_;
  view::ShiftLeft(work.View, work.Table);
  context_.Present(Changes(session::View));
}

void ViewCommands::ShiftRight() {
  Workspace& work = work_;
  view::ShiftRight(work.View, work.Table);
  context_.Present(Changes(session::View));
}

void ViewCommands::MarkAll() {
  table::MarkAll(work_.Table);
  context_.Present(Changes(session::View));
}

void ViewCommands::UnmarkAll() {
  table::UnmarkAll(work_.Table);
  context_.Present(Changes(session::View));
}

void ViewCommands::InvertMarkAll() {
  table::InvertMarks(work_.Table);
  context_.Present(Changes(session::View));
}

void ViewCommands::ShownChannelsChanged(int value) {
  Workspace& work = work_;
  context_.Present(Changes(
      view::SetShownChannels(work.View, work.Table, value) ? session::View : session::Nothing));
}

void ViewCommands::EvenChannelIsError() {
  Workspace& work = work_;
  if (!work.Table.ErrorPairsOn) {
    work.View.ErrorBarElsePoint = true;
    table::ExtractErrorChannels(work.Table);
  } else {
    table::RestoreErrorChannels(work.Table);
  }
  work.View.ShownChannelLimit = work.Table.ChannelCount;
  view::SetShownChannels(work.View, work.Table, work.Table.ChannelCount);
  context_.Present(Changes(session::View));
}

void ViewCommands::ErrorBarElsePoint() {
  Workspace& work = work_;
  work.View.ErrorBarElsePoint = !work.View.ErrorBarElsePoint;
  context_.Present(Changes(session::View));  // draws nothing without data
}

void ViewCommands::ErrorBarSettings() {
  Workspace& work = work_;
  if (!work.Table.ErrorPairsOn) return;
  // Points whose error is below a limit go; the picture follows with the next command.
  for (const base::Real limit : context_.Dialog().ErrorBarSettings.Ask())
    view::RemovePointsBelowErrorLimit(work.Table, limit);
}

void ViewCommands::LinesForUnmarkChannel() {
  Workspace& work = work_;
  work.View.LinesForUnmarkChannel = !work.View.LinesForUnmarkChannel;
  context_.Present(Changes(session::View));  // draws nothing without data
}

}  // namespace zet::app
