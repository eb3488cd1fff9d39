#include "app/view_commands.h"

#include <variant>

#include "app/command_context.h"
#include "app/dialogs/error_bar_settings_dialog.h"
#include "app/dialogs/scale_axes_dialog.h"
#include "app/main_window.h"
#include "view/data_modes.h"
#include "view/error_bar_settings.h"
#include "view/scale_axes.h"
#include "view/view_changes.h"

namespace zet::app {

void ViewCommands::OriginalData() {
  Workspace& work = window_.Work();
  window_.Present(
      Changes(view::EnterOriginalData(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::Differencies() {
  Workspace& work = window_.Work();
  window_.Present(
      Changes(view::EnterDifferencies(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::SingleChanel() {
  Workspace& work = window_.Work();
  window_.Present(
      Changes(view::EnterSingleChanel(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::NonReverseYAxis() {
  Workspace& work = window_.Work();
  view::ToggleNonReverseYAxis(work.View, work.Table);
  window_.Present(Changes(session::View));
}

void ViewCommands::InverseYForCurrentChannel() {
  Workspace& work = window_.Work();
  view::ToggleInvertY(work.View, work.Table);
  window_.Present(Changes(session::View));
}

void ViewCommands::LeftEdgeOnCursor() {
  Workspace& work = window_.Work();
  window_.Present(
      Changes(view::LeftEdgeOnCursor(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::RightEdgeOnCursor() {
  Workspace& work = window_.Work();
  window_.Present(
      Changes(view::RightEdgeOnCursor(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::CenterOnCursor() {
  Workspace& work = window_.Work();
  window_.Present(
      Changes(view::CenterOnCursor(work.View, work.Table) ? session::View : session::Nothing));
}

void ViewCommands::ScaleAxes() {
  Workspace& work = window_.Work();
  const std::optional<view::ScaleAxesValues> accepted = window_.ScaleAxes().Ask(
      view::ScaleAxesFieldsOf(work.View), view::ScaleAxesValueFieldsEnabled(work.View));
  if (!accepted) return;
  view::ApplyScaleAxes(work.View, work.Table, *accepted);
  window_.Present(Changes(session::View));
}

void ViewCommands::Zoom() {
  Workspace& work = window_.Work();
  view::Zoom(work.View, work.Table, true);
  window_.Present(Changes(session::View));
}

void ViewCommands::Unzoom() {
  Workspace& work = window_.Work();
  view::Unzoom(work.View, work.Table, true);
  window_.Present(Changes(session::View));
}

void ViewCommands::ShiftLeft() {
  Workspace& work = window_.Work();
  view::ShiftLeft(work.View, work.Table);
  window_.Present(Changes(session::View));
}

void ViewCommands::ShiftRight() {
  Workspace& work = window_.Work();
  view::ShiftRight(work.View, work.Table);
  window_.Present(Changes(session::View));
}

void ViewCommands::MarkAll() {
  table::MarkAll(window_.Work().Table);
  window_.Present(Changes(session::View));
}

void ViewCommands::UnmarkAll() {
  table::UnmarkAll(window_.Work().Table);
  window_.Present(Changes(session::View));
}

void ViewCommands::InvertMarkAll() {
  table::InvertMarks(window_.Work().Table);
  window_.Present(Changes(session::View));
}

void ViewCommands::ShownChannelsChanged(int value) {
  Workspace& work = window_.Work();
  window_.Present(Changes(view::SetShownChannels(work.View, work.Table, value) ? session::View
                                                                               : session::Nothing));
}

void ViewCommands::EvenChannelIsError() {
  Workspace& work = window_.Work();
  if (!work.Table.ErrorPairsOn) {
    work.View.ErrorBarElsePoint = true;
    table::ExtractErrorChannels(work.Table);
  } else {
    table::RestoreErrorChannels(work.Table);
  }
  work.View.ShownChannelLimit = work.Table.ChannelCount;
  view::SetShownChannels(work.View, work.Table, work.Table.ChannelCount);
  window_.Present(Changes(session::View));
}

void ViewCommands::ErrorBarElsePoint() {
  Workspace& work = window_.Work();
  work.View.ErrorBarElsePoint = !work.View.ErrorBarElsePoint;
  window_.Present(Changes(session::View));  // draws nothing without data
}

void ViewCommands::ErrorBarSettings() {
  Workspace& work = window_.Work();
  if (!work.Table.ErrorPairsOn) return;
  // Points whose error is below a limit go; the picture follows with the next command.
  for (const base::Real limit : window_.ErrorBarSettings().Ask())
    view::RemovePointsBelowErrorLimit(work.Table, limit);
}

void ViewCommands::LinesForUnmarkChannel() {
  Workspace& work = window_.Work();
  work.View.LinesForUnmarkChannel = !work.View.LinesForUnmarkChannel;
  window_.Present(Changes(session::View));  // draws nothing without data
}

}  // namespace zet::app
