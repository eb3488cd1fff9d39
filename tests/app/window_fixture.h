#pragma once
// A MainWindow on the offscreen platform with a scripted prompter, in a temporary working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "app/main_window.h"
#include "app/scripted_prompter.h"
#include "base/version.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace zet::app::testing {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
  }
  void TearDown() override {
    window_.reset();
    QDir::setCurrent(previous_);
  }

  void Start(const QString& commandLineFile = QString()) {
    // A window replaced without a close request ends its program (after its emergency save):
    // that end is the old window's, not the new one's.
    window_.reset();
    ended_ = 0;
    window_ = std::make_unique<MainWindow>(prompter_, commandLineFile, [this] { ++ended_; });
    // "All in one" starts checked; the picture tests read the stack unless they ask for it. It is
    // switched off before the first activation draws, so start-up stays as the program has it.
    if (!startAllInOne_) {
      window_->SetChecked(ActionId::AllInOne, false);
      window_->Work().View.AllInOne = false;
    }
    window_->resize(1000, 700);
    window_->show();
    QApplication::processEvents();
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  QString Write(const QString& name, const QByteArray& text) {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return Path(name);
  }

  // Ten rows of a variable and two comparison stars, with a header and an END line.
  QString WriteStar(const QString& name = "star.dat") {
    QByteArray text = "JD V C1 C2\n";
    for (int i = 0; i < 10; ++i) {
      text += QByteArray::number(2455000.1 + 0.1 * i, 'f', 5) + " " +
              QByteArray::number(12.0 + 0.05 * i, 'f', 4) + " " +
              QByteArray::number(11.5 + 0.01 * (i % 3), 'f', 4) + " " +
              QByteArray::number(13.0 - 0.02 * (i % 4), 'f', 4) + "\n";
    }
    text += "END\n";
    return Write(name, text);
  }

  // Six rows of a variable and a comparison star, each followed by its error column.
  QString WritePairs() {
    QByteArray text;
    for (int i = 0; i < 6; ++i) {
      text += QByteArray::number(2455000.1 + 0.1 * i, 'f', 5) + " " +
              QByteArray::number(12.0 + 0.1 * i, 'f', 4) + " " +
              QByteArray::number(0.01 * (i + 1), 'f', 4) + " " +
              QByteArray::number(11.0 + 0.05 * i, 'f', 4) + " " +
              QByteArray::number(0.02 * (6 - i), 'f', 4) + "\n";
    }
    return Write("pairs.dat", text);
  }

  void OpenThroughMenu(const QString& file) {
    prompter_.OpenAnswers.push_back({file});
    Trigger(ActionId::Open);
  }

  void Trigger(ActionId id) { window_->Action(id)->trigger(); }

  Workspace& Work() { return window_->Work(); }

  static QString Title(const QString& caption, const QString& mode) {
    return QString(base::ProgramTitle) + caption + " " + mode + " magnitude ";
  }

  QTemporaryDir dir_;
  QString previous_;
  bool startAllInOne_ = false;
  ScriptedPrompter prompter_;
  std::unique_ptr<MainWindow> window_;
  int ended_ = 0;
};

// The menu item with this caption (before any tab), searched through every menu and submenu.
inline QAction* FindMenuItem(QMenuBar* bar, const QString& caption) {
  std::function<QAction*(const QList<QAction*>&)> search = [&](const QList<QAction*>& actions) {
    for (QAction* action : actions) {
      if (action->text().section('\t', 0, 0) == caption && !action->menu()) return action;
      if (action->menu()) {
        if (QAction* found = search(action->menu()->actions())) return found;
      }
    }
    return static_cast<QAction*>(nullptr);
  };
  return search(bar->actions());
}

}  // namespace zet::app::testing
