#pragma once
// The "OK" and "Cancel" buttons at the right of a small settings dialog; "Cancel" closes it.
#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace zet::app {

// Adds the row below `layout`'s contents; returns "OK", for the dialog to connect its check to.
inline QPushButton* AddOkCancelRow(QDialog& dialog, QBoxLayout& layout) {
  auto* buttons = new QHBoxLayout;
  layout.addLayout(buttons);
  auto* ok = new QPushButton("OK", &dialog);
  auto* cancel = new QPushButton("Cancel", &dialog);
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return ok;
}

}  // namespace zet::app
