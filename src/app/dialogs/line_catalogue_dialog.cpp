/*
 * Lets the user pick one line of a catalogue from a combo box, by hand or by typing part of it.
 * Ask fills the box, loads a catalogue if there is too little to choose from, and waits in exec.
 * The box and lines_ are filled together in the same order, so an index found in one serves the
 * other.
 */
#include "app/dialogs/line_catalogue_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "table/key_files.h"

namespace zet::app {

LineCatalogueDialog::LineCatalogueDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Form38");
  setModal(true);
  auto* label = new QLabel(QString::fromUtf8("введите  линию"), this);
  field_ = new QLineEdit(this);
  field_->setAccessibleName("line");
  list_ = new QComboBox(this);
  list_->setMinimumWidth(360);
  auto* ok = new QPushButton("Ok", this);
  auto* reload = new QPushButton("reload lines file", this);
  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(field_, 0, 1);
  layout->addWidget(list_, 1, 0, 1, 2);
  layout->addWidget(ok, 2, 0);
  layout->addWidget(reload, 2, 1);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(reload, &QPushButton::clicked, this, &LineCatalogueDialog::PressReload);
  connect(field_, &QLineEdit::textEdited, this, &LineCatalogueDialog::Typed);
}

void LineCatalogueDialog::SetLines(const std::vector<std::string>& lines) {
  lines_ = lines;
  list_->clear();
  for (const std::string& line : lines_) list_->addItem(QString::fromLocal8Bit(line));
}

std::optional<std::string> LineCatalogueDialog::Ask(const std::vector<std::string>& lines,
                                                    const Loader& load) {
  load_ = &load;
  SetLines(lines);
  // Load needs load_, set above. When it yields nothing, the lines passed in stay listed.
  if (list_->count() < 2) Load();
  const int result = exec();
  load_ = nullptr;
  const int index = list_->currentIndex();
  // An empty box has index -1, which counts as no choice even after "Ok".
  if (result != QDialog::Accepted || index < 0 || index >= static_cast<int>(lines_.size()))
    return std::nullopt;
  return lines_[index];
}

void LineCatalogueDialog::PressReload() {
  // The list is emptied before the loader is asked, so a load that yields nothing leaves it empty.
  SetLines({});
  Load();
}

void LineCatalogueDialog::Load() {
  if (!load_) return;
  if (auto lines = (*load_)()) SetLines(*lines);
}

void LineCatalogueDialog::Typed(const QString& text) {
  // The typed text gets the local 8-bit encoding that SetLines assumes for the lines, so both
  // compare as bytes.
  const int index = table::FindCatalogueLine(lines_, text.toLocal8Bit().toStdString());
  if (index >= 0) list_->setCurrentIndex(index);
}

}  // namespace zet::app
