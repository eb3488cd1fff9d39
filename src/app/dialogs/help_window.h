#pragma once
// A read-only help text with a close button: "ZET Help" and "Правила пользования".
#include <QDialog>
#include <QPlainTextEdit>

namespace zet::app {

class HelpWindow : public QDialog {
 public:
  HelpWindow(const QString& caption, const QString& text, const QString& closeCaption,
             QWidget* parent);
  QString Text() const;

 private:
  QPlainTextEdit* view_;
};

}  // namespace zet::app
