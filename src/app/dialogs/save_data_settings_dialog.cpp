/*
 * Shows a modal list of two entries and returns from one run both the entry picked and whether
 * "Ok" closed it. The pick comes from the list's signal and is not read off the list at the end,
 * so a run where the user leaves the list alone returns no token.
 */
#include "app/dialogs/save_data_settings_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace zet::app {

SaveDataSettingsDialog::SaveDataSettingsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Form36");
  setModal(true);
  choice_ = new QComboBox(this);
  choice_->addItems({"r", "99.9999"});
  choice_->setAccessibleName("deleted points save as ");
  // activated follows a user's choice and not setCurrentIndex, so the reset in showEvent does not
  // count as a pick.
  connect(choice_, &QComboBox::activated, this,
          [this](int index) { chosen_ = choice_->itemText(index).toStdString(); });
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

SaveDataSettingsDialog::Outcome SaveDataSettingsDialog::Ask() {
  chosen_.reset();
  Outcome outcome;
  outcome.Confirmed = exec() == QDialog::Accepted;
  // The token is handed over after "Cancel" too; Confirmed alone tells the two endings apart.
  outcome.Token = std::exchange(chosen_, std::nullopt);
  return outcome;
}

void SaveDataSettingsDialog::showEvent(QShowEvent* event) {
  // The first entry is selected whenever the dialog comes up.
  choice_->setCurrentIndex(0);
  QDialog::showEvent(event);
}

}  // namespace zet::app
