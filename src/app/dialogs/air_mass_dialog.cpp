#include "app/dialogs/air_mass_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "base/number_text.h"

namespace zet::app {

AirMassDialog::AirMassDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(Caption));
  auto* layout = new QVBoxLayout(this);
  // Label and unit of each field; the third is the site's longitude, the fourth its latitude.
  const char* labels[4] = {"\u03b1", "\u03b4", "\u03c6", "\u03bb"};
  const char* units[4] = {"h", "\u00b0", "h", "\u00b0"};
  const char* names[4] = {"right ascension", "declination", "longitude", "latitude"};
  const char* headings[2] = {"coordinates of star", "coordinates of  telescope"};
  for (int group = 0; group < 2; ++group) {
    auto* box = new QGroupBox(headings[group], this);
    auto* grid = new QGridLayout(box);
    for (int row = 0; row < 2; ++row) {
      const int i = 2 * group + row;
      grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), box), row, 0);
      fields_[i] = new QLineEdit(box);
      fields_[i]->setAccessibleName(names[i]);
      grid->addWidget(fields_[i], row, 1);
      grid->addWidget(new QLabel(QString::fromUtf8(units[i]), box), row, 2);
    }
    layout->addWidget(box);
  }
  status_ = new QLabel(this);
  status_->setAccessibleName("status");
  status_->setStyleSheet("color: red");
  layout->addWidget(status_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &AirMassDialog::PressOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<astro::AirMassCoordinates> AirMassDialog::Ask() {
  const astro::AirMassCoordinates& d = astro::DefaultAirMassCoordinates;
  const base::Real defaults[4] = {d.RightAscension, d.Declination, d.Longitude, d.Latitude};
  // Defaults go in by pairs, 0 and 1, then 2 and 3. A pair with one field filled is left as typed,
  // so a default never mixes with a typed value.
  for (int pair = 0; pair < 4; pair += 2)
    if (fields_[pair]->text().isEmpty() && fields_[pair + 1]->text().isEmpty())
      for (int i = pair; i < pair + 2; ++i)
        fields_[i]->setText(QString::fromStdString(base::GeneralText(defaults[i])));
  accepted_.reset();
  exec();
  return std::exchange(accepted_, std::nullopt);
}

void AirMassDialog::PressOk() {
  std::array<std::string, 4> texts;
  for (int i = 0; i < 4; ++i) texts[i] = fields_[i]->text().toStdString();
  const auto parsed = astro::ParseAirMassFields(texts);
  if (const std::string* refusal = std::get_if<std::string>(&parsed)) {
    status_->setText(QString::fromStdString(*refusal));
    return;
  }
  accepted_ = std::get<astro::AirMassCoordinates>(parsed);
  status_->clear();
  accept();
}

}  // namespace zet::app
