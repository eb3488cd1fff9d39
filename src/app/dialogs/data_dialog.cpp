/*
 * Builds a window of constant texts and an empty titled frame; the two counts are literals, not
 * computed from any data, and its button simply closes the dialog as accepted.
 */
#include "app/dialogs/data_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zet::app {

DataDialog::DataDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Данные"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Number of Maxima = 13", this));
  layout->addWidget(new QLabel("Number of minima = 12", this));
  auto* means = new QGroupBox("Mean values", this);
  means->setMinimumSize(220, 60);
  layout->addWidget(means);
  auto* ok = new QPushButton("OK", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok);
}

}  // namespace zet::app
