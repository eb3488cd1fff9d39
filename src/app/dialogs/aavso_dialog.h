#pragma once
// "AAVSO report": the observer code, the star, the filter, the comparison and check stars with
// their magnitudes, the chart and "transformed". The fields keep what was typed between
// openings; "OK" is accepted by formats::ParseAavsoFields, whose refusal shows under the fields
// while the dialog stays open.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <optional>

#include "formats/aavso.h"

namespace zet::app {

class AavsoDialog : public QDialog {
 public:
  static constexpr const char* Caption = "AAVSO report";

  explicit AavsoDialog(QWidget* parent);

  // The fields as typed, accepted by their one check; nullopt when cancelled.
  std::optional<formats::AavsoFieldTexts> Ask();

 private:
  formats::AavsoFieldTexts Fields() const;
  void PressOk();

  // observer, star, filter, comparison name and magnitude, check name and magnitude, chart
  std::array<QLineEdit*, 8> fields_{};
  QCheckBox* transformed_ = nullptr;
  QLabel* refusal_ = nullptr;
  std::optional<formats::AavsoFieldTexts> accepted_;
};

}  // namespace zet::app
