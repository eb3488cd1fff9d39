#include "app/form_commands.h"

#include "app/command_context.h"
#include "app/dialogs/data_dialog.h"
#include "app/dialogs/help_window.h"
#include "app/dialogs/report_on_file_dialog.h"
#include "app/main_window.h"

namespace zet::app {

// The panels follow their switches in the window's epilogue.
void FormCommands::Tools() {
  bool& shown = window_.Work().Switches.ToolsShown;
  shown = !shown;
}

void FormCommands::FrontPanel() {
  bool& shown = window_.Work().Switches.FrontPanelShown;
  shown = !shown;
}

void FormCommands::DownPanel() {
  bool& shown = window_.Work().Switches.DownPanelShown;
  shown = !shown;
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
  window_.Present(Changes(session::View));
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
