#pragma once
// "All in one setings": whether the all-in-one picture draws the channels that are not marked as
// lines.
#include <QCheckBox>
#include <QDialog>
#include <optional>

#include "view/phase_colours.h"

namespace zet::app {

class AllInOneSettingsDialog : public QDialog {
 public:
  static constexpr const char* Caption = "All in one setings";
  static constexpr const char* LinesBox = "Use line for not 'variable' columns";

  explicit AllInOneSettingsDialog(QWidget* parent);

  // The check box as confirmed with "Ok", or nullopt on "Cancel".
  std::optional<view::AllInOneSettings> Ask(const view::AllInOneSettings& current);

 private:
  QCheckBox* lines_ = nullptr;
};

}  // namespace zet::app
