#pragma once
// "Running mean": the two numbers of the running-mean groups. Each opening shows the values in
// force; "OK" is accepted by analysis::ParseRunningMeanFields, else nothing happens.
#include <QDialog>
#include <QLineEdit>
#include <optional>
#include <vector>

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
  analysis::RunningMeanFields Fields() const;
  void SetFields(analysis::RunningMeanFields fields);
  void PressOk();

  // One per row of table::RunningMeansFieldTable that has a label, in its order.
  std::vector<QLineEdit*> edits_;
  char decimalPoint_ = '.';
  std::optional<analysis::RunningMeanAccepted> accepted_;
};

}  // namespace zet::app
