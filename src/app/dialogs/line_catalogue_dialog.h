#pragma once
// "Form38": the line catalogue of the Alt+S measurement. Typing a line's name selects the first
// catalogue line holding it; "Ok" closes with success; "reload lines file" asks for the catalogue
// file again.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zet::app {

class LineCatalogueDialog : public QDialog {
 public:
  // Asks for a catalogue file and returns its lines; nullopt when none was read.
  using Loader = std::function<std::optional<std::vector<std::string>>()>;

  explicit LineCatalogueDialog(QWidget* parent);
  // Shows `lines` (first asking `load` for a catalogue of fewer than two lines) and runs; the
  // chosen line, or nullopt when closed without "Ok" or with no line chosen.
  std::optional<std::string> Ask(const std::vector<std::string>& lines, const Loader& load);

 private:
  void SetLines(const std::vector<std::string>& lines);
  void PressReload();
  void Load();
  void Typed(const QString& text);

  QLineEdit* field_;
  QComboBox* list_;
  std::vector<std::string> lines_;
  const Loader* load_ = nullptr;  // valid while Ask runs
};

}  // namespace zet::app
