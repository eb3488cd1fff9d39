#include "app/dialogs/periodogram_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zet::app {

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Replaces the text only when it differs, so the cursor stays where the user types.
void SetText(QLineEdit* field, const QString& text) {
  if (field->text() != text) field->setText(text);
}

}  // namespace

PeriodogramDialog::PeriodogramDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  auto* grid = new QGridLayout;
  left->addLayout(grid);
  analysis::PeriodogramFields initial = analysis::FieldsOf(analysis::PeriodogramSettings{});
  int row = 0;
  auto field = [this, grid, &row](const char* caption, const QString& text) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    auto* edit = new QLineEdit(text, this);
    edit->setAccessibleName(caption);
    grid->addWidget(edit, row++, 1);
    return edit;
  };
  for (const table::PeriodogramField& entry : table::PeriodogramFieldTable())
    edits_.push_back(field(entry.Label, Text(entry.Text(initial))));
  grid->addWidget(new QLabel("method", this), row, 0);
  method_ = new QComboBox(this);
  method_->setAccessibleName("method");
  for (const char* name : {"ls", "pdm", "bls", "aov"}) method_->addItem(name);
  grid->addWidget(method_, row++, 1);
  bins_ = field("PDM bins", "10");
  covers_ = field("PDM covers", "1");
  durations_ = field("BLS durations", "");

  batchMode_ = new QCheckBox("Batch mode", this);
  usedSigma_ = new QCheckBox("used sigma", this);
  allChannels_ = new QCheckBox("for all channels", this);
  laflerKinmanKholopov_ = new QCheckBox("Lafler-Kinman-Kholopov", this);
  for (QCheckBox* box : {batchMode_, usedSigma_, allChannels_, laflerKinmanKholopov_})
    left->addWidget(box);

  deltaT_ = new QLabel("Delta t=", this);
  deltaT_->setAccessibleName("Delta t");
  dPhi_ = new QLabel("D_phi=", this);
  dPhi_->setAccessibleName("D_phi");
  hint_ = new QLabel(this);
  hint_->setAccessibleName("hint");
  QPalette red = hint_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  hint_->setPalette(red);
  for (QLabel* label : {deltaT_, dPhi_, hint_}) left->addWidget(label);

  auto* buttons = new QHBoxLayout;
  left->addLayout(buttons);
  ok_ = new QPushButton("OK", this);
  ok_->setDefault(true);
  ok_->setEnabled(false);
  auto* cancel = new QPushButton("Cancel", this);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  list_ = new QListWidget(this);
  list_->setAccessibleName("nights");
  list_->setMinimumWidth(180);
  layout->addWidget(list_);

  for (QLineEdit* edit : edits_)
    connect(edit, &QLineEdit::textChanged, this, [this] { Changed(false); });
  for (QLineEdit* edit : {bins_, covers_, durations_})
    connect(edit, &QLineEdit::textChanged, this, [this] { Changed(false); });
  connect(method_, &QComboBox::currentIndexChanged, this, [this] { Changed(false); });
  connect(batchMode_, &QCheckBox::toggled, this, [this] { Changed(true); });
  connect(allChannels_, &QCheckBox::toggled, this, [this] { Changed(false); });
  connect(laflerKinmanKholopov_, &QCheckBox::clicked, this, [this](bool checked) {
    if (prompter_) prompter_->Inform("ZET", checked ? "true" : "false");
  });
}

