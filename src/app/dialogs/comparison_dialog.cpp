/*
 * Gathers a channel number, a magnitude and a data kind, and leaves their interpretation to the
 * reduction code. Ask loads the controls and runs the dialog; PressOk parses them into accepted_,
 * which Ask then returns.
 */
#include "app/dialogs/comparison_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/dialogs/ok_cancel_row.h"

namespace zet::app {

ComparisonDialog::ComparisonDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(reduction::ComparisonDialogCaption);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  channel_ = new QSpinBox(this);
  channel_->setRange(1, 2);
  channel_->setValue(2);
  channel_->setAccessibleName("Number of comparison star");
  form->addRow("Number of comparison star", channel_);
  magnitude_ = new QLineEdit("0", this);
  magnitude_->setAccessibleName("Magnitude of the comparison star");
  form->addRow("Magnitude of the comparison star", magnitude_);
  kind_ = new QComboBox(this);
  kind_->addItems({"Magnitude", "Reversed magnitude (Varnek)"});
  layout->addWidget(kind_);

  layout->addLayout(OkCancelRow(*this, "OK", [this] { PressOk(); }));
}

std::optional<reduction::ComparisonChoice> ComparisonDialog::Ask(int shownChannels, int channel,
                                                                 base::Real magnitude) {
  shownChannels_ = shownChannels;
  // The maximum goes first because setValue clamps to the current range: with an old maximum of 2,
  // channel 5 of 8 would become 2. The lower bound of 1 keeps the range valid when no channels are
  // shown.
  channel_->setMaximum(std::max(shownChannels, 1));
  channel_->setValue(channel);
  magnitude_->setText(QString::fromStdString(reduction::MagnitudeFieldText(magnitude)));
  accepted_.reset();
  exec();
  return std::exchange(accepted_, std::nullopt);
}

void ComparisonDialog::PressOk() {
  setWindowTitle(reduction::ComparisonAcceptedCaption);
  reduction::ComparisonFields fields;
  fields.Channel = channel_->value();
  fields.MagnitudeText = magnitude_->text().trimmed().toStdString();
  // Index 1 is the second entry added in the constructor, so the order of the items matters.
  fields.Reversed = kind_->currentIndex() == 1;
  accepted_ = reduction::ParseComparisonFields(fields, shownChannels_);
  if (!accepted_->Valid) setWindowTitle(reduction::BadMagnitudeCaption);
  accept();
}

}  // namespace zet::app
