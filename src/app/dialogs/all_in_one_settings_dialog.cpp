#include "app/dialogs/all_in_one_settings_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zet::app {

AllInOneSettingsDialog::AllInOneSettingsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  lines_ = new QCheckBox(LinesBox, this);
  layout->addWidget(lines_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("Ok", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<view::AllInOneSettings> AllInOneSettingsDialog::Ask(
    const view::AllInOneSettings& current) {
  lines_->setChecked(current.LinesForNotVariable);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return view::AllInOneSettings{lines_->isChecked()};
}

}  // namespace zet::app
