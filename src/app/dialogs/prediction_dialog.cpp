#include "app/dialogs/prediction_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/prompter.h"
#include "astro/calendar.h"

namespace zet::app {

namespace {

// Day zero of the serial count that links day numbers to QDate.
const QDate SerialZero(1899, 12, 30);

QLineEdit* NamedField(const QString& text, const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(text, parent);
  field->setAccessibleName(name);
  return field;
}

}  // namespace

PredictionDialog::PredictionDialog(QWidget* parent, const Clock& clock)
    : QDialog(parent), clock_(clock) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  const QDate today = clock_.Today();
  dateOffset_ = DayNumberOf(today) - SerialZero.daysTo(today);
  auto picker = [this](const QString& name, const QDate& date) {
    auto* edit = new QDateEdit(date, this);
    edit->setCalendarPopup(true);
    edit->setAccessibleName(name);
    return edit;
  };
  grid->addWidget(new QLabel("Start data", this), 0, 0);
  start_ = picker("Start data", today);
  grid->addWidget(start_, 1, 0);
  grid->addWidget(new QLabel("JD", this), 2, 0);
  startDay_ = NamedField(QString::number(DayNumberOf(today)), "JD start", this);
  grid->addWidget(startDay_, 3, 0);
  grid->addWidget(new QLabel("End data", this), 0, 1);
  end_ = picker("End data", today.addDays(1));
  grid->addWidget(end_, 1, 1);
  grid->addWidget(new QLabel("JD", this), 2, 1);
  endDay_ = NamedField(QString::number(DayNumberOf(today) + 1), "JD end", this);
  grid->addWidget(endDay_, 3, 1);

  auto* ephemeris = new QHBoxLayout;
  layout->addLayout(ephemeris);
  epoch_ = NamedField("0", "T0", this);
  period_ = NamedField("1", "P", this);
  quadratic_ = NamedField("0", "Q", this);
  ephemeris->addWidget(new QLabel("T0", this));
  ephemeris->addWidget(epoch_);
  ephemeris->addWidget(new QLabel("+", this));
  ephemeris->addWidget(period_);
  ephemeris->addWidget(new QLabel("X N      +", this));
  ephemeris->addWidget(quadratic_);
  ephemeris->addWidget(new QLabel("X N^2", this));

  auto* options = new QGridLayout;
  layout->addLayout(options);
  options->addWidget(new QLabel("Ephemeris for phase", this), 0, 0);
  phase_ = NamedField("0", "Ephemeris for phase", this);
  options->addWidget(phase_, 0, 1);
  geocentric_ = new QCheckBox("Geocentric correction", this);
  options->addWidget(geocentric_, 1, 0, 1, 2);
  options->addWidget(new QLabel("R.A. hhmmss", this), 2, 0);
  rightAscension_ = NamedField("", "R.A. hhmmss", this);
  options->addWidget(rightAscension_, 2, 1);
  sign_ = new QComboBox(this);
  sign_->setAccessibleName("sign of the declination");
  sign_->addItems({"+", "-"});
  options->addWidget(sign_, 3, 0);
  declination_ = NamedField("", "Dec ddmmss", this);
  options->addWidget(new QLabel("Dec ddmmss", this), 3, 1);
  options->addWidget(declination_, 3, 2);
  precise_ = new QCheckBox("precise (BJD_TDB)", this);
  precise_->setToolTip("T0 in BJD_TDB; the moments come out in JD_UTC at the Earth");
  options->addWidget(precise_, 5, 0, 1, 3);
  for (QWidget* w : {static_cast<QWidget*>(rightAscension_), static_cast<QWidget*>(sign_),
                     static_cast<QWidget*>(declination_), static_cast<QWidget*>(precise_)})
    w->setEnabled(false);
  options->addWidget(new QLabel("UT+", this), 4, 0);
  extraHours_ = new QComboBox(this);
  extraHours_->setAccessibleName("UT+");
  for (int k = 0; k < 24; ++k) extraHours_->addItem(QString("%1").arg(k, 2, 10, QChar('0')));
  options->addWidget(extraHours_, 4, 1);

