#include "app/form_commands.h"

#include "app/command_context.h"
#include "app/dialogs.h"
#include "app/dialogs/data_dialog.h"
#include "app/dialogs/help_window.h"
#include "app/dialogs/report_on_file_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"

namespace zet::app {

// The panels follow their switches in the window's epilogue.
void FormCommands::Tools() {
  bool& shown = work_.Switches.ToolsShown;
  shown = !shown;
}

void FormCommands::FrontPanel() {
  bool& shown = work_.Switches.FrontPanelShown;
  shown = !shown;
}

void FormCommands::DownPanel() {
  bool& shown = work_.Switches.DownPanelShown;
  shown = !shown;
}

void FormCommands::Clean() {
  context_.CleanPicture();
}

void FormCommands::Initial() {
  context_.ClearPicture();
  work_.PictureSaved = false;
  // The window of a fresh load: from the first row's time over the whole data. A left edge at
  // time 0 would put every point of Julian-date data far outside the picture.
  work_.View.TimeStart = work_.Table.Time[1];
  work_.View.TimeEnd = work_.Table.Time[work_.Table.RowCount];
  work_.View.TimeWidth = work_.View.TimeEnd - work_.View.TimeStart;
  context_.Present(Changes(session::View));
}

void FormCommands::Data() {
  context_.Dialog().DataWindow.show();
}

void FormCommands::ReportOnFile() {
  context_.Dialog().ReportOnFile.show();
}

void FormCommands::GeneralInfo() {
  context_.Dialog().GeneralHelp.show();
  context_.Dialog().GeneralHelp.raise();
}

void FormCommands::Rules() {
  context_.Dialog().Rules.show();
  context_.Dialog().Rules.raise();
}

}  // namespace zet::app
