#pragma once
// "ZET: Polynomial": the model of the main fit as seven text fields and its switches. The fields
// and switches keep what was typed between openings; "Ok" is accepted by
// analysis::ParsePolynomialFields.
// The computation is analysis/polynomial_fit; the shell's counterpart cli/fit_command.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <optional>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/period_resampling.h"
#include "app/dialogs/shared_switches.h"

namespace zet::app {

class PolynomialDialog : public QDialog {
 public:
  static constexpr const char* Caption = "ZET: Polynomial";

  // What the dialog needs besides the model in force.
  struct Context {
    char DecimalPoint = '.';
    bool ErrorPairsOn = false;           // "use sigma" is offered, and checked, only then
    base::Real LightElementsPeriod = 1;  // a double click on a period label copies it
  };

  explicit PolynomialDialog(QWidget* parent);

  // Runs the dialog: `current` with the model typed and the switches shown, or nullopt when
  // cancelled. `shared` holds the switches the periodogram dialog shows too.
  std::optional<analysis::FitSettings> Ask(const analysis::FitSettings& current,
                                           const Context& context, SharedSwitches& shared);
  // The refits of the period corrections typed at the last "Ok" (analysis's
  // ParsePeriodResamplingFields accepts the field).
  const analysis::PeriodResamplingRequest& CorrectionRefits() const { return refits_; }
  // The numbers of a settings file read since, in place of what was typed.
  void Show(const analysis::FitSettings& settings);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  analysis::PolynomialFields Fields() const;
  void SetFields(const analysis::PolynomialFields& fields);
  void ReadSwitches(analysis::FitSettings& settings) const;
  void PressOk();

  // One per row of table::FitFieldTable, in its order; the period fields also by period.
  std::vector<QLineEdit*> edits_;
  std::array<QLineEdit*, 3> periods_{};
  std::array<QLabel*, 3> periodLabels_{};
  QCheckBox* symmetric_ = nullptr;
  QCheckBox* autoMeanTime_ = nullptr;
  QCheckBox* roundMeanTime_ = nullptr;
  QCheckBox* useSigma_ = nullptr;
  QCheckBox* allChannels_ = nullptr;
  QCheckBox* visibleData_ = nullptr;
  std::array<QCheckBox*, 3> corrections_{};
  QLineEdit* refitsField_ = nullptr;
  analysis::PeriodResamplingRequest refits_;
  QCheckBox* doublePhase_ = nullptr;  // shown and kept; no computation reads it

  // Valid while Ask runs.
  const analysis::FitSettings* current_ = nullptr;
  const Context* context_ = nullptr;
  std::optional<analysis::FitSettings> accepted_;
};

}  // namespace zet::app
