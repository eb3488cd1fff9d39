#include "app/dialogs/import_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <variant>

#include "app/dialogs/ok_cancel_row.h"

namespace zet::app {
namespace {

constexpr std::array<const char*, 7> FieldCaptions{"time column",   "value columns", "band column",
                                                   "object column", "flux",          "quality mask",
                                                   "time scale"};

// Where each shell option's refusal is shown.
constexpr std::array<const char*, 7> FieldOptions{"time", "columns",      "band",      "object",
                                                  "flux", "quality-mask", "time-scale"};

std::array<std::string*, 7> Targets(formats::ImportFields& fields) {
  return {&fields.Time, &fields.Columns,     &fields.Band, &fields.Object,
          &fields.Flux, &fields.QualityMask, &fields.Scale};
}

}  // namespace

ImportDialog::ImportDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i] = new QLineEdit(this);
    fields_[i]->setAccessibleName(FieldCaptions[i]);
    form->addRow(FieldCaptions[i], fields_[i]);
  }
  fields_[1]->setPlaceholderText("every numeric column");
  fields_[4]->setPlaceholderText("pdcsap");
  fields_[6]->setPlaceholderText("as the file says");
  layout->addLayout(form);
  errors_ = new QCheckBox("errors as channels", this);
  delimited_ = new QCheckBox(".dat as a delimited table", this);
  layout->addWidget(errors_);
  layout->addWidget(delimited_);
  refusal_ = new QLabel(this);
  refusal_->setAccessibleName("refusal");
  layout->addWidget(refusal_);
  layout->addLayout(OkCancelRow(*this, "OK", [this] { PressOk(); }));
}

formats::ImportFields ImportDialog::Fields() const {
  formats::ImportFields fields;
  const auto targets = Targets(fields);
  for (std::size_t i = 0; i < fields_.size(); ++i)
    *targets[i] = fields_[i]->text().trimmed().toStdString();
  fields.Errors = errors_->isChecked();
  fields.Delimited = delimited_->isChecked();
  return fields;
}

void ImportDialog::PressOk() {
  auto parsed = formats::ParseImportFields(Fields());
  if (const auto* refusal = std::get_if<formats::ImportRefusal>(&parsed)) {
    QString field;
    for (std::size_t i = 0; i < FieldOptions.size(); ++i)
      if (refusal->Field == FieldOptions[i]) field = FieldCaptions[i];
    refusal_->setText(field + ": " + QString::fromStdString(refusal->Reason));
    return;
  }
  refusal_->clear();
  accepted_ = std::get<formats::ImportRequest>(std::move(parsed));
  accept();
}

std::optional<formats::ImportRequest> ImportDialog::Ask(const formats::ImportRequest& current) {
  formats::ImportFields shown = formats::ImportFieldsOf(current);
  const auto targets = Targets(shown);
  for (std::size_t i = 0; i < fields_.size(); ++i)
    fields_[i]->setText(QString::fromStdString(*targets[i]));
  errors_->setChecked(shown.Errors);
  delimited_->setChecked(shown.Delimited);
  accepted_.reset();
  refusal_->clear();
  exec();
  return accepted_;
}

}  // namespace zet::app
