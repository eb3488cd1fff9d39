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
  auto field = [this, grid](const char* caption, const char* text, int row) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    auto* edit = new QLineEdit(text, this);
    edit->setAccessibleName(caption);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  minPeriod_ = field("Minimal period", "0.1", 0);
  maxPeriod_ = field("Maximal period", "1", 1);
  trendDegree_ = field("degree of the polynomial trend", "0", 2);
  harmonicDegree_ = field("degree of the trigonometric polynomial", "1", 3);
  frequencyCount_ = field("Number of test frequences", "1000", 4);
  grid->addWidget(new QLabel("method", this), 5, 0);
  method_ = new QComboBox(this);
  method_->setAccessibleName("method");
  for (const char* name : {"ls", "pdm", "bls", "aov"}) method_->addItem(name);
  grid->addWidget(method_, 5, 1);
  bins_ = field("PDM bins", "10", 6);
  covers_ = field("PDM covers", "1", 7);
  durations_ = field("BLS durations", "", 8);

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

  for (QLineEdit* edit : {minPeriod_, maxPeriod_, trendDegree_, harmonicDegree_, frequencyCount_,
                          bins_, covers_, durations_})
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
  showing_ = true;
  SetText(minPeriod_, Text(check.Shown.MinPeriod));
  SetText(maxPeriod_, Text(check.Shown.MaxPeriod));
  showing_ = false;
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
  // The least-squares scan takes none of the other methods' fields.
  if (method_->currentText() == "ls") return analysis::MethodSettings{};
  const analysis::MethodFields fields{method_->currentText().toStdString(),
                                      bins_->text().toStdString(), covers_->text().toStdString(),
                                      durations_->text().toStdString(),
                                      context_ && context_->ValuesAreFluxes};
  std::optional<analysis::MethodSettings> method = analysis::ParseMethodFields(fields, refusal);
  if (!method) return std::nullopt;
  if (batchMode_->isChecked() || allChannels_->isChecked()) {
    refusal = fields.Method + " searches channel 1 of the document only";
    return std::nullopt;
  }
  refusal = analysis::MethodRefusal(*method, check.Values);
  if (!refusal.empty()) return std::nullopt;
  return method;
}

void PeriodogramDialog::Changed(bool batchToggled) {
  if (!showing_ && context_) Check(batchToggled);
}

analysis::PeriodogramFields PeriodogramDialog::Fields() const {
  analysis::PeriodogramFields fields;
  fields.MinPeriod = minPeriod_->text().toStdString();
  fields.MaxPeriod = maxPeriod_->text().toStdString();
  fields.TrendDegree = trendDegree_->text().toStdString();
  fields.HarmonicDegree = harmonicDegree_->text().toStdString();
  fields.FrequencyCount = frequencyCount_->text().toStdString();
  fields.BatchMode = batchMode_->isChecked();
  return fields;
}

void PeriodogramDialog::SetFields(const analysis::PeriodogramFields& fields) {
  showing_ = true;
  SetText(minPeriod_, Text(fields.MinPeriod));
  SetText(maxPeriod_, Text(fields.MaxPeriod));
  SetText(trendDegree_, Text(fields.TrendDegree));
  SetText(harmonicDegree_, Text(fields.HarmonicDegree));
  SetText(frequencyCount_, Text(fields.FrequencyCount));
  batchMode_->setChecked(fields.BatchMode);
  showing_ = false;
}

std::vector<std::string> PeriodogramDialog::ListLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < list_->count(); ++i) lines.push_back(list_->item(i)->text().toStdString());
  return lines;
}

}  // namespace zet::app