  auto* ok = new QPushButton("Ok", this);
  ok->setAutoDefault(false);
  layout->addWidget(ok);
  output_ = new QPlainTextEdit(this);
  output_->setAccessibleName("output");
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);
  output_->setMinimumSize(640, 240);
  layout->addWidget(output_);
  note_ = new QLabel(this);
  note_->setAccessibleName("note");
  layout->addWidget(note_);

  connect(geocentric_, &QCheckBox::toggled, this, [this](bool on) {
    rightAscension_->setEnabled(on);
    sign_->setEnabled(on);
    declination_->setEnabled(on);
    precise_->setEnabled(on);
  });
  connect(start_, &QDateEdit::dateChanged, this, &PredictionDialog::PickerChanged);
  connect(end_, &QDateEdit::dateChanged, this, &PredictionDialog::PickerChanged);
  connect(startDay_, &QLineEdit::textEdited, this, &PredictionDialog::DayNumberEdited);
  connect(endDay_, &QLineEdit::textEdited, this, &PredictionDialog::DayNumberEdited);
  connect(ok, &QPushButton::clicked, this, &PredictionDialog::PressOk);
}

// The caller's objects are held by pointer, which suffices because exec blocks until the dialog is
// closed.
void PredictionDialog::Run(const Predictor& predict, Prompter& prompter) {
  predict_ = &predict;
  prompter_ = &prompter;
  exec();
  predict_ = nullptr;
  prompter_ = nullptr;
}

void PredictionDialog::showEvent(QShowEvent* event) {
  // Only an empty start box is filled again with today; a start day already there survives from
  // the previous opening. The flag keeps PickerChanged from rewriting the end box meanwhile.
  if (startDay_->text().isEmpty()) {
    const QDate today = clock_.Today();
    settingPickers_ = true;
    start_->setDate(today);
    settingPickers_ = false;
    startDay_->setText(QString::number(DayNumberOf(today)));
  }
  QDialog::showEvent(event);
}

long long PredictionDialog::DayNumberOf(const QDate& date) {
  return astro::DayNumber({date.year(), date.month(), date.day()});
}

// Turns a day number into a date by way of the serial: with an offset of 2415018, day 2415020 is 2
// days after SerialZero, which is 1 January 1900.
QDate PredictionDialog::DateOf(long long dayNumber) const {
  return SerialZero.addDays(dayNumber - dateOffset_);
}

void PredictionDialog::WriteDayNumbers() {
  startDay_->setText(QString::number(DayNumberOf(start_->date())));
  endDay_->setText(QString::number(DayNumberOf(end_->date())));
}

void PredictionDialog::PickerChanged() {
  if (settingPickers_) return;
  WriteDayNumbers();
  // With the start on the 15th and the end on the 11th, the end moves to the 12th.
  if (start_->date() > end_->date()) {
    // Once, from the end date's own value: it may still lie before the start.
    settingPickers_ = true;
    end_->setDate(end_->date().addDays(1));
    settingPickers_ = false;
    endDay_->setText(QString::number(DayNumberOf(end_->date())));
  }
}

void PredictionDialog::DayNumberEdited() {
  // Without the flag, setDate would run PickerChanged, which rewrites both boxes while the user is
  // still typing in one.
  settingPickers_ = true;
  for (auto [box, picker] : {std::pair{startDay_, start_}, std::pair{endDay_, end_}}) {
    bool whole = false;
    const long long v = box->text().toLongLong(&whole);
    // A half-typed number such as 2451 is not above the offset, so the picker stays where it was.
    // Empty or non-numeric text fails the conversion and is passed over in the same way.
    if (whole && v > dateOffset_) {
      const QDate date = DateOf(v);
      if (date.isValid()) picker->setDate(date);
    }
  }
  settingPickers_ = false;
}

astro::PredictionFields PredictionDialog::Fields() const {
  astro::PredictionFields fields;
  fields.StartDay = startDay_->text().toStdString();
  fields.EndDay = endDay_->text().toStdString();
  fields.Epoch = epoch_->text().toStdString();
  fields.Period = period_->text().toStdString();
  fields.Quadratic = quadratic_->text().toStdString();
  fields.Phase = phase_->text().toStdString();
  fields.Geocentric = geocentric_->isChecked();
  fields.RightAscension = rightAscension_->text().toStdString();
  fields.NegativeDeclination = sign_->currentText() == "-";
  fields.Declination = declination_->text().toStdString();
  fields.ExtraHours = extraHours_->currentIndex();
  fields.Precise = fields.Geocentric && precise_->isChecked();
  return fields;
}

void PredictionDialog::PressOk() {
  if (predict_ == nullptr) return;
  const session::Outcome result = (*predict_)(Fields());
  if (result.Refused()) {
    prompter_->Inform(Caption, QString::fromStdString(result.Refusal));
    return;
  }
  QStringList lines, notes;
  for (const std::string& line : result.Messages) lines << QString::fromStdString(line);
  for (const std::string& note : result.Notes) notes << QString::fromStdString(note);
  output_->setPlainText(lines.join('\n'));
  note_->setText(notes.join('\n'));
}

}  // namespace zet::app
