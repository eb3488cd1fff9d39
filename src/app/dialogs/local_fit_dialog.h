#pragma once
// "Choose best local fit": not modal, it stays on top while the user works in the main window.
// It shows the table of the local fits and gathers the choice of degrees, the switches and the
// light elements typed; its buttons run the handlers the command gives it. It computes nothing.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <string>
#include <vector>

#include "analysis/extrema.h"

namespace zet::app {

class LocalFitDialog : public QDialog {
 public:
  static constexpr const char* Caption = "Choose best local fit";
  static constexpr const char* FirstLine = "Table of characteristics of current extremum";
  static constexpr const char* SymmetryCaption = "Kwee-van Woerden";

  struct Handlers {
    std::function<void()> Previous;  // "<-----"
    std::function<void()> Next;      // "------>"
    std::function<void()> Refit;     // the order, "Fixed order", "Best accuracy"
    std::function<void()> ForAll;    // "for all extrema"
    std::function<void()> Ok;        // "OK"
  };
  // What the dialog holds when a handler runs.
  struct Choice {
    analysis::DegreeChoice Degrees = analysis::DegreeChoice::Best;
    int FixedDegree = 3;
    bool Symmetry = false;  // "Kwee-van Woerden" instead of the local polynomials
    bool ShowPhases = false;
    bool WriteToFile = false;
    std::string Epoch, Period;
  };

  explicit LocalFitDialog(QWidget* parent);

  // Shows the dialog and returns at once; the table starts at its first line.
  void Open(const std::string& epoch, const std::string& period, Handlers handlers);
  Choice Current() const;
  // The table back to its first line, and lines added to it.
  void ClearTable();
  void AddLines(const std::vector<std::string>& lines);

 private:
  void Run(const std::function<void()>& handler);

  QPlainTextEdit* table_ = nullptr;
  QRadioButton* fixed_ = nullptr;
  QRadioButton* best_ = nullptr;
  QRadioButton* symmetry_ = nullptr;
  QSpinBox* order_ = nullptr;
  QCheckBox* showPhases_ = nullptr;
  QCheckBox* writeToFile_ = nullptr;
  QLineEdit* epoch_ = nullptr;
  QLineEdit* period_ = nullptr;
  Handlers handlers_;
};

}  // namespace zet::app
