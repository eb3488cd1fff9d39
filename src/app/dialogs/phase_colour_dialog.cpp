/*
 * Runs a modal choice of how points are coloured and returns the confirmed settings. Ask loads the
 * given settings into the controls, keeps a copy in current_ and blocks in exec; PressOk builds
 * its result on that copy and leaves it in accepted_, which Ask hands over once the dialog has
 * closed. ChoiceChanged ties the visibility of the period field to the selected entry.
 */
#include "app/dialogs/phase_colour_dialog.h"

#include <QVBoxLayout>
#include <utility>

#include "app/dialogs/ok_cancel_row.h"

namespace zet::app {

PhaseColourDialog::PhaseColourDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  choice_ = new QComboBox(this);
  choice_->setAccessibleName(ChoiceList);
  // Each entry is its phrase in double quotes, blanks as they stand.
  for (const char* entry : {"\" One color\"", "\"Separate cycles \"", "\"Separate dates\"",
                            "\" Separate years\"", "\"another period\""})
    choice_->addItem(entry);
  // The list index is cast to and from PhaseColourChoice, so the entries above must stand in the
  // order of that enum's values.
  choice_->setCurrentIndex(static_cast<int>(view::PhaseColourChoice::SeparateCycles));
  layout->addWidget(choice_);
  period_ = new QLineEdit("1", this);
  period_->setAccessibleName(PeriodField);
  layout->addWidget(period_);
  layout->addLayout(OkCancelRow(*this, "Ok", [this] { PressOk(); }));
  connect(choice_, &QComboBox::currentIndexChanged, this, &PhaseColourDialog::ChoiceChanged);
  // The index was set before the signal was connected, so the first visibility has to be worked
  // out by hand.
  ChoiceChanged();
}

std::optional<view::PhaseColourSettings> PhaseColourDialog::Ask(
    const view::PhaseColourSettings& current) {
  choice_->setCurrentIndex(static_cast<int>(current.Choice));
  period_->setText(QString::fromStdString(current.AnotherPeriodText));
  // The combo box emits no change signal when the index stays the same, hence the direct call.
  ChoiceChanged();
  current_ = current;
  accepted_.reset();
  exec();
  return std::exchange(accepted_, std::nullopt);
}

void PhaseColourDialog::ChoiceChanged() {
  period_->setVisible(choice_->currentIndex() ==
                      static_cast<int>(view::PhaseColourChoice::AnotherPeriod));
}

void PhaseColourDialog::PressOk() {
  // The field is read only for "another period"; otherwise what it holds stays as typed.
  view::PhaseColourSettings settings = current_;
  settings.Choice = static_cast<view::PhaseColourChoice>(choice_->currentIndex());
  settings.AnotherPeriodText = period_->text().toStdString();
  if (settings.Choice == view::PhaseColourChoice::AnotherPeriod) {
    const std::optional<view::AnotherPeriodAccepted> period =
        view::ParseAnotherPeriod(settings.AnotherPeriodText);
    // accepted_ is still empty here, so cancelling after a refused period gives nullopt.
    if (!period) return;  // stays open, no message
    settings.AnotherPeriod = period->Period;
    settings.AnotherPeriodText = period->Shown;
    period_->setText(QString::fromStdString(period->Shown));
  }
  accepted_ = settings;
  accept();
}

}  // namespace zet::app
