#include "app/view_commands.h"

#include <variant>

#include "app/command_context.h"
#include "app/dialogs.h"
#include "app/dialogs/error_bar_settings_dialog.h"
#include "app/dialogs/scale_axes_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"
#include "session/journaled.h"
#include "view/data_modes.h"
#include "view/error_bar_settings.h"
#include "view/scale_axes.h"
#include "view/view_changes.h"

namespace zet::app {

void ViewCommands::Rearranged(bool switched) {
  // The steps recorded in one data mode do not fit the rows of another; a switch is undone by
  // switching back.
  if (switched) session::ClearJournal(work_.Journal);
  context_.Present(Changes(switched ? session::View : session::Nothing));
}

void ViewCommands::OriginalData() {
  Rearranged(view::EnterOriginalData(work_.View, work_.Table));
}

void ViewCommands::Differencies() {
  Rearranged(view::EnterDifferencies(work_.View, work_.Table));
}

void ViewCommands::SingleChanel() {
  Rearranged(view::EnterSingleChanel(work_.View, work_.Table));
}

void ViewCommands::NonReverseYAxis() {
  view::ToggleNonReverseYAxis(work_.View, work_.Table);
  context_.Present(Changes(session::View));
}

void ViewCommands::InverseYForCurrentChannel() {
  view::ToggleInvertY(work_.View, work_.Table);
  context_.Present(Changes(session::View));
}

void ViewCommands::LeftEdgeOnCursor() {
  context_.Present(
      Changes(view::LeftEdgeOnCursor(work_.View, work_.Table) ? session::View : session::Nothing));
}

void ViewCommands::RightEdgeOnCursor() {
  context_.Present(
      Changes(view::RightEdgeOnCursor(work_.View, work_.Table) ? session::View : session::Nothing));
}

void ViewCommands::CenterOnCursor() {
  context_.Present(
      Changes(view::CenterOnCursor(work_.View, work_.Table) ? session::View : session::Nothing));
}

void ViewCommands::ScaleAxes() {
  const std::optional<view::ScaleAxesValues> accepted = context_.Dialog().ScaleAxes.Ask(
      view::ScaleAxesFieldsOf(work_.View), view::ScaleAxesValueFieldsEnabled(work_.View));
  if (!accepted) return;
  view::ApplyScaleAxes(work_.View, work_.Table, *accepted);
  context_.Present(Changes(session::View));
}

void ViewCommands::Zoom() {
  view::Zoom(work_.View, work_.Table, true);
  context_.Present(Changes(session::View));
}

void ViewCommands::Unzoom() {
  view::Unzoom(work_.View, work_.Table, true);
  context_.Present(Changes(session::View));
}

void ViewCommands::ShiftLeft() {
  view::ShiftLeft(work_.View, work_.Table);
  context_.Present(Changes(session::View));
}

void ViewCommands::ShiftRight() {
  view::ShiftRight(work_.View, work_.Table);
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
  context_.Present(Changes(
      view::SetShownChannels(work_.View, work_.Table, value) ? session::View : session::Nothing));
}

void ViewCommands::EvenChannelIsError() {
  if (!work_.Table.ErrorPairsOn) {
    if (work_.DataLoaded && !table::EvenChannelsHoldErrors(work_.Table)) {
      context_.Present(session::Outcome::Refuse(view::NoErrorChannelsText));
      return;
    }
    work_.View.ErrorBarElsePoint = true;
    table::ExtractErrorChannels(work_.Table);
  } else {
    table::RestoreErrorChannels(work_.Table);
  }
  work_.View.ShownChannelLimit = work_.Table.ChannelCount;
  view::SetShownChannels(work_.View, work_.Table, work_.Table.ChannelCount);
  Rearranged(true);
}

void ViewCommands::ErrorBarElsePoint() {
  work_.View.ErrorBarElsePoint = !work_.View.ErrorBarElsePoint;
  context_.Present(Changes(session::View));  // draws nothing without data
}

void ViewCommands::ErrorBarSettings() {
  if (!work_.Table.ErrorPairsOn) return;
  for (const base::Real limit : context_.Dialog().ErrorBarSettings.Ask()) {
    context_.Present(session::Journaled(work_, [&] {
      return Changes(view::RemovePointsAboveErrorLimit(work_.Table, limit) > 0 ? session::Data
                                                                               : session::Nothing);
    }));
  }
}

void ViewCommands::LinesForUnmarkChannel() {
  work_.View.LinesForUnmarkChannel = !work_.View.LinesForUnmarkChannel;
  context_.Present(Changes(session::View));  // draws nothing without data
}

}  // namespace zet::app
