/*
 * Shows a ready-made report as plain text that can be read and copied but not edited. ShowReport
 * replaces the previous text and blocks in exec; the text stays available through Text() after
 * closing.
 */
#include "app/dialogs/coefficients_window.h"

#include <QFontDatabase>
#include <QVBoxLayout>

namespace zet::app {

CoefficientsWindow::CoefficientsWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Coefficients of the fit");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The report lines up its columns with blanks.
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(text_);
  resize(900, 420);
}

void CoefficientsWindow::ShowReport(const QString& text) {
  text_->clear();
  text_->setPlainText(text);
  exec();
}

}  // namespace zet::app
