#include "app/dialogs/error_bar_settings_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "view/error_bar_settings.h"

namespace zet::app {

ErrorBarSettingsDialog::ErrorBarSettingsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("error bar setings");
  limiting_ = new QCheckBox("limiting value of sigma", this);  // shown; no command reads it
  field_ = new QLineEdit(view::ErrorLimitDefaultText, this);
  auto* ok = new QPushButton("Ok", this);
  connect(ok, &QPushButton::clicked, this, &ErrorBarSettingsDialog::PressOk);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(limiting_);
  layout->addWidget(field_);
  layout->addWidget(ok);
}

void ErrorBarSettingsDialog::PressOk() {
  if (ok_) ok_(field_->text());
}

}  // namespace zet::app
