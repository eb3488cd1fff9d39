#include "app/dialogs/scale_axes_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zet::app {

ScaleAxesDialog::ScaleAxesDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Scale axes");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Time", this), 0, 0);
  grid->addWidget(new QLabel("Signal", this), 1, 0);
  for (int i = 0; i < 4; ++i) {
    edits_[i] = new QLineEdit(this);
    grid->addWidget(edits_[i], i / 2, 1 + i % 2);
  }
  auto* ok = new QPushButton("Ok", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &ScaleAxesDialog::PressOk);
  grid->addWidget(ok, 2, 2);
}

void ScaleAxesDialog::SetFields(const Fields& fields, bool valuesEnabled) {
  for (int i = 0; i < 4; ++i) edits_[i]->setText(fields[i]);
  edits_[2]->setEnabled(valuesEnabled);
  edits_[3]->setEnabled(valuesEnabled);
}

ScaleAxesDialog::Fields ScaleAxesDialog::CurrentFields() const {
  Fields fields;
  for (int i = 0; i < 4; ++i) fields[i] = edits_[i]->text();
  return fields;
}

void ScaleAxesDialog::PressOk() {
  if (!rule_ || rule_(CurrentFields())) accept();
}

}  // namespace zet::app
