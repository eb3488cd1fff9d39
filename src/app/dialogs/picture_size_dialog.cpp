#include "app/dialogs/picture_size_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <variant>

namespace zet::app {
namespace {

// Indexed in parallel with numbers_: entry 2, for instance, names the field that Fields copies
// into Radius.
constexpr std::array<const char*, 5> NumberCaptions{"height", "width ", "radius of circle",
                                                    "width of pen ", "size of symbol"};

}  // namespace

PictureSizeDialog::PictureSizeDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  presets_ = new QComboBox(this);
  presets_->setAccessibleName("presets");
  for (const view::ExportPreset& preset : view::ExportPresets) presets_->addItem(preset.Name);
  presets_->setCurrentIndex(-1);  // none chosen at the first opening
  layout->addWidget(presets_);
  auto* form = new QFormLayout();
  for (std::size_t i = 0; i < numbers_.size(); ++i) {
    numbers_[i] = new QLineEdit(this);
    numbers_[i]->setAccessibleName(NumberCaptions[i]);
    form->addRow(NumberCaptions[i], numbers_[i]);
  }
  lines_ = new QLineEdit("1", this);
  lines_->setAccessibleName("size of lines");
  form->addRow("size of lines", lines_);
  layout->addLayout(form);
  colour_ = new QCheckBox("color", this);
  layout->addWidget(colour_);
  paper_ = new QCheckBox("paper style", this);
  layout->addWidget(paper_);
  auto* binned = new QFormLayout();
  bins_ = new QLineEdit("0", this);
  bins_->setAccessibleName("binned means");
  binned->addRow("binned means", bins_);
  layout->addLayout(binned);
  auto* buttons = new QHBoxLayout();
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(presets_, &QComboBox::currentIndexChanged, this,
          [this](int index) { PresetChosen(index); });
  SetFields(view::InitialExportFields());
  PresetChosen(-1);
}

void PictureSizeDialog::PresetChosen(int index) {
  // The numbers can be typed only under the user preset; for other indexes, -1 included, they are
  // shown but locked.
  for (QLineEdit* field : numbers_) field->setEnabled(index == view::UserPreset);
  view::ExportFields fields = Fields();
  view::ApplyPreset(fields, index);
  SetFields(fields);
}

view::ExportFields PictureSizeDialog::Fields() const {
  view::ExportFields fields;
  std::array<std::string*, 5> texts{&fields.Height, &fields.Width, &fields.Radius, &fields.PenWidth,
                                    &fields.SymbolSize};
  for (std::size_t i = 0; i < numbers_.size(); ++i) *texts[i] = numbers_[i]->text().toStdString();
  fields.LineSize = lines_->text().toStdString();
  fields.Colour = colour_->isChecked();
  fields.PaperStyle = paper_->isChecked();
  fields.Bins = bins_->text().toStdString();
  return fields;
}

// Writes the five numeric texts and clears their red marks. The line size and the colour box are
// left as they stand, although Fields reads them too.
void PictureSizeDialog::SetFields(const view::ExportFields& fields) {
  const std::array<const std::string*, 5> texts{&fields.Height, &fields.Width, &fields.Radius,
                                                &fields.PenWidth, &fields.SymbolSize};
  for (std::size_t i = 0; i < numbers_.size(); ++i) {
    numbers_[i]->setText(QString::fromStdString(*texts[i]));
    numbers_[i]->setStyleSheet(QString());
  }
}

void PictureSizeDialog::PressOk() {
  for (QLineEdit* field : numbers_) field->setStyleSheet(QString());
  auto result = view::ParseExportFields(Fields(), *current_);
  if (auto* refusal = std::get_if<view::ExportRefusal>(&result)) {
    *current_ = refusal->Partial;
    // The refused field's enum value is the index into numbers_, so a value of 2 marks the radius.
    numbers_[static_cast<std::size_t>(refusal->Field)]->setStyleSheet("background: red");
    return;
  }
  *current_ = std::get<view::ExportSettings>(result);
  accepted_ = Confirmed{*current_, presets_->currentIndex() == view::DisplayPreset};
  accept();
}

std::optional<PictureSizeDialog::Confirmed> PictureSizeDialog::Ask(view::ExportSettings& current) {
  current_ = &current;
  accepted_.reset();
  // The combo box keeps its index between openings. Applying it again refreshes the texts and
  // removes a red mark left by a refusal that was then cancelled.
  PresetChosen(presets_->currentIndex());
  exec();
  current_ = nullptr;
  return accepted_;
}

}  // namespace zet::app
