/*
 * Asks for a count of intervals: Ask waits in exec while PressOk checks the text and stores an
 * accepted number in accepted_ for Ask to return.
 */
#include "app/dialogs/line_interval_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <utility>

#include "analysis/binning.h"
#include "app/dialogs/ok_cancel_row.h"

namespace zet::app {

LineIntervalDialog::LineIntervalDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  count_ = new QLineEdit("90", this);
  count_->setAccessibleName("number of intervals");
  form->addRow("number of intervals", count_);
  layout->addLayout(OkCancelRow(*this, "OK", [this] { PressOk(); }));
}

std::optional<int> LineIntervalDialog::Ask() {
  // Drops any earlier result, so that "Cancel" gives nullopt.
  accepted_.reset();
  exec();
  return std::exchange(accepted_, std::nullopt);
}

void LineIntervalDialog::Show(int intervals) {
  count_->setText(QString::number(intervals));
}

void LineIntervalDialog::PressOk() {
  int count = 0;
  // A refused text stays in the field and the dialog stays open for another try.
  if (!analysis::ParseLineIntervalCount(count_->text().toStdString(), count)) return;
  accepted_ = count;
  accept();
}

}  // namespace zet::app
