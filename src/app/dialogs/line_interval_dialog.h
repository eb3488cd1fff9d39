#pragma once
// "Change number of intervals": the number of equal intervals of the line fits. The field keeps
// its last text between openings ("90" at first); "OK" takes a whole number above 0 only.
#include <QDialog>
#include <QLineEdit>
#include <optional>

namespace zet::app {

class LineIntervalDialog : public QDialog {
 public:
  static constexpr const char* Caption = "Change number of intervals";

  explicit LineIntervalDialog(QWidget* parent);

  // The confirmed number; nullopt when cancelled.
  std::optional<int> Ask();
  // The number of a settings file read since, in place of what was typed.
  void Show(int intervals);

 private:
  void PressOk();

  QLineEdit* count_ = nullptr;
  std::optional<int> accepted_;
};

}  // namespace zet::app
