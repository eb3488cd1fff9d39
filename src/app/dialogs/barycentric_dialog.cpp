#include "app/dialogs/barycentric_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "app/prompter.h"
#include "astro/stars_list.h"

namespace zet::app {

BarycentricDialog::BarycentricDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  setToolTip("Input coordinates for the barycentric correction");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  grid->addWidget(new QLabel("Object Name:", this), 0, 0);
  object_ = new QComboBox(this);
  object_->setObjectName("cbObject");
  object_->setAccessibleName("Object Name:");
  object_->setEditable(true);
  // Without this, pressing Enter in the editable box would add the raw typed text as an item, and
  // StarsList would return it along with the real entries.
  object_->setInsertPolicy(QComboBox::NoInsert);
  object_->setMinimumContentsLength(24);
  grid->addWidget(object_, 0, 1, 1, 3);
  resolve_ = new QPushButton("Resolve", this);
  resolve_->setObjectName("btnResolve");
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then trigger
  // this one.
  resolve_->setAutoDefault(false);
  grid->addWidget(resolve_, 0, 4);

  grid->addWidget(new QLabel("Coordinates:", this), 1, 0);
  coordinates_ = new QLineEdit(astro::InitialCoordinateText, this);
  coordinates_->setObjectName("coorded");
  coordinates_->setAccessibleName("Coordinates:");
  grid->addWidget(coordinates_, 1, 1, 1, 3);
  auto* split = new QPushButton(">>", this);
  split->setAutoDefault(false);
  grid->addWidget(split, 1, 4);
  grid->addWidget(new QLabel(astro::CoordinateFormatHint, this), 2, 1, 1, 3);

  status_ = new QLabel(this);
  status_->setObjectName("lbStatus");
  status_->setAccessibleName("status");
  QPalette red = status_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  status_->setPalette(red);
  grid->addWidget(status_, 3, 0, 1, 5);

  toGeocentric_ = new QCheckBox("Bary => Geocentric", this);
  grid->addWidget(toGeocentric_, 4, 0, 1, 5);

  const char* names[6] = {"R.A. hours",   "R.A. minutes", "R.A. seconds",
                          "Dec. degrees", "Dec. minutes", "Dec. seconds"};
  const char* initial[6] = {"00", "00", "00", "+00", "00", "00"};
  grid->addWidget(new QLabel("R.A.=", this), 5, 0);
  grid->addWidget(new QLabel("Dec.=", this), 6, 0);
  for (int i = 0; i < 6; ++i) {
    fields_[i] = new QLineEdit(initial[i], this);
    fields_[i]->setAccessibleName(names[i]);
    // Three fields to a row: i = 4, the declination minutes, lands in row 5 + 4 / 3 = 6, column 1
    // + 4 % 3 = 2.
    grid->addWidget(fields_[i], 5 + i / 3, 1 + i % 3);
  }

  precise_ = new QCheckBox("precise (BJD_TDB)", this);
  precise_->setToolTip(
      "Times taken as JD_UTC come out as BJD_TDB (ERFA's ephemeris and time scales); with "
      "\"Bary => Geocentric\", back from BJD_TDB to JD_UTC");
  grid->addWidget(precise_, 7, 0, 1, 5);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  auto* ok = new QPushButton("OK", this);
  ok->setAutoDefault(false);
  auto* cancel = new QPushButton("Cancel", this);
  // With auto-default off on the other buttons, Enter in a coordinate field means "Cancel";
  // accepting takes a deliberate press of "OK".
  cancel->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  connect(resolve_, &QPushButton::clicked, this, &BarycentricDialog::Resolve);
  connect(split, &QPushButton::clicked, this, &BarycentricDialog::Split);
  connect(ok, &QPushButton::clicked, this, &BarycentricDialog::PressOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<BarycentricDialog::Confirmed> BarycentricDialog::Ask(const Resolver& resolve,
                                                                   Prompter& prompter) {
  // Only the addresses are kept, so both arguments must outlive exec. They are cleared afterwards
  // so that no pointer to a caller's object remains between openings.
  resolver_ = &resolve;
  prompter_ = &prompter;
  accepted_.reset();
  // The size has to be settled before rect() is used for centring the dialog on the primary
  // screen.
  adjustSize();
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  exec();
  resolver_ = nullptr;
  prompter_ = nullptr;
  return std::exchange(accepted_, std::nullopt);
}

void BarycentricDialog::SetStarsList(const std::vector<std::string>& items) {
  object_->clear();
  std::vector<std::string> sorted = items;
  astro::SortStarsList(sorted);
  for (const std::string& item : sorted) AddItem(item);
  object_->setCurrentIndex(-1);
  object_->setEditText(QString());
}

std::vector<std::string> BarycentricDialog::StarsList() const {
  std::vector<std::string> items;
  for (int i = 0; i < object_->count(); ++i)
    items.push_back(object_->itemData(i).toByteArray().toStdString());
  return items;
}

void BarycentricDialog::AddItem(const std::string& item) {
  // The list is 8-bit text: the item keeps its bytes, the shown text is only for the eye.
  object_->addItem(QString::fromStdString(item), QByteArray(item.data(), item.size()));
}

std::string BarycentricDialog::TypedText() const {
  // An item chosen from the list is its own bytes; only a typed name goes through the text.
  const int chosen = object_->currentIndex();
  if (chosen >= 0 && object_->itemText(chosen) == object_->currentText())
    return object_->itemData(chosen).toByteArray().toStdString();
  return object_->currentText().toStdString();
}

void BarycentricDialog::Split() {
  const astro::CoordinateFields fields =
      astro::SplitCoordinates(coordinates_->text().toStdString());
  for (int i = 0; i < 6; ++i) fields_[i]->setText(QString::fromStdString(fields[i]));
}

void BarycentricDialog::Resolve() {
  if (resolver_ == nullptr) return;
  const std::string typed = TypedText();
  std::vector<std::string> items = StarsList();
  const session::StarLookup lookup =
      session::ResolveStar(items, typed, [this](const std::string& name) {
        // The lookup blocks: the busy state is painted first.
        status_->setText(astro::ResolvingText);
        resolve_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        status_->repaint();
        resolve_->repaint();
        const astro::LookupResult result = (*resolver_)(name);
        QApplication::restoreOverrideCursor();
        resolve_->setEnabled(true);
        return result;
      });
  if (lookup.ReplyReceived) lookupMade_ = true;
  if (!lookup.Reply.Found()) {
    status_->setText(QString::fromStdString(lookup.Reply.Status));
    return;
  }
  status_->clear();
  coordinates_->setText(QString::fromStdString(lookup.Reply.CoordinateText));
  if (lookup.Added) {
    AddItem(items.back());
    object_->setCurrentIndex(object_->count() - 1);
  }
  Split();
}

void BarycentricDialog::PressOk() {
  astro::CoordinateFields fields;
  for (int i = 0; i < 6; ++i) fields[i] = fields_[i]->text().toStdString();
  auto request =
      session::BarycentricRequestOf(fields, toGeocentric_->isChecked(), precise_->isChecked());
  if (const std::string* refusal = std::get_if<std::string>(&request)) {
    prompter_->Inform("ZET", QString::fromStdString(*refusal));
    return;
  }
  accepted_ = std::get<Confirmed>(request);
  accept();
}

}  // namespace zet::app
