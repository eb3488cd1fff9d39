#pragma once
// "Linear Transform" (y=y+ const) and "Form35" (the threshold of "Split channel by signal").
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "transforms/linear_transform.h"

namespace zet::app {

class LinearTransformDialog : public QDialog {
 public:
  explicit LinearTransformDialog(QWidget* parent);

  // The settings of "Ok"; nullopt when the dialog was closed. Boxes and switches stay as they
  // were left.
  std::optional<transforms::LinearTransformSettings> Ask();

 private:
  void PressOk();

  QLineEdit* a_;
  QLineEdit* b_;
  QLineEdit* d_;
  QLineEdit* k_;
  QCheckBox* allPoints_;
  QCheckBox* currentChannel_;
  transforms::LinearTransformSettings settings_;
};

class ThresholdDialog : public QDialog {
 public:
  explicit ThresholdDialog(QWidget* parent);
  std::optional<base::Real> Ask();

 private:
  QLineEdit* threshold_;
  base::Real value_ = 0;
};

}  // namespace zet::app
