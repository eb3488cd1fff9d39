/*
 * Reads one interval from a text box and adapts it to the caller's decimal separator. Ask stores
 * the separator, the "Ok" handler parses with it and fills value_, and Ask returns that value only
 * if the dialog was accepted.
 */
#include "app/dialogs/interval_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "base/number_text.h"
#include "transforms/colour_channels.h"

namespace zet::app {

IntervalDialog::IntervalDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Set interval");
  auto* layout = new QHBoxLayout(this);
  interval_ = new QLineEdit(this);
  interval_->setAccessibleName("interval");
  layout->addWidget(interval_);
  auto* ok = new QPushButton("Ok", this);
  ok->setDefault(true);
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, [this] {
    const std::string text =
        base::WithDecimalSeparator(interval_->text().toStdString(), decimalPoint_);
    // The rewritten text goes back even if parsing then fails: with '.' as separator, "0,5"
    // becomes "0.5" in the box.
    interval_->setText(QString::fromStdString(text));
    const std::optional<base::Real> parsed = transforms::ParseIntervalField(text);
    if (!parsed) return;
    value_ = *parsed;
    accept();
  });
}

std::optional<base::Real> IntervalDialog::Ask(char decimalPoint) {
  decimalPoint_ = decimalPoint;
  if (exec() != QDialog::Accepted) return std::nullopt;
  return value_;
}

void IntervalDialog::Show(base::Real interval, char decimalPoint) {
  interval_->setText(QString::fromStdString(
      base::WithDecimalSeparator(base::GeneralText(interval), decimalPoint)));
}

}  // namespace zet::app
