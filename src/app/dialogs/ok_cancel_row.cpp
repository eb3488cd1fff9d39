/*
 * Builds a right-aligned row of a confirming button and "Cancel" for a dialog.
 */
#include "app/dialogs/ok_cancel_row.h"

#include <QPushButton>

namespace zet::app {

// The row is returned unattached, for the caller to place. `pressOk` must close the dialog itself;
// "Cancel" rejects it.
QHBoxLayout* OkCancelRow(QDialog& dialog, const QString& okCaption,
                         const std::function<void()>& pressOk) {
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(okCaption, &dialog);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", &dialog);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, &dialog, pressOk);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return row;
}

}  // namespace zet::app
