#pragma once
// "ZET: Polynomial": the model of the main fit as seven text fields and its switches. The fields
// keep their texts between openings; whether "Ok" is accepted is decided by the rule the command
// passes in.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>

#include "analysis/fit_settings.h"

namespace zet::app {

class PolynomialDialog : public QDialog {
 public:
  static constexpr const char* Caption = "ZET: Polynomial";

  explicit PolynomialDialog(QWidget* parent);

  analysis::PolynomialFields Fields() const;
  void SetFields(const analysis::PolynomialFields& fields);
  // The switches of the model as the check boxes show them, into `settings`; and back.
  void ReadSwitches(analysis::FitSettings& settings) const;
  void ShowSwitches(const analysis::FitSettings& settings);

  QLineEdit* DegreeField() const { return degree_; }
  QLineEdit* PeriodField(int p) const { return periods_[p]; }       // p = 0..2
  QLineEdit* HarmonicsField(int p) const { return harmonics_[p]; }  // p = 0..2
  QLabel* PeriodLabel(int p) const { return periodLabels_[p]; }
  QCheckBox* SymmetricBox() const { return symmetric_; }
  QCheckBox* AutoMeanTimeBox() const { return autoMeanTime_; }
  QCheckBox* RoundMeanTimeBox() const { return roundMeanTime_; }
  QCheckBox* UseSigmaBox() const { return useSigma_; }
  QCheckBox* AllChannelsBox() const { return allChannels_; }
  QCheckBox* VisibleDataBox() const { return visibleData_; }
  QCheckBox* CorrectionBox(int p) const { return corrections_[p]; }
  QCheckBox* DoublePhaseBox() const { return doublePhase_; }

  // Called on "Ok"; the dialog closes only when it returns true.
  void SetAcceptRule(std::function<bool()> rule) { rule_ = std::move(rule); }
  void PressOk();
  // A double click on the label of period p (0..2).
  void SetPeriodLabelAction(std::function<void(int)> action) { labelAction_ = std::move(action); }
  void DoubleClickPeriodLabel(int p);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* degree_ = nullptr;
  std::array<QLineEdit*, 3> periods_{};
  std::array<QLineEdit*, 3> harmonics_{};
  std::array<QLabel*, 3> periodLabels_{};
  QCheckBox* symmetric_ = nullptr;
  QCheckBox* autoMeanTime_ = nullptr;
  QCheckBox* roundMeanTime_ = nullptr;
  QCheckBox* useSigma_ = nullptr;
  QCheckBox* allChannels_ = nullptr;
  QCheckBox* visibleData_ = nullptr;
  std::array<QCheckBox*, 3> corrections_{};
  QCheckBox* doublePhase_ = nullptr;
  std::function<bool()> rule_;
  std::function<void(int)> labelAction_;
};

}  // namespace zet::app
