#pragma once
// "phase color setings": how the folded light curve's points are coloured, with the "another
// period" field shown only for that choice. "Ok" is accepted by view::ParseAnotherPeriod.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "view/phase_colours.h"

namespace zet::app {

class PhaseColourDialog : public QDialog {
 public:
  static constexpr const char* Caption = "phase color setings";
  static constexpr const char* ChoiceList = "colour choice";
  static constexpr const char* PeriodField = "another period";

  explicit PhaseColourDialog(QWidget* parent);

  // The confirmed settings, or nullopt on "Cancel" (the controls keep what they showed before).
  std::optional<view::PhaseColourSettings> Ask(const view::PhaseColourSettings& current);

 private:
  void ChoiceChanged();
  void PressOk();

  QComboBox* choice_ = nullptr;
  QLineEdit* period_ = nullptr;
  view::PhaseColourSettings current_;  // what Ask was given
  std::optional<view::PhaseColourSettings> accepted_;
};

}  // namespace zet::app
