/*
 * Displays a fixed text passed in at construction, in a scrollable read-only view with one closing
 * button. The caller decides whether to show it modally or not.
 */
#include "app/dialogs/help_window.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zet::app {

HelpWindow::HelpWindow(const QString& caption, const QString& text, const QString& closeCaption,
                       QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  // The caption doubles as the object name, so windows of this one class can be told apart by
  // findChild.
  setObjectName(caption);
  view_ = new QPlainTextEdit(this);
  view_->setReadOnly(true);
  view_->setPlainText(text);
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* close = new QPushButton(closeCaption, this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_);
  layout->addLayout(buttons);
  resize(720, 560);
}

QString HelpWindow::Text() const {
  return view_->toPlainText();
}

}  // namespace zet::app
