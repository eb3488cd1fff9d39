#include "app/dialogs/local_fit_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zet::app {

LocalFitDialog::LocalFitDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  setModal(false);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* layout = new QVBoxLayout(this);
  table_ = new QPlainTextEdit(FirstLine, this);
  table_->setAccessibleName("table");
  table_->setReadOnly(true);
  table_->setLineWrapMode(QPlainTextEdit::NoWrap);
  table_->setMinimumSize(640, 240);
  layout->addWidget(table_);

  auto* degrees = new QHBoxLayout;
  layout->addLayout(degrees);
  fixed_ = new QRadioButton("Fixed order", this);
  best_ = new QRadioButton("Best accuracy", this);
  best_->setChecked(true);
  auto* group = new QButtonGroup(this);
  group->addButton(fixed_);
  group->addButton(best_);
  symmetry_ = new QRadioButton(SymmetryCaption, this);
  group->addButton(symmetry_);
  order_ = new QSpinBox(this);
  order_->setAccessibleName("order");
  order_->setRange(3, 9);
  order_->setValue(3);
  showPhases_ = new QCheckBox("show phases", this);
  writeToFile_ = new QCheckBox("write to file", this);
  for (QWidget* w :
       std::initializer_list<QWidget*>{fixed_, order_, best_, symmetry_, showPhases_, writeToFile_})
    degrees->addWidget(w);

  auto* elements = new QFormLayout;
  layout->addLayout(elements);
  epoch_ = new QLineEdit(this);
  epoch_->setAccessibleName("epoch");
  period_ = new QLineEdit(this);
  period_->setAccessibleName("period");
  elements->addRow("epoch", epoch_);
  elements->addRow("period", period_);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  auto button = [&](const char* caption, const std::function<void()> Handlers::*handler) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    if (handler)
      connect(b, &QPushButton::clicked, this, [this, handler] { Run(handlers_.*handler); });
    return b;
  };
  button("<-----", &Handlers::Previous);
  button("------>", &Handlers::Next);
  button("for all extrema", &Handlers::ForAll);
  button("save ephemeris", nullptr);  // offered, without action
  button("OK", &Handlers::Ok);
  connect(fixed_, &QRadioButton::clicked, this, [this] { Run(handlers_.Refit); });
  connect(best_, &QRadioButton::clicked, this, [this] { Run(handlers_.Refit); });
  connect(symmetry_, &QRadioButton::clicked, this, [this] { Run(handlers_.Refit); });
  connect(order_, &QSpinBox::valueChanged, this, [this] { Run(handlers_.Refit); });
}

void LocalFitDialog::Run(const std::function<void()>& handler) {
  // A callback may be left empty, as they all are before the first Open.
  if (handler) handler();
}

void LocalFitDialog::Open(const std::string& epoch, const std::string& period, Handlers handlers) {
  handlers_ = std::move(handlers);
  epoch_->setText(QString::fromStdString(epoch));
  period_->setText(QString::fromStdString(period));
  // Open discards earlier lines, so the rows of a new table must be added after it.
  ClearTable();
  show();
  raise();
}

LocalFitDialog::Choice LocalFitDialog::Current() const {
  Choice choice;
  choice.Degrees =
      fixed_->isChecked() ? analysis::DegreeChoice::Fixed : analysis::DegreeChoice::Best;
  choice.FixedDegree = order_->value();
  choice.Symmetry = symmetry_->isChecked();
  choice.ShowPhases = showPhases_->isChecked();
  choice.WriteToFile = writeToFile_->isChecked();
  choice.Epoch = epoch_->text().toStdString();
  choice.Period = period_->text().toStdString();
  return choice;
}

void LocalFitDialog::ClearTable() {
  table_->setPlainText(FirstLine);
}

void LocalFitDialog::AddLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) table_->appendPlainText(QString::fromStdString(line));
}

}  // namespace zet::app
