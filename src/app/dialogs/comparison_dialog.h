#pragma once
// "Choose comparison star": the channel with a known magnitude, the magnitude, and whether the
// data are reversed magnitudes. "OK" is read by reduction::ParseComparisonFields; the list keeps
// its choice, and a bad entry's caption stays until the next "OK".
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <optional>

#include "reduction/comparison_solution.h"

namespace zet::app {

class ComparisonDialog : public QDialog {
 public:
  explicit ComparisonDialog(QWidget* parent);

  // Shows channel `channel` of 1..`shownChannels` and `magnitude`; the choice "OK" made (its
  // Valid false for a bad entry, which also closes the dialog), or nullopt for "Cancel".
  std::optional<reduction::ComparisonChoice> Ask(int shownChannels, int channel,
                                                 base::Real magnitude);

 private:
  void PressOk();

  QSpinBox* channel_ = nullptr;
  QLineEdit* magnitude_ = nullptr;
  QComboBox* kind_ = nullptr;
  int shownChannels_ = 0;
  std::optional<reduction::ComparisonChoice> accepted_;
};

}  // namespace zet::app
