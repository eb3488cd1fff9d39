#include "app/dialogs/line_interval_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "analysis/binning.h"

namespace zet::app {

LineIntervalDialog::LineIntervalDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  count_ = new QLineEdit("90", this);
  count_->setAccessibleName("number of intervals");
  form->addRow("number of intervals", count_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &LineIntervalDialog::PressOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<int> LineIntervalDialog::Ask() {
  accepted_.reset();
  exec();
  return std::exchange(accepted_, std::nullopt);
}

void LineIntervalDialog::Show(int intervals) {
  count_->setText(QString::number(intervals));
}

void LineIntervalDialog::PressOk() {
  int count = 0;
  if (!analysis::ParseLineIntervalCount(count_->text().toStdString(), count)) return;
  accepted_ = count;
  accept();
}

}  // namespace zet::app
