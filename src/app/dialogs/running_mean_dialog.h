#pragma once
// "Running mean": the two numbers of the running-mean groups. Each opening shows the values in
// force; "OK" is accepted by analysis::ParseRunningMeanFields, else nothing happens.
#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "analysis/binning.h"

namespace zet::app {

class RunningMeanDialog : public QDialog {
 public:
  static constexpr const char* Caption = "Running mean";

  explicit RunningMeanDialog(QWidget* parent);

  // The confirmed count and interval; nullopt when cancelled.
  std::optional<analysis::RunningMeanAccepted> Ask(int points, base::Real interval,
                                                   char decimalPoint);

 private:
  void PressOk();

  QLineEdit* points_ = nullptr;
  QLineEdit* interval_ = nullptr;
  char decimalPoint_ = '.';
  std::optional<analysis::RunningMeanAccepted> accepted_;
};

}  // namespace zet::app
