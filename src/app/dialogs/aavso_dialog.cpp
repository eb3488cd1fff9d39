#include "app/dialogs/aavso_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <variant>

#include "app/dialogs/ok_cancel_row.h"

namespace zet::app {
namespace {

constexpr std::array<const char*, 8> FieldCaptions{
    "observer code",        "star",       "filter",          "comparison star",
    "comparison magnitude", "check star", "check magnitude", "chart"};

}  // namespace

AavsoDialog::AavsoDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i] = new QLineEdit(this);
    fields_[i]->setAccessibleName(FieldCaptions[i]);
    form->addRow(FieldCaptions[i], fields_[i]);
  }
  layout->addLayout(form);
  transformed_ = new QCheckBox("transformed", this);
  layout->addWidget(transformed_);
  refusal_ = new QLabel(this);
  layout->addWidget(refusal_);
  layout->addLayout(OkCancelRow(*this, "OK", [this] { PressOk(); }));
}

formats::AavsoFieldTexts AavsoDialog::Fields() const {
  formats::AavsoFieldTexts texts;
  std::array<std::string*, 8> targets{&texts.Observer,
                                      &texts.Star,
                                      &texts.Filter,
                                      &texts.ComparisonName,
                                      &texts.ComparisonMagnitude,
                                      &texts.CheckName,
                                      &texts.CheckMagnitude,
                                      &texts.Chart};
  for (std::size_t i = 0; i < fields_.size(); ++i) *targets[i] = fields_[i]->text().toStdString();
  texts.Transformed = transformed_->isChecked();
  return texts;
}

void AavsoDialog::PressOk() {
  const formats::AavsoFieldTexts texts = Fields();
  const auto parsed = formats::ParseAavsoFields(texts);
  if (const auto* refusal = std::get_if<std::string>(&parsed)) {
    refusal_->setText(QString::fromStdString(*refusal));
    return;
  }
  refusal_->clear();
  accepted_ = texts;
  accept();
}

std::optional<formats::AavsoFieldTexts> AavsoDialog::Ask() {
  accepted_.reset();
  refusal_->clear();
  exec();
  return accepted_;
}

}  // namespace zet::app
