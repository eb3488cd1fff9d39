#pragma once
// "Light elements": period (or a negative frequency), initial epoch and quadratic term of the
// ephemeris T_E = T0 + P E + Q E^2. The fields keep what was typed between openings unless the
// elements changed elsewhere (a settings file); "OK" is accepted by
// analysis::ParseLightElementFields.
#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "analysis/ephemeris.h"

namespace zet::app {

class LightElementsDialog : public QDialog {
 public:
  static constexpr const char* Caption = "Light elements";
  static constexpr const char* PeriodField = "Period or (-frequency) P";
  static constexpr const char* EpochField = "Initial epoch   T0";
  static constexpr const char* QuadraticField = "Q";

  explicit LightElementsDialog(QWidget* parent);

  // Runs the dialog over the elements in force; the accepted elements, or nullopt on "Cancel".
  std::optional<analysis::PhaseElements> Ask(const analysis::PhaseElements& current,
                                             char decimalPoint);

 private:
  analysis::LightElementFields Fields() const;
  void SetFields(const analysis::LightElementFields& fields);
  void PressOk();

  QLineEdit* period_ = nullptr;
  QLineEdit* epoch_ = nullptr;
  QLineEdit* quadratic_ = nullptr;
  // The elements the fields stand for; others in force replace what was typed.
  std::optional<analysis::PhaseElements> shown_;
  char decimalPoint_ = '.';
  std::optional<analysis::PhaseElements> accepted_;
};

}  // namespace zet::app
