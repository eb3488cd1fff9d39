#pragma once
// "Form36" ("Save Data As Setings"): how absent cells are written. The first entry is selected
// whenever the dialog comes up; "Ok" and "Cancel" close it.
#include <QComboBox>
#include <QDialog>
#include <optional>
#include <string>

namespace zet::app {

class SaveDataSettingsDialog : public QDialog {
 public:
  struct Outcome {
    std::optional<std::string> Token;  // the entry last chosen, if any: in force either way
    bool Confirmed = false;            // closed with "Ok"
  };

  explicit SaveDataSettingsDialog(QWidget* parent);
  Outcome Ask();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QComboBox* choice_;
  std::optional<std::string> chosen_;
};

}  // namespace zet::app
