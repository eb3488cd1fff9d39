#pragma once
// "ZET: Periodogram parameters": the scan's fields, the time span and the D_phi line with its red
// hint, the switches it shares with the Polynomial dialog, and the list of nights for the batch
// mode. The command runs the check on every change and shows its outcome here.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "analysis/periodogram_settings.h"

namespace zet::app {

class PeriodogramDialog : public QDialog {
 public:
  static constexpr const char* Caption = "ZET: Periodogram parameters";

  explicit PeriodogramDialog(QWidget* parent);

  analysis::PeriodogramFields Fields() const;
  void SetFields(const analysis::PeriodogramFields& fields);
  // The outcome of the check: normalised period fields, the two lines, the hint, "OK".
  void ShowCheck(const analysis::PeriodogramCheck& check);

  void SetListLines(const std::vector<std::string>& lines);
  std::vector<std::string> ListLines() const;

  // Runs when a field the check reads changes; `batchToggled` when it was "Batch mode".
  void SetChanged(std::function<void(bool batchToggled)> changed) { changed_ = std::move(changed); }
  void SetLaflerClicked(std::function<void(bool)> clicked) { lafler_ = std::move(clicked); }

  QLineEdit* MinPeriodField() const { return minPeriod_; }
  QLineEdit* MaxPeriodField() const { return maxPeriod_; }
  QLineEdit* TrendDegreeField() const { return trendDegree_; }
  QLineEdit* HarmonicDegreeField() const { return harmonicDegree_; }
  QLineEdit* FrequencyCountField() const { return frequencyCount_; }
  QCheckBox* BatchModeBox() const { return batchMode_; }
  QCheckBox* UsedSigmaBox() const { return usedSigma_; }
  QCheckBox* AllChannelsBox() const { return allChannels_; }
  QCheckBox* LaflerBox() const { return laflerKinmanKholopov_; }
  QLabel* DeltaTLabel() const { return deltaT_; }
  QLabel* DPhiLabel() const { return dPhi_; }
  QLabel* HintLabel() const { return hint_; }
  QPushButton* OkButton() const { return ok_; }
  QListWidget* List() const { return list_; }

 private:
  void Changed(bool batchToggled);

  QLineEdit* minPeriod_ = nullptr;
  QLineEdit* maxPeriod_ = nullptr;
  QLineEdit* trendDegree_ = nullptr;
  QLineEdit* harmonicDegree_ = nullptr;
  QLineEdit* frequencyCount_ = nullptr;
  QCheckBox* batchMode_ = nullptr;
  QCheckBox* usedSigma_ = nullptr;
  QCheckBox* allChannels_ = nullptr;
  QCheckBox* laflerKinmanKholopov_ = nullptr;
  QLabel* deltaT_ = nullptr;
  QLabel* dPhi_ = nullptr;
  QLabel* hint_ = nullptr;
  QPushButton* ok_ = nullptr;
  QListWidget* list_ = nullptr;
  std::function<void(bool)> changed_;
  std::function<void(bool)> lafler_;
  bool showing_ = false;  // the dialog is writing its own fields: no change to report
};

}  // namespace zet::app
