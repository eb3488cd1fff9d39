#pragma once
// "Form36" ("Save Data As Setings"): how absent cells are written. Choosing an entry takes effect
// at once through the callback; "Ok" and "Cancel" close it.
#include <QComboBox>
#include <QDialog>
#include <functional>

namespace zet::app {

class SaveDataSettingsDialog : public QDialog {
 public:
  explicit SaveDataSettingsDialog(QWidget* parent);
  void SetTokenChosen(std::function<void(const QString&)> chosen) { chosen_ = std::move(chosen); }
  QComboBox* Choice() const { return choice_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QComboBox* choice_;
  std::function<void(const QString&)> chosen_;
};

}  // namespace zet::app
