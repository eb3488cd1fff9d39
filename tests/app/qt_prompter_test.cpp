#include "app/qt_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/file_commands.h"
#include "app/window_fixture.h"

namespace zet::app::testing {
namespace {

struct FilterCase {
  const char* Pairs;
  QStringList Filters;
};

TEST(QtFilters, PairsBecomeDialogFilters) {
  const FilterCase cases[] = {
      {DataOpenFilter,
       {"Dat File (*.dat)", "Txt File(*.txt)", "line file (*.lin)", "Tables (*.csv *.tsv)",
        "FITS light curves (*.fits *.fit *.fts)", "all files (*.*)"}},
      {"ini|*.ini", {"ini (*.ini)"}},
      {"All pictures|*.bmp;*.png|all files|*.*", {"All pictures (*.bmp *.png)", "all files (*.*)"}},
      {"", {}},
      {"odd|", {"odd"}},  // an empty pattern adds nothing
  };
  for (const FilterCase& c : cases) EXPECT_EQ(QtFilters(c.Pairs), c.Filters) << c.Pairs;
}

TEST_F(WindowTest, FileDialogsStartFromTheLastFile) {
  const QString file = WriteStar();
  Start(file);
  // An empty list cancels the chooser, so the file loaded at the start is still the last one when
  // the save question comes.
  prompter_.OpenAnswers.push_back({});
  Trigger(ActionId::Open);
  ASSERT_NE(prompter_.Last("open"), nullptr);
  EXPECT_EQ(prompter_.Last("open")->File.InitialName, file);
  prompter_.SaveAnswers = {std::nullopt};
  Trigger(ActionId::SaveDataAs);
  ASSERT_NE(prompter_.Last("save"), nullptr);
  EXPECT_EQ(prompter_.Last("save")->File.InitialName, file);
  EXPECT_EQ(prompter_.Last("save")->Text, DataSaveFilter);
}

// The question's default is Cancel: Enter keeps everything.
TEST(QtQuestions, EnterAnswersCancel) {
  QtPrompter prompter;
  QString defaultText;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    if (box->defaultButton()) defaultText = box->defaultButton()->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_EQ(prompter.AskYesNoCancel("Save change in file?", "Exit from ZET", {}), Answer::Cancel);
  EXPECT_FALSE(defaultText.isEmpty());
}

}  // namespace
}  // namespace zet::app::testing
