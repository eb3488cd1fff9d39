#pragma once
// "Form38": the line catalogue of the Alt+S measurement. Typing a line's name selects the first
// catalogue line holding it; "Ok" closes with success; "reload lines file" asks for the catalogue
// file again. (The command asks for a catalogue of fewer than two lines before it shows this.)
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

namespace zet::app {

class LineCatalogueDialog : public QDialog {
 public:
  explicit LineCatalogueDialog(QWidget* parent);
  void SetLines(const std::vector<std::string>& lines);
  // Asks for a catalogue file and loads it (through SetLines); set by the command.
  void SetLoader(std::function<void()> loader) { loader_ = std::move(loader); }
  bool NeedsLines() const { return list_->count() < 2; }
  QLineEdit* Field() const { return field_; }
  QComboBox* List() const { return list_; }
  // The chosen catalogue line; empty when none is chosen.
  std::string ChosenLine() const;
  void PressOk() { accept(); }
  void PressReload();

 private:
  void Typed(const QString& text);

  QLineEdit* field_;
  QComboBox* list_;
  std::vector<std::string> lines_;
  std::function<void()> loader_;
};

}  // namespace zet::app
