#pragma once
// The commands of the Form and Help menus: panel switches, "Clean", "Initial", the information
// windows and the help windows.
#include "app/command_context.h"

namespace zet::app {

class FormCommands {
 public:
  explicit FormCommands(CommandContext& context) : context_(context), work_(context.Work()) {}

  void Tools();
  void FrontPanel();
  void DownPanel();
  void Clean();
  void Initial();
  void Data();
  void ReportOnFile();
  void GeneralInfo();
  void Rules();

 private:
  CommandContext& context_;
  Workspace& work_;
};

}  // namespace zet::app
