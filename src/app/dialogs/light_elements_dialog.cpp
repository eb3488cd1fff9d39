/*
 * Edits the three light elements as text and returns them once "OK" has accepted them. Ask
 * refreshes the fields where needed and waits in exec; meanwhile PressOk parses the text and
 * leaves its result in accepted_, which Ask then hands out. Between calls shown_ remembers which
 * elements the text stands for.
 */
#include "app/dialogs/light_elements_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <utility>
#include <variant>

#include "app/dialogs/ok_cancel_row.h"

namespace zet::app {
namespace {

// Exact comparison without tolerance: the smallest difference in one element counts as a change
// made elsewhere.
bool Same(const analysis::PhaseElements& a, const analysis::PhaseElements& b) {
  return a.P == b.P && a.T0 == b.T0 && a.Q == b.Q;
}

}  // namespace

LightElementsDialog::LightElementsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* form = new QFormLayout(this);
  auto field = [this, form](const char* name, const char* text) {
    auto* edit = new QLineEdit(text, this);
    edit->setAccessibleName(name);
    form->addRow(name, edit);
    return edit;
  };
  period_ = field(PeriodField, "1");
  epoch_ = field(EpochField, "0");
  quadratic_ = field(QuadraticField, "0");
  const char* hint = "T_E=T_0+P*E+Q*E^2";
  quadratic_->setToolTip(hint);
  form->addRow(new QLabel(hint, this));

  form->addRow(OkCancelRow(*this, "OK", [this] { PressOk(); }));
}

std::optional<analysis::PhaseElements> LightElementsDialog::Ask(
    const analysis::PhaseElements& current, char decimalPoint) {
  // shown_ is empty on the first call, so the starting texts 1, 0 and 0 give way to `current`.
  // Later, equal elements leave the text alone, even text typed before a "Cancel".
  if (!shown_ || !Same(*shown_, current)) SetFields(analysis::FieldsOf(current));
  shown_ = current;
  decimalPoint_ = decimalPoint;
  accepted_.reset();
  exec();
  // Confirmed elements become the ones shown, so a next call that passes them back keeps the text.
  if (accepted_) shown_ = accepted_;
  return std::exchange(accepted_, std::nullopt);
}

analysis::LightElementFields LightElementsDialog::Fields() const {
  return {period_->text().toStdString(), epoch_->text().toStdString(),
          quadratic_->text().toStdString()};
}

void LightElementsDialog::SetFields(const analysis::LightElementFields& fields) {
  period_->setText(QString::fromStdString(fields.Period));
  epoch_->setText(QString::fromStdString(fields.Epoch));
  quadratic_->setText(QString::fromStdString(fields.Quadratic));
}

void LightElementsDialog::PressOk() {
  const auto result = analysis::ParseLightElementFields(Fields(), decimalPoint_);
  if (const auto* accepted = std::get_if<analysis::LightElementsAccepted>(&result)) {
    SetFields(accepted->Shown);
    accepted_ = accepted->Elements;
    accept();
    return;
  }
  // Nothing happens but the normalised fields: no message, the dialog stays open.
  SetFields(std::get<analysis::LightElementsRefused>(result).Shown);
}

}  // namespace zet::app
