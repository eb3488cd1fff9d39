#pragma once
// "Coefficients of the fit": one read-only text area with the lines of the coefficient report.
#include <QDialog>
#include <QPlainTextEdit>

namespace zet::app {

class CoefficientsWindow : public QDialog {
 public:
  explicit CoefficientsWindow(QWidget* parent);
  // Shows the report lines and waits until the window is closed.
  void ShowReport(const QString& text);
  QString Text() const { return text_->toPlainText(); }

 private:
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace zet::app
