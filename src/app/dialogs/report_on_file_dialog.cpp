/*
 * Builds a small fixed-content window whose OK button closes it with the accepted result.
 */
#include "app/dialogs/report_on_file_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zet::app {

ReportOnFileDialog::ReportOnFileDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Отчет о файле"));
  auto* layout = new QVBoxLayout(this);
  // No member keeps these labels; the dialog, as their parent, deletes them.
  for (int i = 0; i < 3; ++i) layout->addWidget(new QLabel(QString(), this));
  auto* ok = new QPushButton("OK", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok);
  resize(300, 150);
}

}  // namespace zet::app
