#include "app/dialogs/polynomial_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>
#include <variant>

#include "app/dialogs/ok_cancel_row.h"
#include "base/number_text.h"

namespace zet::app {

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

PolynomialDialog::PolynomialDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  grid->addWidget(new QLabel("degree of the polynomial", this), 0, 0);
  grid->addWidget(new QLabel("period", this), 2, 0);
  grid->addWidget(new QLabel("degree of the trigonometrical polynomial", this), 3, 0);
  for (int p = 0; p < 3; ++p) {
    periodLabels_[p] = new QLabel(QString::number(p + 1) + " period", this);
    periodLabels_[p]->setToolTip("Double click: the period of the light elements");
    periodLabels_[p]->installEventFilter(this);
    grid->addWidget(periodLabels_[p], 1, 1 + p);
  }
  // The fields of the fit's table, placed by what they hold: the degree, then a column per
  // period with its harmonic degree below it.
  analysis::PolynomialFields initial = analysis::FieldsOf(analysis::FitSettings{});
  for (const table::FitField& field : table::FitFieldTable()) {
    const std::string* text = &field.Text(initial);
    auto* edit = new QLineEdit(Text(*text), this);
    edit->setAccessibleName(field.Label);
    edits_.push_back(edit);
    if (text == &initial.Degree) grid->addWidget(edit, 0, 1);
    for (int p = 0; p < 3; ++p) {
      if (text == &initial.Period[p]) {
        periods_[p] = edit;
        grid->addWidget(edit, 2, 1 + p);
      }
      if (text == &initial.Harmonics[p]) grid->addWidget(edit, 3, 1 + p);
    }
  }

  auto box = [this, layout](const char* caption, bool checked) {
    auto* check = new QCheckBox(caption, this);
    check->setChecked(checked);
    layout->addWidget(check);
    return check;
  };
  symmetric_ = box("use symmetric trigonometric polynomial", false);
  autoMeanTime_ = box("Auto mean time subtraction", true);
  roundMeanTime_ = box("round mean time to integer", false);
  useSigma_ = box("use sigma", false);
  allChannels_ = box("for all channels", false);
  visibleData_ = box("used visible data ", false);
  auto* correctionRow = new QHBoxLayout;
  layout->addLayout(correctionRow);
  for (int p = 0; p < 3; ++p) {
    corrections_[p] = new QCheckBox("Period " + QString::number(p + 1) + " corrections", this);
    correctionRow->addWidget(corrections_[p]);
  }
  correctionRow->addWidget(new QLabel("bootstrap refits", this));
  refitsField_ = new QLineEdit("0", this);
  refitsField_->setAccessibleName("bootstrap refits");
  correctionRow->addWidget(refitsField_);
  doublePhase_ = box("Double Phase", false);

  layout->addLayout(OkCancelRow(*this, "Ok", [this] { PressOk(); }));
}

std::optional<analysis::FitSettings> PolynomialDialog::Ask(const analysis::FitSettings& current,
                                                           const Context& context,
                                                           SharedSwitches& shared) {
  // A refusal in an earlier opening may have replaced the title.
  setWindowTitle(Caption);
  // The texts come from what the fields already hold, not from the current settings; Show is the
  // way to load settings into them.
  SetFields(analysis::PreparePolynomialFields(Fields()));
  // The box is set afresh from ErrorPairsOn at each opening, so a tick removed last time comes
  // back while error pairs are on.
  useSigma_->setEnabled(context.ErrorPairsOn);
  useSigma_->setChecked(context.ErrorPairsOn);
  allChannels_->setChecked(shared.AllChannels);
  current_ = &current;
  context_ = &context;
  accepted_.reset();
  exec();
  current_ = nullptr;
  context_ = nullptr;
  // Written back after exec whatever the outcome, so the shared switch changes even when the
  // dialog is cancelled.
  shared.AllChannels = allChannels_->isChecked();
  return std::exchange(accepted_, std::nullopt);
}

// Replaces the seven texts only; the check boxes keep their state.
void PolynomialDialog::Show(const analysis::FitSettings& settings) {
  SetFields(analysis::FieldsOf(settings));
}

analysis::PolynomialFields PolynomialDialog::Fields() const {
  analysis::PolynomialFields fields;
  const auto table = table::FitFieldTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i].Text(fields) = edits_[i]->text().toStdString();
  return fields;
}

void PolynomialDialog::SetFields(const analysis::PolynomialFields& fields) {
  analysis::PolynomialFields shown = fields;
  const auto table = table::FitFieldTable();
  for (std::size_t i = 0; i < table.size(); ++i) edits_[i]->setText(Text(table[i].Text(shown)));
}

void PolynomialDialog::ReadSwitches(analysis::FitSettings& settings) const {
  settings.Symmetric = symmetric_->isChecked();
  settings.AutoMeanTime = autoMeanTime_->isChecked();
  settings.RoundMeanTime = roundMeanTime_->isChecked();
  settings.UseSigma = useSigma_->isChecked();
  settings.AllChannels = allChannels_->isChecked();
  settings.VisibleRowsOnly = visibleData_->isChecked();
  for (int p = 0; p < 3; ++p) settings.PeriodCorrection[p] = corrections_[p]->isChecked();
}

void PolynomialDialog::PressOk() {
  if (!current_) return;
  analysis::FitSettings typed = *current_;
  ReadSwitches(typed);
  auto parsed = analysis::ParsePolynomialFields(Fields(), typed, context_->DecimalPoint);
  if (auto* refused = std::get_if<analysis::PolynomialRefused>(&parsed)) {
    SetFields(refused->Shown);
    if (!refused->Caption.empty()) setWindowTitle(Text(refused->Caption));
    return;
  }
  analysis::PeriodResamplingRequest refits;
  const std::string refused =
      analysis::ParsePeriodResamplingFields({refitsField_->text().toStdString(), "", ""}, refits);
  if (!refused.empty()) {
    setWindowTitle(Text(refused));
    return;
  }
  refits_ = refits;
  auto& ok = std::get<analysis::PolynomialAccepted>(parsed);
  SetFields(ok.Shown);
  accepted_ = ok.Settings;
  accept();
}

bool PolynomialDialog::eventFilter(QObject* watched, QEvent* event) {
  // Double clicks count only while Ask runs, because the period to copy lives in the caller's
  // context.
  if (event->type() == QEvent::MouseButtonDblClick && context_) {
    for (int p = 0; p < 3; ++p)
      if (watched == periodLabels_[p]) {
        periods_[p]->setText(Text(base::GeneralText(context_->LightElementsPeriod)));
        // Returning true ends the handling of this double click; events that match no label go on
        // to QDialog.
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zet::app
