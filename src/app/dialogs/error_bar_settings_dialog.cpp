/*
 * Collects error limits over one modal run. Each press of "Ok" that parses appends to limits_, and
 * Ask hands over the whole list when the window closes.
 */
#include "app/dialogs/error_bar_settings_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "view/error_bar_settings.h"

namespace zet::app {

ErrorBarSettingsDialog::ErrorBarSettingsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("error bar setings");
  limiting_ = new QCheckBox("limiting value of sigma", this);  // shown; no command reads it
  field_ = new QLineEdit(view::ErrorLimitDefaultText, this);
  field_->setAccessibleName("limit");
  auto* ok = new QPushButton("Ok", this);
  connect(ok, &QPushButton::clicked, this, &ErrorBarSettingsDialog::PressOk);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(limiting_);
  layout->addWidget(field_);
  layout->addWidget(ok);
}

std::vector<base::Real> ErrorBarSettingsDialog::Ask() {
  limits_.clear();
  exec();
  return std::exchange(limits_, {});
}

void ErrorBarSettingsDialog::PressOk() {
  // Text that does not parse adds nothing. Pressing "Ok" twice on the same valid text adds that
  // limit twice.
  if (const auto limit = view::ParseErrorLimitField(field_->text().toStdString()))
    limits_.push_back(*limit);
}

}  // namespace zet::app
