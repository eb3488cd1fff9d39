#pragma once
// "error bar setings": a limit for the errors. "Ok" takes the limit when it parses
// (view::ParseErrorLimitField) and leaves the dialog open; it closes only by its window button.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <vector>

#include "base/real.h"

namespace zet::app {

class ErrorBarSettingsDialog : public QDialog {
 public:
  explicit ErrorBarSettingsDialog(QWidget* parent);
  // Runs until closed; the limits "Ok" took, in the order they were taken. The field keeps its
  // text between openings.
  std::vector<base::Real> Ask();

 private:
  void PressOk();

  QCheckBox* limiting_;
  QLineEdit* field_;
  std::vector<base::Real> limits_;
};

}  // namespace zet::app
