#include "app/view_commands.h"

#include <variant>

#include "app/dialogs/error_bar_settings_dialog.h"
#include "app/dialogs/scale_axes_dialog.h"
#include "app/main_window.h"
#include "view/data_modes.h"
#include "view/error_bar_settings.h"
#include "view/scale_axes.h"
#include "view/view_commands.h"

namespace zet::app {

bool ViewCommands::Loaded() const {
  return window_.Work().DataLoaded;
}

void ViewCommands::OriginalData() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  window_.SyncPictureSize();
  if (view::EnterOriginalData(work.View, work.Table)) window_.Redraw();
  window_.SyncChannelSpinner();
}

void ViewCommands::Differencies() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  window_.SyncPictureSize();
  if (view::EnterDifferencies(work.View, work.Table)) window_.Redraw();
  window_.SyncChannelSpinner();
}

void ViewCommands::SingleChanel() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  window_.SyncPictureSize();
  if (view::EnterSingleChanel(work.View, work.Table)) window_.Redraw();
  window_.SyncChannelSpinner();
}

void ViewCommands::NonReverseYAxis() {
  Workspace& work = window_.Work();
  if (Loaded()) {
    window_.SyncPictureSize();
    view::ToggleNonReverseYAxis(work.View, work.Table);
    window_.Redraw();
  }
  window_.SetChecked(ActionId::NonReverseYAxis, work.View.NonReverseYAxis);
}

void ViewCommands::InverseYForCurrentChannel() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  window_.SyncPictureSize();
  view::ToggleInvertY(work.View, work.Table);
  window_.Redraw();
}

void ViewCommands::LeftEdgeOnCursor() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  if (view::LeftEdgeOnCursor(work.View, work.Table)) window_.Redraw();
}

void ViewCommands::RightEdgeOnCursor() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  if (view::RightEdgeOnCursor(work.View, work.Table)) window_.Redraw();
}

void ViewCommands::CenterOnCursor() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  if (view::CenterOnCursor(work.View, work.Table)) window_.Redraw();
}

void ViewCommands::ScaleAxes() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  const std::optional<view::ScaleAxesValues> accepted = window_.ScaleAxes().Ask(
      view::ScaleAxesFieldsOf(work.View), view::ScaleAxesValueFieldsEnabled(work.View));
  if (!accepted) return;
  view::ApplyScaleAxes(work.View, work.Table, *accepted);
  window_.Redraw();
}

void ViewCommands::Zoom() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  view::Zoom(work.View, work.Table, true);
  window_.Redraw();
}

void ViewCommands::Unzoom() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  view::Unzoom(work.View, work.Table, true);
  window_.Redraw();
}

void ViewCommands::ShiftLeft() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  view::ShiftLeft(work.View, work.Table);
  window_.Redraw();
}

void ViewCommands::ShiftRight() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  view::ShiftRight(work.View, work.Table);
  window_.Redraw();
}

void ViewCommands::MarkAll() {
  if (!Loaded()) return;
  table::MarkAll(window_.Work().Table);
  window_.Redraw();
}

void ViewCommands::UnmarkAll() {
  if (!Loaded()) return;
  table::UnmarkAll(window_.Work().Table);
  window_.Redraw();
}

void ViewCommands::InvertMarkAll() {
  if (!Loaded()) return;
  table::InvertMarks(window_.Work().Table);
  window_.Redraw();
}

void ViewCommands::ShownChannelsChanged(int value) {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  window_.SyncPictureSize();
  if (view::SetShownChannels(work.View, work.Table, value)) window_.Redraw();
  window_.SyncChannelSpinner();
}

void ViewCommands::EvenChannelIsError() {
  if (!Loaded()) return;
  Workspace& work = window_.Work();
  if (!work.Table.ErrorPairsOn) {
    work.View.ErrorBarElsePoint = true;
    table::ExtractErrorChannels(work.Table);
  } else {
    table::RestoreErrorChannels(work.Table);
  }
  window_.SyncErrorPairItems();
  window_.SyncPictureSize();
  work.View.ShownChannelLimit = work.Table.ChannelCount;
  view::SetShownChannels(work.View, work.Table, work.Table.ChannelCount);
  window_.SyncChannelSpinner();
  window_.Redraw();
}

void ViewCommands::ErrorBarElsePoint() {
  Workspace& work = window_.Work();
  work.View.ErrorBarElsePoint = !work.View.ErrorBarElsePoint;
  window_.SetChecked(ActionId::ErrorBar, work.View.ErrorBarElsePoint);
  if (Loaded()) window_.Redraw();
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
  window_.SetChecked(ActionId::LinesForUnmark, work.View.LinesForUnmarkChannel);
  if (Loaded()) window_.Redraw();
}

}  // namespace zet::app
