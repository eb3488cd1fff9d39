#pragma once
// "Scale axes": the time window and the first channel's value range as four text fields. "Ok" is
// accepted by view::ParseScaleAxesFields; the dialog stays open until they parse.
#include <QDialog>
#include <QLineEdit>
#include <array>
#include <optional>

#include "view/scale_axes.h"

namespace zet::app {

class ScaleAxesDialog : public QDialog {
 public:
  explicit ScaleAxesDialog(QWidget* parent);
  // Shows `fields` (the value fields enabled or not) and runs; nullopt when closed without "Ok".
  std::optional<view::ScaleAxesValues> Ask(const view::ScaleAxesFields& fields, bool valuesEnabled);

 private:
  void PressOk();

  std::array<QLineEdit*, 4> edits_{};
  std::optional<view::ScaleAxesValues> accepted_;
};

}  // namespace zet::app
