#pragma once
// "period correction": the period to refine with the degrees of its model. The fields keep what
// was typed between openings; empty ones are filled while a document is open. "Ok" is accepted
// by analysis::ParsePeriodCorrectionFields.
#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "analysis/period_correction.h"

namespace zet::app {

class PeriodCorrectionDialog : public QDialog {
 public:
  static constexpr const char* Caption = "period correction";

  struct Context {
    bool DocumentOpen = false;
    char DecimalPoint = '.';
    base::Real LightElementsPeriod = 1;
    int PolynomialDegree = 0;
    int HarmonicDegree = 1;  // the periodogram's
  };

  explicit PeriodCorrectionDialog(QWidget* parent);

  // The confirmed request, or nullopt when cancelled.
  std::optional<analysis::PeriodCorrectionRequest> Ask(const Context& context);

 private:
  analysis::PeriodCorrectionFields Fields() const;
  void PressOk();

  QLineEdit* period_ = nullptr;
  QLineEdit* degree_ = nullptr;
  QLineEdit* harmonics_ = nullptr;
  char decimalPoint_ = '.';
  std::optional<analysis::PeriodCorrectionRequest> accepted_;
};

}  // namespace zet::app
