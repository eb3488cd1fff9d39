#include "app/dialogs/time_scale_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <variant>

#include "app/dialogs/ok_cancel_row.h"
#include "session/import_choices.h"

namespace zet::app {

TimeScaleDialog::TimeScaleDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  field_ = new QLineEdit(this);
  field_->setAccessibleName("time scale");
  form->addRow("time scale", field_);
  layout->addLayout(form);
  refusal_ = new QLabel(this);
  refusal_->setAccessibleName("refusal");
  layout->addWidget(refusal_);
  layout->addLayout(OkCancelRow(*this, "OK", [this] { PressOk(); }));
}

void TimeScaleDialog::PressOk() {
  const auto parsed = session::TimeScaleOfField(field_->text().trimmed().toStdString());
  if (const auto* refusal = std::get_if<std::string>(&parsed)) {
    refusal_->setText(QString::fromStdString(*refusal));
    return;
  }
  refusal_->clear();
  accepted_ = std::get<table::TimeScale>(parsed);
  accept();
}

std::optional<table::TimeScale> TimeScaleDialog::Ask(const table::TimeScale& current) {
  field_->setText(QString::fromStdString(table::TimeScaleText(current)));
  accepted_.reset();
  refusal_->clear();
  exec();
  return accepted_;
}

}  // namespace zet::app
