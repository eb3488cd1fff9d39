/*
 * Asks one yes/no question modally: the box is loaded from the caller's settings, and a new
 * settings value is returned only after acceptance, so a cancelled change never reaches the
 * caller.
 */
#include "app/dialogs/all_in_one_settings_dialog.h"

#include <QVBoxLayout>

#include "app/dialogs/ok_cancel_row.h"

namespace zet::app {

AllInOneSettingsDialog::AllInOneSettingsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  lines_ = new QCheckBox(LinesBox, this);
  layout->addWidget(lines_);
  layout->addLayout(OkCancelRow(*this, "Ok", [this] { accept(); }));
}

std::optional<view::AllInOneSettings> AllInOneSettingsDialog::Ask(
    const view::AllInOneSettings& current) {
  lines_->setChecked(current.LinesForNotVariable);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return view::AllInOneSettings{lines_->isChecked()};
}

}  // namespace zet::app
