#pragma once
// Drives a dialog as its user does: by what it shows. Fields and lists are found by their
// accessible name, check boxes and buttons by their caption, labels by their name or text.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zet::app::testing {

template <typename T>
T* ShownAs(QWidget& dialog, const QString& key) {
  for (T* child : dialog.findChildren<T*>()) {
    if (child->accessibleName() == key) return child;
    if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_base_of_v<QLabel, T>) {
      if (child->text() == key) return child;
    }
  }
  // A missing control is a broken test, not a finding: stop with its name.
  qFatal("no control shown as \"%s\" in \"%s\"", qPrintable(key), qPrintable(dialog.windowTitle()));
}

inline QLineEdit* Field(QWidget& dialog, const QString& name) {
  return ShownAs<QLineEdit>(dialog, name);
}
inline QCheckBox* Box(QWidget& dialog, const QString& caption) {
  return ShownAs<QCheckBox>(dialog, caption);
}
inline QPushButton* Button(QWidget& dialog, const QString& caption) {
  return ShownAs<QPushButton>(dialog, caption);
}
inline QLabel* Label(QWidget& dialog, const QString& nameOrText) {
  return ShownAs<QLabel>(dialog, nameOrText);
}

// `act` gets the shown dialog titled `title` once the command has opened it.
inline void WhenShown(QWidget* window, const QString& title, std::function<void(QDialog&)> act) {
  QTimer::singleShot(0, window, [=] {
    for (QDialog* dialog : window->findChildren<QDialog*>())
      if (dialog->isVisible() && dialog->windowTitle() == title) act(*dialog);
  });
}

}  // namespace zet::app::testing
