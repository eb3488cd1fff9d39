#pragma once
// The Prompter with the platform's dialogs; the only place that shows QFileDialog, QMessageBox
// and the print, colour and font dialogs.
#include <QPointer>
#include <QWidget>

#include "app/prompter.h"

namespace zet::app {

// "a|*.a|b|*.b" as the filter list of a Qt file dialog; a name that does not show its pattern
// gets it appended in brackets.
QStringList QtFilters(const QString& pairs);

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  QStringList ChooseFilesToOpen(const FileQuestion& question, bool several) override;
  std::optional<QString> ChooseFileToSave(const FileQuestion& question) override;
  void Inform(const QString& title, const QString& text) override;
  void ShowError(const QString& title, const QString& text) override;
  Answer AskYesNoCancel(const QString& title, const QString& text,
                        const ButtonCaptions& captions) override;
  std::optional<QString> AskText(const QString& title, const QString& label,
                                 const QString& initial) override;
  bool ChoosePrinter(QPrinter& printer) override;
  std::optional<QColor> ChooseColour(const QColor& initial) override;
  std::optional<QFont> ChooseFont(const QFont& initial) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace zet::app
