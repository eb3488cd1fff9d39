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
  for (const table::RunningMeansField& field : table::RunningMeansFieldTable()) {
    if (!field.Label) continue;
    auto* edit = new QLineEdit(this);
    edit->setAccessibleName(field.Label);
    form->addRow(field.Label, edit);
    edits_.push_back(edit);
  }
  layout->addLayout(OkCancelRow(*this, "OK", [this] { PressOk(); }));
}

std::optional<analysis::RunningMeanAccepted> RunningMeanDialog::Ask(int points, base::Real interval,
                                                                    char decimalPoint) {
  decimalPoint_ = decimalPoint;
  SetFields(analysis::RunningMeanFieldsOf(points, interval, decimalPoint));
  accepted_.reset();
  exec();
  return std::exchange(accepted_, std::nullopt);
}

// The edits in the order of the rows that have a label.
analysis::RunningMeanFields RunningMeanDialog::Fields() const {
  analysis::RunningMeanFields fields;
  auto edit = edits_.begin();
  for (const table::RunningMeansField& field : table::RunningMeansFieldTable())
    if (field.Label) field.Text(fields) = (*edit++)->text().toStdString();
  return fields;
}

void RunningMeanDialog::SetFields(analysis::RunningMeanFields fields) {
  auto edit = edits_.begin();
  for (const table::RunningMeansField& field : table::RunningMeansFieldTable())
    if (field.Label) (*edit++)->setText(QString::fromStdString(field.Text(fields)));
}

void RunningMeanDialog::PressOk() {
  const auto parsed = analysis::ParseRunningMeanFields(Fields(), decimalPoint_);
  if (const auto* refused = std::get_if<analysis::RunningMeanRefused>(&parsed)) {
    SetFields(refused->Shown);
    return;
  }
  const auto& ok = std::get<analysis::RunningMeanAccepted>(parsed);
  SetFields(ok.Shown);
  accepted_ = ok;
  accept();
}

}  // namespace zet::app
