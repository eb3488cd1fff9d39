#pragma once
// "error bar setings": a limit for the errors. "Ok" runs the command's rule and leaves the
// dialog open; it closes only by its window button.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <functional>

namespace zet::app {

class ErrorBarSettingsDialog : public QDialog {
 public:
  explicit ErrorBarSettingsDialog(QWidget* parent);
  void SetOk(std::function<void(const QString&)> ok) { ok_ = std::move(ok); }
  QLineEdit* Field() const { return field_; }
  void PressOk();

 private:
  QCheckBox* limiting_;
  QLineEdit* field_;
  std::function<void(const QString&)> ok_;
};

}  // namespace zet::app
