/*
 * Asks for the number of points and the maximal interval of a running mean. Ask formats the given
 * values into the fields, blocks in exec and returns what PressOk left in accepted_, or nullopt if
 * nothing was accepted. Parsing and formatting both use the decimal point that Ask was given.
 */
#include "app/dialogs/running_mean_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <utility>
#include <variant>

#include "app/dialogs/ok_cancel_row.h"

namespace zet::app {

RunningMeanDialog::RunningMeanDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  points_ = new QLineEdit(this);
  points_->setAccessibleName("Number of points");
  form->addRow("Number of points", points_);
  interval_ = new QLineEdit(this);
  interval_->setAccessibleName("Maximal interval");
  form->addRow("Maximal interval", interval_);
  layout->addLayout(OkCancelRow(*this, "OK", [this] { PressOk(); }));
}

std::optional<analysis::RunningMeanAccepted> RunningMeanDialog::Ask(int points, base::Real interval,
                                                                    char decimalPoint) {
  // Kept in a member because PressOk runs inside exec and needs the same character to read the
  // interval back.
  decimalPoint_ = decimalPoint;
  const analysis::RunningMeanFields fields =
      analysis::RunningMeanFieldsOf(points, interval, decimalPoint);
  // Both texts are replaced at each opening, so text typed before a cancel is not seen again.
  points_->setText(QString::fromStdString(fields.Points));
  interval_->setText(QString::fromStdString(fields.Interval));
  accepted_.reset();
  exec();
  return std::exchange(accepted_, std::nullopt);
}

void RunningMeanDialog::PressOk() {
  const auto parsed = analysis::ParseRunningMeanFields(
      {points_->text().toStdString(), interval_->text().toStdString()}, decimalPoint_);
  if (const auto* refused = std::get_if<analysis::RunningMeanRefused>(&parsed)) {
    // Only the interval is rewritten with the parser's text; the number of points stays as typed,
    // and the dialog stays open.
    interval_->setText(QString::fromStdString(refused->Shown.Interval));
    return;
  }
  const auto& ok = std::get<analysis::RunningMeanAccepted>(parsed);
  interval_->setText(QString::fromStdString(ok.Shown.Interval));
  accepted_ = ok;
  accept();
}

}  // namespace zet::app
