#pragma once
// "Отчет о файле": a report window whose texts stay empty, with an "OK" button.
#include <QDialog>

namespace zet::app {

class ReportOnFileDialog : public QDialog {
 public:
  explicit ReportOnFileDialog(QWidget* parent);
};

}  // namespace zet::app