std::optional<PeriodogramDialog::Confirmed> PeriodogramDialog::Ask(const Context& context,
                                                                   SharedSwitches& shared,
                                                                   Prompter& prompter) {
  usedSigma_->setEnabled(context.ErrorPairsOn);
  usedSigma_->setChecked(context.ErrorPairsOn);
  allChannels_->setChecked(context.FitAllChannels);
  if (context.NightList) {
    list_->clear();
    for (const std::string& line : *context.NightList) list_->addItem(Text(line));
  }
  context_ = &context;
  prompter_ = &prompter;
  Check(true);
  const int result = exec();
  std::optional<Confirmed> confirmed;
  if (result == QDialog::Accepted) {
    const analysis::PeriodogramCheck check = Check(false);
    std::string refusal;
    const std::optional<analysis::MethodSettings> method = Method(check, refusal);
    if (check.Stored && check.OkEnabled && method) {
      confirmed.emplace();
      confirmed->Settings = check.Values;
      confirmed->Settings.BatchMode = batchMode_->isChecked();
      confirmed->UseSigma = usedSigma_->isChecked();
      confirmed->AllChannels = allChannels_->isChecked();
      confirmed->Nights = ListLines();
      confirmed->Method = *method;
    }
  } else {
    // Nothing the dialog showed is kept: the fields show the settings in force again.
    Show(context.Current);
  }
  context_ = nullptr;
  prompter_ = nullptr;
  shared.AllChannels = allChannels_->isChecked();
  return confirmed;
}

// Replaces the fields without a check, so the labels and the "OK" button keep their state until
// the next Ask.
void PeriodogramDialog::Show(const analysis::PeriodogramSettings& settings) {
  analysis::PeriodogramFields fields = analysis::FieldsOf(settings);
  fields.BatchMode = settings.BatchMode;
  SetFields(fields);
}

analysis::PeriodogramCheck PeriodogramDialog::Check(bool showMessages) {
  const analysis::PeriodogramFields fields = Fields();
  std::vector<std::string> messages;
  const base::Real deltaT =
      fields.BatchMode ? analysis::BatchTimeSpan(ListLines(), messages) : context_->DocumentSpan;
  analysis::PeriodogramCheck check =
      analysis::CheckPeriodogramFields(fields, deltaT, context_->DecimalPoint);
  SetFields(check.Shown);
  deltaT_->setText(Text(check.DeltaTText));
  dPhi_->setText(Text(check.DPhiText));
  hint_->setText(Text(check.Hint));
  ok_->setEnabled(check.OkEnabled);
  std::string refusal;
  if (check.OkEnabled && !Method(check, refusal)) {
    hint_->setText(Text(refusal));
    ok_->setEnabled(false);
  }
  if (showMessages)
    for (const std::string& message : messages)
      prompter_->Inform("ZET", QString::fromStdString(message));
  return check;
}

std::optional<analysis::MethodSettings> PeriodogramDialog::Method(
    const analysis::PeriodogramCheck& check, std::string& refusal) const {
  const analysis::MethodFields fields{method_->currentText().toStdString(),
                                      bins_->text().toStdString(), covers_->text().toStdString(),
                                      durations_->text().toStdString(),
                                      context_ && context_->ValuesAreFluxes};
  return analysis::CheckMethodFields(fields, check.Values, batchMode_->isChecked(),
                                     allChannels_->isChecked(), refusal);
}

void PeriodogramDialog::Changed(bool batchToggled) {
  // Ignores the dialog's own writes, and changes made while Ask is not running, when there is no
  // context to check against.
  if (!showing_ && context_) Check(batchToggled);
}

analysis::PeriodogramFields PeriodogramDialog::Fields() const {
  analysis::PeriodogramFields fields;
  const auto table = table::PeriodogramFieldTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i].Text(fields) = edits_[i]->text().toStdString();
  fields.BatchMode = batchMode_->isChecked();
  return fields;
}

void PeriodogramDialog::SetFields(const analysis::PeriodogramFields& fields) {
  showing_ = true;
  analysis::PeriodogramFields shown = fields;
  const auto table = table::PeriodogramFieldTable();
  for (std::size_t i = 0; i < table.size(); ++i) SetText(edits_[i], Text(table[i].Text(shown)));
  batchMode_->setChecked(fields.BatchMode);
  showing_ = false;
}

// Reads the nights back from the widget in row order; an empty list gives an empty vector.
std::vector<std::string> PeriodogramDialog::ListLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < list_->count(); ++i) lines.push_back(list_->item(i)->text().toStdString());
  return lines;
}

}  // namespace zet::app
