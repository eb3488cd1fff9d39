#pragma once
// "Set interval": the fixed interval of the interpolations.
#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "base/real.h"

namespace zet::app {

class IntervalDialog : public QDialog {
 public:
  explicit IntervalDialog(QWidget* parent);

  // The interval of "Ok" (a number above 0), nullopt when the dialog was closed. "Ok" first
  // writes every "," and "." of the box as `decimalPoint`. The box keeps its text.
  std::optional<base::Real> Ask(char decimalPoint);
  // The interval an interpolation used, into the box.
  void Show(base::Real interval, char decimalPoint);

 private:
  QLineEdit* interval_;
  char decimalPoint_ = '.';
  base::Real value_ = 0;
};

}  // namespace zet::app
