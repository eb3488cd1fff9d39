#pragma once
// "Scale axes": the time window and the first channel's value range as four text fields. Whether
// "Ok" is accepted is decided by the rule the command passes in.
#include <QDialog>
#include <QLineEdit>
#include <array>
#include <functional>

namespace zet::app {

class ScaleAxesDialog : public QDialog {
 public:
  using Fields = std::array<QString, 4>;  // time start, time end, value min, value max

  explicit ScaleAxesDialog(QWidget* parent);
  void SetFields(const Fields& fields, bool valuesEnabled);
  Fields CurrentFields() const;
  // Called on "Ok"; the dialog closes only when it returns true.
  void SetAcceptRule(std::function<bool(const Fields&)> rule) { rule_ = std::move(rule); }
  QLineEdit* Field(int i) const { return edits_[i]; }
  void PressOk();

 private:
  std::array<QLineEdit*, 4> edits_{};
  std::function<bool(const Fields&)> rule_;
};

}  // namespace zet::app
