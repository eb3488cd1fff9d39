#include "app/dialogs/save_data_settings_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zet::app {

SaveDataSettingsDialog::SaveDataSettingsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Form36");
  setModal(true);
  choice_ = new QComboBox(this);
  choice_->addItems({"r", "99.9999"});
  connect(choice_, &QComboBox::activated, this, [this](int index) {
    if (chosen_) chosen_(choice_->itemText(index));
  });
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("deleted points save as ", this));
  row->addWidget(choice_);
  auto* ok = new QPushButton("Ok", this);
  auto* cancel = new QPushButton("Cancel", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
}

void SaveDataSettingsDialog::showEvent(QShowEvent* event) {
  // The first entry is selected whenever the dialog comes up.
  choice_->setCurrentIndex(0);
  QDialog::showEvent(event);
}

}  // namespace zet::app
