#pragma once
// The commands of the Form and Help menus: panel switches, "Clean", "Initial", the information
// windows and the help windows.
namespace zet::app {

class MainWindow;

class FormCommands {
 public:
  explicit FormCommands(MainWindow& window) : window_(window) {}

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
  MainWindow& window_;
};

}  // namespace zet::app
