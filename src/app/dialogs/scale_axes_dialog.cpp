/*
 * Fills four text fields, runs modally and returns the values parsed from them. The button handler
 * stores a successful parse in a member and closes the dialog, and Ask then moves that member out,
 * so any other way of closing yields nullopt.
 */
#include "app/dialogs/scale_axes_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>
#include <variant>

namespace zet::app {

ScaleAxesDialog::ScaleAxesDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Scale axes");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Time", this), 0, 0);
  grid->addWidget(new QLabel("Signal", this), 1, 0);
  const char* names[4] = {"Time start", "Time end", "Signal min", "Signal max"};
  for (int i = 0; i < 4; ++i) {
    edits_[i] = new QLineEdit(this);
    edits_[i]->setAccessibleName(names[i]);
    // Two fields to a row after the label column: i = 2 gives row 1, column 1, the signal minimum.
    grid->addWidget(edits_[i], i / 2, 1 + i % 2);
  }
  auto* ok = new QPushButton("Ok", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &ScaleAxesDialog::PressOk);
  grid->addWidget(ok, 2, 2);
}

std::optional<view::ScaleAxesValues> ScaleAxesDialog::Ask(const view::ScaleAxesFields& fields,
                                                          bool valuesEnabled) {
  for (int i = 0; i < 4; ++i) edits_[i]->setText(QString::fromStdString(fields[i]));
  // Disabled fields keep their text, and PressOk still parses it with the rest.
  edits_[2]->setEnabled(valuesEnabled);
  edits_[3]->setEnabled(valuesEnabled);
  accepted_.reset();
  exec();
  return std::exchange(accepted_, std::nullopt);
}

void ScaleAxesDialog::PressOk() {
  view::ScaleAxesFields typed;
  for (int i = 0; i < 4; ++i) typed[i] = edits_[i]->text().toStdString();
  auto parsed = view::ParseScaleAxesFields(typed);
  if (const auto* values = std::get_if<view::ScaleAxesValues>(&parsed)) {
    accepted_ = *values;
    accept();
  }
}

}  // namespace zet::app
