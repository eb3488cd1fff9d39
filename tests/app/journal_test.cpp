// The edit journal through the real window: every editing key is undone by Ctrl+Z and done again
// by Shift+Ctrl+Z, whatever it changed.
#include <QTest>

#include "app/key_test_support.h"
#include "app/table_cells.h"
#include "session/edit_journal.h"

namespace zet::app::testing {
namespace {

TEST_F(KeyWindowTest, EveryEditingKeyIsUndoneAndRedone) {
  struct Case {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  };
  const Case cases[] = {
      {"Delete", Qt::Key_Delete, Qt::NoModifier},
      {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier},
      {"D", Qt::Key_D, Qt::NoModifier},
      {"T", Qt::Key_T, Qt::NoModifier},
      {"U", Qt::Key_U, Qt::NoModifier},
      {"V", Qt::Key_V, Qt::NoModifier},
      {"Q", Qt::Key_Q, Qt::NoModifier},
      {"W", Qt::Key_W, Qt::NoModifier},
      {"Z", Qt::Key_Z, Qt::NoModifier},
      {"X", Qt::Key_X, Qt::NoModifier},
      {"M", Qt::Key_M, Qt::NoModifier},
      {"Alt+numpad 8", Qt::Key_8, Qt::AltModifier | Qt::KeypadModifier},
      {"Ctrl+Alt+numpad 2", Qt::Key_2, Qt::AltModifier | Qt::ControlModifier | Qt::KeypadModifier},
      {"Ctrl+numpad 0", Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier},
  };
  for (const Case& c : cases) {
    OpenStar();
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Work().Keys.MouseValue = 99;
    const TableCells before = CellsOf(Work().Table);
    Key(c.Key, c.Modifiers);
    const TableCells edited = CellsOf(Work().Table);
    ASSERT_NE(edited, before) << c.Name << " changes nothing";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(CellsOf(Work().Table), before) << c.Name << " undone";
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(CellsOf(Work().Table), edited) << c.Name << " redone";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(CellsOf(Work().Table), before) << c.Name << " undone again";
  }
}

// A journal over its bound forgets its oldest steps and the window says so once per edit.
TEST_F(KeyWindowTest, TheJournalDropsItsOldestStepsAndSaysSo) {
  OpenStar();
  Work().Journal.ByteLimit = 1;  // room for the newest step only
  const TableCells before = CellsOf(Work().Table);
  Key(Qt::Key_D);
  EXPECT_EQ(prompter_.Count("inform") + prompter_.Count("error"), 0);
  const TableCells once = CellsOf(Work().Table);
  Key(Qt::Key_D);
  ASSERT_EQ(Work().Journal.Undo.size(), 1u);
  bool told = false;
  for (const Asked& asked : prompter_.Log) told = told || asked.Text == session::JournalDroppedText;
  EXPECT_TRUE(told);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(CellsOf(Work().Table), once);
  Key(Qt::Key_Z, Qt::ControlModifier);  // the first D is no longer in the journal
  EXPECT_NE(CellsOf(Work().Table), before);
}

// The title carries the mark exactly while the table differs from the file.
TEST_F(KeyWindowTest, TheTitleIsMarkedWhileTheTableDiffersFromTheFile) {
  OpenStar();
  const QString mark = MainWindow::UnsavedMark;
  EXPECT_FALSE(window_->windowTitle().startsWith(mark));
  Key(Qt::Key_Delete);
  EXPECT_TRUE(window_->windowTitle().startsWith(mark));
  EXPECT_FALSE(window_->windowTitle().startsWith(mark + mark));
  Key(Qt::Key_Z, Qt::ControlModifier);  // back to the file's data
  EXPECT_FALSE(window_->windowTitle().startsWith(mark));
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(window_->windowTitle().startsWith(mark));
  prompter_.SaveAnswers = {Path("saved.dat")};
  Trigger(ActionId::SaveDataAs);
  EXPECT_FALSE(window_->windowTitle().startsWith(mark));
}

}  // namespace
}  // namespace zet::app::testing
