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

void ViewCommands::OriginalData() {
  Workspace& work = window_.Work();
  if (view::EnterOriginalData(work.View, work.Table)) window_.Redraw();
}

void ViewCommands::Differencies() {
  Workspace& work = window_.Work();
  if (view::EnterDifferencies(work.View, work.Table)) window_.Redraw();
}

void ViewCommands::SingleChanel() {
  Workspace& work = window_.Work();
  if (view::EnterSingleChanel(work.View, work.Table)) window_.Redraw();
}

void ViewCommands::NonReverseYAxis() {
  Workspace& work = window_.Work();
  view::ToggleNonReverseYAxis(work.View, work.Table);
  window_.SetChecked(ActionId::NonReverseYAxis, work.View.NonReverseYAxis);
  window_.Redraw();
}

void ViewCommands::InverseYForCurrentChannel() {
  Workspace& work = window_.Work();
  view::ToggleInvertY(work.View, work.Table);
  window_.Redraw();
}

void ViewCommands::LeftEdgeOnCursor() {
  Workspace& work = window_.Work();
  if (view::LeftEdgeOnCursor(work.View, work.Table)) window_.Redraw();
}

void ViewCommands::RightEdgeOnCursor() {
  Workspace& work = window_.Work();
  if (view::RightEdgeOnCursor(work.View, work.Table)) window_.Redraw();
}

void ViewCommands::CenterOnCursor() {
  Workspace& work = window_.Work();
  if (view::CenterOnCursor(work.View, work.Table)) window_.Redraw();
}

void ViewCommands::ScaleAxes() {
  Workspace& work = window_.Work();
  ScaleAxesDialog& dialog = window_.ScaleAxes();
  view::ScaleAxesFields shown = view::ScaleAxesFieldsOf(work.View);
  ScaleAxesDialog::Fields fields;
  for (int i = 0; i < 4; ++i) fields[i] = QString::fromStdString(shown[i]);
  dialog.SetFields(fields, view::ScaleAxesValueFieldsEnabled(work.View));
  std::optional<view::ScaleAxesValues> accepted;
  dialog.SetAcceptRule([&accepted](const ScaleAxesDialog::Fields& typed) {
    view::ScaleAxesFields texts;
    for (int i = 0; i < 4; ++i) texts[i] = typed[i].toStdString();
    auto parsed = view::ParseScaleAxesFields(texts);
    if (const auto* values = std::get_if<view::ScaleAxesValues>(&parsed)) {
      accepted = *values;
      return true;
    }
    return false;
  });
  const int result = dialog.exec();
  dialog.SetAcceptRule({});
  if (result != QDialog::Accepted || !accepted) return;
  view::ApplyScaleAxes(work.View, work.Table, *accepted);
  window_.Redraw();
}

void ViewCommands::Zoom() {
  Workspace& work = window_.Work();
  view::Zoom(work.View, work.Table, true);
  window_.Redraw();
}

void ViewCommands::Unzoom() {
  Workspace& work = window_.Work();
  view::Unzoom(work.View, work.Table, true);
  window_.Redraw();
}

void ViewCommands::ShiftLeft() {
  Workspace& work = window_.Work();
  view::ShiftLeft(work.View, work.Table);
  window_.Redraw();
}

void ViewCommands::ShiftRight() {
  Workspace& work = window_.Work();
  view::ShiftRight(work.View, work.Table);
  window_.Redraw();
}

void ViewCommands::MarkAll() {
  table::MarkAll(window_.Work().Table);
  window_.Redraw();
}

void ViewCommands::UnmarkAll() {
  table::UnmarkAll(window_.Work().Table);
  window_.Redraw();
}

void ViewCommands::InvertMarkAll() {
  table::InvertMarks(window_.Work().Table);
  window_.Redraw();
}

void ViewCommands::ShownChannelsChanged(int value) {
  Workspace& work = window_.Work();
  if (view::SetShownChannels(work.View, work.Table, value)) window_.Redraw();
}

void ViewCommands::EvenChannelIsError() {
  Workspace& work = window_.Work();
  if (!work.Table.ErrorPairsOn) {
    work.View.ErrorBarElsePoint = true;
    table::ExtractErrorChannels(work.Table);
  } else {
    table::RestoreErrorChannels(work.Table);
  }
  window_.SyncErrorPairItems();
  work.View.ShownChannelLimit = work.Table.ChannelCount;
  view::SetShownChannels(work.View, work.Table, work.Table.ChannelCount);
  window_.Redraw();
}

void ViewCommands::ErrorBarElsePoint() {
  Workspace& work = window_.Work();
  work.View.ErrorBarElsePoint = !work.View.ErrorBarElsePoint;
  window_.SetChecked(ActionId::ErrorBar, work.View.ErrorBarElsePoint);
  window_.Redraw();  // draws nothing without data
}

void ViewCommands::ErrorBarSettings() {
  Workspace& work = window_.Work();
  if (!work.Table.ErrorPairsOn) return;
  ErrorBarSettingsDialog& dialog = window_.ErrorBarSettings();
  // Points whose error is below the limit go; the picture follows with the next command.
  dialog.SetOk([&work](const QString& text) {
    std::optional<base::Real> limit = view::ParseErrorLimitField(text.toStdString());
    if (limit) view::RemovePointsBelowErrorLimit(work.Table, *limit);
  });
  dialog.exec();
  dialog.SetOk({});
}

void ViewCommands::LinesForUnmarkChannel() {
  Workspace& work = window_.Work();
  work.View.LinesForUnmarkChannel = !work.View.LinesForUnmarkChannel;
  window_.SetChecked(ActionId::LinesForUnmark, work.View.LinesForUnmarkChannel);
  window_.Redraw();  // draws nothing without data
}

}  // namespace zet::app
