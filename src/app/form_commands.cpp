#include "app/form_commands.h"

#include "app/dialogs/data_dialog.h"
#include "app/dialogs/help_window.h"
#include "app/dialogs/report_on_file_dialog.h"
#include "app/main_window.h"

namespace zet::app {

void FormCommands::Tools() {
  const bool shown = !window_.Checked(ActionId::Tools);
  window_.SetToolButtonsVisible(shown);
  window_.SetChecked(ActionId::Tools, shown);
}

void FormCommands::FrontPanel() {
  const bool shown = !window_.Checked(ActionId::FrontPanel);
  window_.SetTopPanelVisible(shown);
  window_.SetChecked(ActionId::FrontPanel, shown);
}

void FormCommands::DownPanel() {
  const bool shown = !window_.Checked(ActionId::DownPanel);
  window_.SetBottomPanelVisible(shown);
  window_.SetChecked(ActionId::DownPanel, shown);
}

void FormCommands::Clean() {
  window_.CleanPicture();
}

void FormCommands::Initial() {
  Workspace& work = window_.Work();
  window_.ClearPicture();
  work.PictureSaved = false;
  // The window of a fresh load: from the first row's time over the whole data. A left edge at
  // time 0 would put every point of Julian-date data far outside the picture.
  work.View.TimeStart = work.Table.Time[1];
  work.View.TimeEnd = work.Table.Time[work.Table.RowCount];
  work.View.TimeWidth = work.View.TimeEnd - work.View.TimeStart;
  window_.Redraw();
}

void FormCommands::Data() {
  window_.DataWindow().show();
}

void FormCommands::ReportOnFile() {
  window_.ReportOnFile().show();
}

void FormCommands::GeneralInfo() {
  window_.GeneralHelp().show();
  window_.GeneralHelp().raise();
}

void FormCommands::Rules() {
  window_.Rules().show();
  window_.Rules().raise();
}

}  // namespace zet::app
