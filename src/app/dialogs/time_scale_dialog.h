#pragma once
// "Time scale": what the loaded table's times are, as one text ("BJD_TDB - 2457000", "HJD_UTC",
// "MJD", "unknown"). "OK" is accepted by session::TimeScaleOfField; its refusal shows under the
// field while the dialog stays open.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "table/time_scale.h"

namespace zet::app {

class TimeScaleDialog : public QDialog {
 public:
  static constexpr const char* Caption = "Time scale";

  explicit TimeScaleDialog(QWidget* parent);

  // The field opened on `current`; the accepted scale, nullopt when cancelled.
  std::optional<table::TimeScale> Ask(const table::TimeScale& current);

 private:
  void PressOk();

  QLineEdit* field_ = nullptr;
  QLabel* refusal_ = nullptr;
  std::optional<table::TimeScale> accepted_;
};

}  // namespace zet::app
