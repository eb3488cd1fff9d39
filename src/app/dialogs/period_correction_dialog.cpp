/*
 * Collects a period and two polynomial degrees as text and returns them as a parsed request. Ask
 * prepares the fields if a document is open, then waits in exec. PressOk rewrites the period's
 * separator, parses the fields and stores the request in accepted_, from which Ask takes it.
 */
#include "app/dialogs/period_correction_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <utility>

#include "app/dialogs/ok_cancel_row.h"

namespace zet::app {

PeriodCorrectionDialog::PeriodCorrectionDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  auto field = [&](const char* caption) {
    auto* edit = new QLineEdit(this);
    edit->setAccessibleName(caption);
    form->addRow(caption, edit);
    return edit;
  };
  period_ = field("period");
  degree_ = field("degree of the polynomial");
  harmonics_ = field("degree of the trigonometrical polynomial");
  layout->addLayout(OkCancelRow(*this, "Ok", [this] { PressOk(); }));
}

analysis::PeriodCorrectionFields PeriodCorrectionDialog::Fields() const {
  return {period_->text().toStdString(), degree_->text().toStdString(),
          harmonics_->text().toStdString()};
}

std::optional<analysis::PeriodCorrectionRequest> PeriodCorrectionDialog::Ask(
    const Context& context) {
  if (context.DocumentOpen) {
    // The present texts go in and the prepared ones come back, so what was typed takes part in the
    // result. Without an open document the fields are left as they are.
    const analysis::PeriodCorrectionFields fields = analysis::PreparePeriodCorrectionFields(
        Fields(), context.LightElementsPeriod, context.PolynomialDegree, context.HarmonicDegree);
    period_->setText(QString::fromStdString(fields.Period));
    degree_->setText(QString::fromStdString(fields.Degree));
    harmonics_->setText(QString::fromStdString(fields.Harmonics));
  }
  decimalPoint_ = context.DecimalPoint;
  accepted_.reset();
  exec();
  return std::exchange(accepted_, std::nullopt);
}

void PeriodCorrectionDialog::PressOk() {
  // The period is shown with the separator in use, as it is read.
  QString period = period_->text();
  // Both separators become the one in use: with '.', "0,5" turns into "0.5"; with ',', "0.5" turns
  // into "0,5".
  period.replace(',', decimalPoint_).replace('.', decimalPoint_);
  period_->setText(period);
  // Fields reads the widgets, so the period must be written back first. A refusal leaves accepted_
  // empty and the dialog open.
  accepted_ = analysis::ParsePeriodCorrectionFields(Fields(), decimalPoint_);
  if (accepted_) accept();
}

}  // namespace zet::app
