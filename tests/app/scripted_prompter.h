#pragma once
// A Prompter that answers from a script and records every question, for driving the window.
#include <QColor>
#include <QFont>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "app/prompter.h"

namespace zet::app::testing {

struct Asked {
  QString Kind;  // "open", "save", "inform", "error", "question", "text", "print", "colour", "font"
  QString Title;
  QString Text;  // the message, or the filter of a file chooser
  FileQuestion File;
  bool Several = false;
  ButtonCaptions Captions;
  QString Initial;  // the offered text of an input box, the colour or font a chooser starts from
};

class ScriptedPrompter : public Prompter {
 public:
  std::deque<QStringList> OpenAnswers;             // empty list: cancel
  std::deque<std::optional<QString>> SaveAnswers;  // nullopt: cancel
  std::deque<Answer> QuestionAnswers;
  std::deque<QString> TextAnswers;   // a null QString: cancel
  std::deque<QString> PrintAnswers;  // the PDF file printed to; a null QString: cancel
  std::deque<std::optional<QColor>> ColourAnswers;  // nullopt: cancel
  std::deque<std::optional<QFont>> FontAnswers;     // nullopt: cancel
  std::vector<Asked> Log;
  std::function<void(const Asked&)> OnAsked;  // runs when a question is asked

  QStringList ChooseFilesToOpen(const FileQuestion& question, bool several) override {
    Record({"open", question.Title, question.Filter, question, several, {}, {}});
    if (OpenAnswers.empty()) return {};
    QStringList answer = OpenAnswers.front();
    OpenAnswers.pop_front();
    return answer;
  }
  std::optional<QString> ChooseFileToSave(const FileQuestion& question) override {
    Record({"save", question.Title, question.Filter, question, false, {}, {}});
    if (SaveAnswers.empty()) return std::nullopt;
    // Copying the optional itself trips GCC's maybe-uninitialized warning.
    const bool cancelled = !SaveAnswers.front().has_value();
    const QString answer = SaveAnswers.front().value_or(QString());
    SaveAnswers.pop_front();
    if (cancelled) return std::nullopt;
    return answer;
  }
  void Inform(const QString& title, const QString& text) override {
    Record({"inform", title, text, {}, false, {}, {}});
  }
  void ShowError(const QString& title, const QString& text) override {
    Record({"error", title, text, {}, false, {}, {}});
  }
  Answer AskYesNoCancel(const QString& title, const QString& text,
                        const ButtonCaptions& captions) override {
    Record({"question", title, text, {}, false, captions, {}});
    if (QuestionAnswers.empty()) return Answer::Cancel;
    Answer answer = QuestionAnswers.front();
    QuestionAnswers.pop_front();
    return answer;
  }
  std::optional<QString> AskText(const QString& title, const QString& label,
                                 const QString& initial) override {
    Record({"text", title, label, {}, false, {}, initial});
    if (TextAnswers.empty()) return std::nullopt;
    const QString answer = TextAnswers.front();
    TextAnswers.pop_front();
    if (answer.isNull()) return std::nullopt;
    return answer;
  }

  bool ChoosePrinter(QPrinter& printer) override {
    Record({"print", {}, {}, {}, false, {}, {}});
    const QString answer = PrintAnswers.empty() ? QString() : PrintAnswers.front();
    if (!PrintAnswers.empty()) PrintAnswers.pop_front();
    if (answer.isNull()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer);
    return true;
  }
  std::optional<QColor> ChooseColour(const QColor& initial) override {
    Record({"colour", {}, {}, {}, false, {}, initial.name()});
    return Next(ColourAnswers);
  }
  std::optional<QFont> ChooseFont(const QFont& initial) override {
    Record({"font", {}, {}, {}, false, {}, initial.toString()});
    return Next(FontAnswers);
  }

  int Count(const QString& kind) const {
    int n = 0;
    for (const Asked& asked : Log) n += asked.Kind == kind;
    return n;
  }
  const Asked* Last(const QString& kind) const {
    for (auto it = Log.rbegin(); it != Log.rend(); ++it)
      if (it->Kind == kind) return &*it;
    return nullptr;
  }

 private:
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
    if (answers.empty() || !answers.front()) {
      if (!answers.empty()) answers.pop_front();
      return std::nullopt;
    }
    const T answer = *answers.front();
    answers.pop_front();
    return answer;
  }
  void Record(const Asked& asked) {
    Log.push_back(asked);
    if (OnAsked) OnAsked(asked);
  }
};

}  // namespace zet::app::testing
