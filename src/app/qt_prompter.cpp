#include "app/qt_prompter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace zet::app {

QStringList QtFilters(const QString& pairs) {
  QStringList parts = pairs.split('|');
  QStringList filters;
  // Parts are taken two at a time, so a name without a pattern at the end is dropped, and an empty
  // string, which splits into one part, gives no filters.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    QString pattern = parts[i + 1];
    // Qt separates the patterns of one filter by spaces, so "*.dat;*.txt" becomes "*.dat *.txt".
    pattern.replace(';', ' ');
    // Qt reads the pattern from the brackets in the name: "all files" with "*.*" becomes "all
    // files (*.*)", while "Dat File (*.dat)" already shows its pattern and stays.
    if (!name.contains(pattern)) name += " (" + pattern + ")";
    filters << name;
  }
  return filters;
}

namespace {

void Prepare(QFileDialog& dialog, const FileQuestion& question) {
  if (!question.Title.isEmpty()) dialog.setWindowTitle(question.Title);
  QStringList filters = QtFilters(question.Filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    int index = question.FilterIndex - 1;
    // FilterIndex counts from 1, so 2 selects filters[1]; an index outside the list leaves the
    // dialog's own preselection.
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
  }
  if (!question.InitialName.isEmpty()) {
    QFileInfo info(question.InitialName);
    // An existing folder is only opened; anything else is split into its folder and a preselected
    // file name, and that file need not exist.
    if (info.isDir()) {
      dialog.setDirectory(question.InitialName);
    } else {
      dialog.setDirectory(info.absolutePath());
      dialog.selectFile(info.fileName());
    }
  }
}

}  // namespace

QStringList QtPrompter::ChooseFilesToOpen(const FileQuestion& question, bool several) {
  QFileDialog dialog(parent_);
  Prepare(dialog, question);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

std::optional<QString> QtPrompter::ChooseFileToSave(const FileQuestion& question) {
  QFileDialog dialog(parent_);
  Prepare(dialog, question);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !question.ConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

void QtPrompter::Inform(const QString& title, const QString& text) {
  QMessageBox::information(parent_, title, text);
}

void QtPrompter::ShowError(const QString& title, const QString& text) {
  QMessageBox::critical(parent_, title, text);
}

Answer QtPrompter::AskYesNoCancel(const QString& title, const QString& text,
                                  const ButtonCaptions& captions) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent_);
  QAbstractButton* yes = box.addButton(QMessageBox::Yes);
  QAbstractButton* no = box.addButton(QMessageBox::No);
  QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
  if (!captions.Yes.isEmpty()) yes->setText(captions.Yes);
  if (!captions.No.isEmpty()) no->setText(captions.No);
  if (!captions.Cancel.isEmpty()) cancel->setText(captions.Cancel);
  box.setEscapeButton(cancel);
  // Enter pressed by habit keeps everything as it is.
  box.setDefaultButton(static_cast<QPushButton*>(cancel));
  box.exec();
  if (box.clickedButton() == yes) return Answer::Yes;
  if (box.clickedButton() == no) return Answer::No;
  return Answer::Cancel;
}

std::optional<QString> QtPrompter::AskText(const QString& title, const QString& label,
                                           const QString& initial) {
  bool ok = false;
  QString text = QInputDialog::getText(parent_, title, label, QLineEdit::Normal, initial, &ok);
  // The flag tells Cancel from an accepted empty text, which is returned as an empty string and
  // not as nullopt.
  if (!ok) return std::nullopt;
  return text;
}

bool QtPrompter::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, parent_);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<QColor> QtPrompter::ChooseColour(const QColor& initial) {
  const QColor chosen = QColorDialog::getColor(initial, parent_);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

std::optional<QFont> QtPrompter::ChooseFont(const QFont& initial) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, parent_);
  if (!ok) return std::nullopt;
  return chosen;
}

}  // namespace zet::app
