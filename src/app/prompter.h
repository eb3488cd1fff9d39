#pragma once
// Every question the program asks the user: file choosers, messages, yes/no/cancel, text input,
// and the print, colour and font choosers.
// The window talks only to this interface, so tests can answer in its place and see what was asked.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace zet::app {

enum class Answer { Yes, No, Cancel };

// A file chooser. `Filter` is in the pairs form "Dat File (*.dat)|*.dat|all files|*.*" that the
// commands declare; `FilterIndex` (1-based) is the preselected pair.
struct FileQuestion {
  QString Title;
  QString Filter;
  int FilterIndex = 1;
  QString InitialName;  // a folder or a file name to start from; empty: the current folder
  // The chooser asks before an existing file is replaced; off where the file written is not
  // the one chosen, and the command asks about the one it writes.
  bool ConfirmOverwrite = true;
};

// The three buttons of a question; empty captions mean the platform's Yes, No and Cancel.
struct ButtonCaptions {
  QString Yes, No, Cancel;
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // The chosen files (one or several); empty when cancelled.
  virtual QStringList ChooseFilesToOpen(const FileQuestion& question, bool several) = 0;
  // The chosen name; nullopt when cancelled.
  virtual std::optional<QString> ChooseFileToSave(const FileQuestion& question) = 0;
  virtual void Inform(const QString& title, const QString& text) = 0;
  virtual void ShowError(const QString& title, const QString& text) = 0;
  virtual Answer AskYesNoCancel(const QString& title, const QString& text,
                                const ButtonCaptions& captions = {}) = 0;
  virtual std::optional<QString> AskText(const QString& title, const QString& label,
                                         const QString& initial) = 0;
  // Sets up `printer` as the user chooses; false when cancelled.
  virtual bool ChoosePrinter(QPrinter& printer) = 0;
  // Nothing when cancelled.
  virtual std::optional<QColor> ChooseColour(const QColor& initial) = 0;
  virtual std::optional<QFont> ChooseFont(const QFont& initial) = 0;
};

}  // namespace zet::app
