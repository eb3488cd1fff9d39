// The key table through the real window: keys as the toolkit delivers them.
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "app/dialog_driver.h"
#include "app/dialogs/channel_list_window.h"
#include "app/dialogs/line_catalogue_dialog.h"
#include "app/key_test_support.h"
#include "base/decimal_text.h"
#include "support/near.h"

namespace zet::app::testing {
namespace {

using zet::testing::Near;

TEST_F(KeyWindowTest, LeftAndRightWrapAndTheWindowFollows) {
  OpenStar();
  const view::ViewState& view = Work().View;
  // Rows count from 1, so time[10] is the last of the ten rows and time[1] the first.
  const auto& time = Work().Table.Time;
  Key(Qt::Key_Right);
  EXPECT_EQ(Row(), 2);
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);  // from row 1 to the last row
  EXPECT_EQ(Row(), 10);
  // The window is shifted as a whole: its end lands on the cursor's point and its width is kept.
  EXPECT_TRUE(Near(view.TimeEnd, time[10], 1e-9));
  EXPECT_TRUE(Near(view.TimeStart, view.TimeEnd - view.TimeWidth, 1e-9));
  Key(Qt::Key_Right);  // and back to row 1
  EXPECT_EQ(Row(), 1);
  EXPECT_TRUE(Near(view.TimeStart, time[1], 1e-9));
  EXPECT_TRUE(Near(view.TimeEnd, view.TimeStart + view.TimeWidth, 1e-9));
}

TEST_F(KeyWindowTest, RightSkipsAbsentPointsAndAWindowBesideTheCursorMoves) {
  Start();
  OpenThroughMenu(WriteValues({1, 2, 3, 4, 5, 6}));
  Key(Qt::Key_Right);
  Key(Qt::Key_Delete);  // row 2 goes
  // Delete has already moved the cursor on to row 3, so it must go back to row 1 for Right to have
  // a gap to cross.
  Key(Qt::Key_Home);
  Key(Qt::Key_Right);
  EXPECT_EQ(Row(), 3);
  // A window of rows 1..3 only: Right out of it moves the window to end there.
  view::ViewState& view = Work().View;
  // The three fields must agree, as the width is what survives the move: stepping to row 4 at time
  // 4 gives a start of 4 - 2.5 = 1.5.
  view.TimeStart = 1;
  view.TimeEnd = 3.5;
  view.TimeWidth = 2.5;
  // FirstRow and LastRow are derived from the times during drawing, so edges set by hand count
  // only after this call.
  window_->Redraw();  // finds the rows of the window
  ASSERT_EQ(view.LastRow, 3);
  Key(Qt::Key_Right);
  EXPECT_EQ(Row(), 4);
  EXPECT_TRUE(Near(view.TimeEnd, 4, 1e-9));
  EXPECT_TRUE(Near(view.TimeStart, 1.5, 1e-9));
}

// The largest value, 9, is in row 6. The smallest, 1, is in rows 2 and 4, which makes row 2 the
// answer for equal values.
TEST_F(KeyWindowTest, UpAndDownTakeTheExtremeVisiblePoints) {
  Start();
  OpenThroughMenu(WriteValues({3, 1, 4, 1, 5, 9, 2, 6}));
  // Magnitudes on a reversed axis: the smallest value is drawn highest, the first of equals wins.
  Key(Qt::Key_Down);
  EXPECT_EQ(Row(), 6);
  Key(Qt::Key_Up);
  EXPECT_EQ(Row(), 2);
  Key(Qt::Key_Slash, Qt::KeypadModifier);  // "Non-Reverse Y Axis": now the largest is highest
  EXPECT_TRUE(window_->Checked(ActionId::NonReverseYAxis));
  Key(Qt::Key_Up);
  EXPECT_EQ(Row(), 6);
}

TEST_F(KeyWindowTest, NumpadKeysFindLocalExtremaAndTheDigitRowDoesNot) {
  Start();
  //                          1  2  3  4  5  6  7  8  9
  OpenThroughMenu(WriteValues({5, 3, 6, 2, 7, 7, 1, 4, 8}));
  // Keys 9 and 7 look for a top to the right and left, 3 and 1 for a bottom. The cases for 6 and 4
  // pass over the equal values in rows 5 and 6: from row 5 to the 1 in row 7, and from row 7 to
  // the 2 in row 4.
  struct Case {
    int From;
    int Key;
    int To;
  };
  // Reversed axis: a top on the screen is a smaller value than both neighbours.
  const Case cases[] = {
      {1, Qt::Key_9, 2},                                        // top to the right
      {2, Qt::Key_9, 4}, {4, Qt::Key_9, 7}, {7, Qt::Key_9, 9},  // none left: the last row
      {9, Qt::Key_7, 7}, {4, Qt::Key_7, 2}, {2, Qt::Key_7, 1},  // none left: row 1
      {1, Qt::Key_3, 3},                                        // bottom to the right
      {3, Qt::Key_3, 9},                                        // 7, 7 is no strict bottom
      {9, Qt::Key_1, 3}, {5, Qt::Key_6, 7}, {7, Qt::Key_4, 4}, {2, Qt::Key_4, 1},
  };
  for (const Case& c : cases) {
    // The cursor is placed directly, so that a case does not depend on where the one before it
    // ended.
    Work().View.CursorRow = c.From;
    // The keypad modifier is all that tells these keys from the digit row.
    Key(c.Key, Qt::KeypadModifier);
    EXPECT_EQ(Row(), c.To) << "numpad " << QChar(c.Key).toLatin1() << " from " << c.From;
  }
  Work().View.CursorRow = 1;
  Key(Qt::Key_9);  // the digit 9 writes the point list instead
  EXPECT_EQ(Row(), 1);
}

TEST_F(KeyWindowTest, DeleteLogsThePointAndCtrlDeleteRemovesTheRow) {
  OpenStar();
  const auto time = Work().Table.Time;
  Key(Qt::Key_Right);
  Key(Qt::Key_Delete);
  EXPECT_FALSE(Present(2, 1));
  EXPECT_TRUE(Present(2, 2));
  EXPECT_EQ(Row(), 3);  // on to the next present point
  Key(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(Work().Table.RowCount, 9);
  for (int r = 3; r <= 9; ++r) EXPECT_EQ(Work().Table.Time[r], time[r + 1]) << r;
  const auto beforeShift = Work().Table.Channels[1].Value;
  Key(Qt::Key_Z);  // Z alone undoes nothing: it takes a cycle off the channel up to the cursor
  EXPECT_FALSE(Present(2, 1));
  EXPECT_NE(Work().Table.Channels[1].Value, beforeShift);
  // Ctrl+Z undoes the last edit first: the cycle shift, the row, then the point;
  // Shift+Ctrl+Z redoes.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Work().Table.Channels[1].Value, beforeShift);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Work().Table.RowCount, 10);
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(Work().Table.Time[r], time[r]) << r;
  EXPECT_FALSE(Present(2, 1));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Present(2, 1));
  EXPECT_EQ(Row(), 2);
  EXPECT_TRUE(Work().Table.DeletionLog.empty());
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(Present(2, 1));
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Work().Table.RowCount, 9);
}

TEST_F(KeyWindowTest, VInterpolatesThroughTwoPointsOnEachSide) {
  Start();
  // The four neighbours 1, 2, 4, 5 lie on a straight line through 3, so the 99 is replaced by 3 if
  // it takes no part itself.
  OpenThroughMenu(WriteValues({1, 2, 99, 4, 5}));
  Work().View.CursorRow = 3;
  Key(Qt::Key_V);
  EXPECT_TRUE(Near(Value(3), 3, 1e-9));
  EXPECT_TRUE(Work().Table.Edited(3, 1));
}

TEST_F(KeyWindowTest, InsertShowsTheParabolicExtremumAndAppendsExtDat) {
  Start();
  OpenThroughMenu(WriteValues({3, 1, 3}));
  // A parabola needs a neighbour on both sides, and row 1 has none on the left.
  Key(Qt::Key_Insert);  // row 1: nothing
  EXPECT_EQ(prompter_.Count("inform"), 0);
  // At times 1, 2, 3 the values 3, 1, 3 lie on y = 1 + 2 (x - 2)^2, whose extremum is at x = 2, y
  // = 1.
  Key(Qt::Key_Right);
  Key(Qt::Key_Insert);
  ASSERT_EQ(prompter_.Count("inform"), 1);
  const QStringList lines = prompter_.Last("inform")->Text.split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "parabolic extremum x_e=2");
  EXPECT_EQ(lines[1], " y_e=1");
  // This file goes to the current folder, not beside the data file as the point list does.
  const QByteArray written = ReadAll(QDir::current().filePath("ext.dat"));
  ASSERT_TRUE(written.endsWith("\r\n"));
  // simplified() strips the line end and joins runs of blanks, so that the split gives just the
  // numbers.
  const QList<QByteArray> numbers = written.simplified().split(' ');
  ASSERT_EQ(numbers.size(), 4);
  const double expected[] = {2, 1, 0.5, std::log10(2.0)};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(numbers[i].toDouble(), expected[i], 1e-9)) << i;
  Key(Qt::Key_Insert);  // appended, not replaced
  EXPECT_EQ(ReadAll(QDir::current().filePath("ext.dat")).count("\r\n"), 2);
}

TEST_F(KeyWindowTest, NineThenZeroWriteOneLineOfThePointList) {
  OpenStar();
  Key(Qt::Key_9);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  // 9 keeps the row under the cursor as the start, here row 1, and 0 takes row 3 as the end. The
  // line holds row, time, row, time, the layout of an interval file.
  Key(Qt::Key_0);
  const QByteArray written = ReadAll(Path("star.da!"));
  ASSERT_EQ(written.count("\r\n"), 1);
  EXPECT_TRUE(written.endsWith("\r\n"));
  const QList<QByteArray> fields = written.simplified().split(' ');
  ASSERT_EQ(fields.size(), 4);
  EXPECT_EQ(fields[0], "1");
  EXPECT_TRUE(Near(fields[1].toDouble(), 2455000.1, 1e-9));
  EXPECT_EQ(fields[2], "3");
  EXPECT_TRUE(Near(fields[3].toDouble(), 2455000.3, 1e-9));
}

TEST_F(KeyWindowTest, TheTitleShowsTheVirtualKeyCode) {
  Start();
  Key(Qt::Key_Home);  // before any document only the title changes
  EXPECT_TRUE(window_->windowTitle().endsWith("36")) << window_->windowTitle().toStdString();
  OpenThroughMenu(WriteStar());
  const QString start = QString(base::ProgramTitle) + Path("star.dat");
  struct Case {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QString Code;
  };
  const Case cases[] = {
      {Qt::Key_Home, Qt::NoModifier, "36"},
      {Qt::Key_Home, Qt::KeypadModifier, "36"},  // keypad 7 with Num Lock off
      {Qt::Key_End, Qt::NoModifier, "35"},
      {Qt::Key_Up, Qt::NoModifier, "38"},  // after its redraw
      {Qt::Key_Insert, Qt::NoModifier, "45"},
      {Qt::Key_Shift, Qt::ShiftModifier, "16"},
      {Qt::Key_PageUp, Qt::NoModifier, "33"},
      {Qt::Key_F12, Qt::NoModifier, "123"},
  };
  for (const Case& c : cases) {
    Key(c.Key, c.Modifiers);
    const QString title = window_->windowTitle();
    EXPECT_TRUE(title.startsWith(start)) << title.toStdString();
    EXPECT_TRUE(title.endsWith(" magnitude " + c.Code)) << title.toStdString();
  }
  // A character draws the picture again, which puts the plain title back.
  Key(Qt::Key_B);
  EXPECT_EQ(window_->windowTitle(), Title(Path("star.dat") + "  1", "original data"))
      << window_->windowTitle().toStdString();
}

TEST_F(KeyWindowTest, KeysWithAMenuItemRunTheItem) {
  struct Case {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    ActionId Item;
  };
  const Case cases[] = {
      {Qt::Key_E, Qt::NoModifier, ActionId::CenterOnCursor},
      {Qt::Key_BracketLeft, Qt::NoModifier, ActionId::LeftEdgeOnCursor},
      {Qt::Key_BracketRight, Qt::NoModifier, ActionId::RightEdgeOnCursor},
      {Qt::Key_Slash, Qt::KeypadModifier, ActionId::NonReverseYAxis},
      {Qt::Key_Slash, Qt::KeypadModifier | Qt::ControlModifier, ActionId::InverseYCurrentChannel},
  };
  OpenStar();
  for (const Case& c : cases) {
    // From the same zoomed state, once by the key and once by the menu item.
    auto state = [this] {
      const view::ViewState& v = Work().View;
      // The window edges, the axis direction and the inversion of channel 2 cover what the listed
      // commands change. As doubles they compare in one step.
      return std::vector<double>{double(v.TimeStart), double(v.TimeEnd), double(v.NonReverseYAxis),
                                 double(Work().Table.InvertY[2])};
    };
    auto prepare = [this] {
      // Zooming leaves a window narrower than the data, so that the centring and edge commands
      // have room to move it.
      Trigger(ActionId::Initial);
      Trigger(ActionId::ToolZoom);
      Work().View.CursorRow = 8;
      // Must be the channel whose inversion state() reads.
      Work().View.CursorChannel = 2;
    };
    prepare();
    const std::vector<double> before = state();
    Key(c.Key, c.Modifiers);
    const std::vector<double> byKey = state();
    Trigger(c.Item);  // toggles back what toggles
    prepare();
    Trigger(c.Item);
    // Guards the next check: if neither the key nor the item did anything, the two states would be
    // equal as well.
    EXPECT_NE(byKey, before) << static_cast<int>(c.Item);
    EXPECT_EQ(byKey, state()) << static_cast<int>(c.Item);
    // Toggles outlast prepare(), so this second trigger puts them back before the next case.
    Trigger(c.Item);
  }
}

TEST_F(KeyWindowTest, SpaceShowsTwoChannels) {
  OpenStar();
  ASSERT_EQ(Work().Table.ShownChannels, 3);
  Key(Qt::Key_Space);
  EXPECT_EQ(Work().Table.ShownChannels, 2);
  EXPECT_EQ(window_->ChannelSpinner()->value(), 2);
}

TEST_F(KeyWindowTest, AMarksTheCursorChannelAndAltLChoosesAChannel) {
  OpenStar();
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Channel(), 2);
  const bool marked = Work().Table.ChannelMark[2];
  Key(Qt::Key_A);
  EXPECT_NE(Work().Table.ChannelMark[2], marked);
  Key(Qt::Key_L, Qt::AltModifier);
  ChannelListWindow& list = window_->Dialog().ChannelList;
  ASSERT_TRUE(list.isVisible());
  auto* lines = list.findChild<QListWidget*>();
  ASSERT_EQ(lines->count(), 3);
  EXPECT_EQ(list.windowTitle(), "list of file names");
  QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                    lines->visualItemRect(lines->item(2)).center());
  EXPECT_EQ(Channel(), 3);
}

TEST_F(KeyWindowTest, KeysOfCommandsNotBuiltOnlyChangeTheTitle) {
  OpenStar();
  // Copied before the keys, so that a change to any value of the channel would show.
  const auto values = Work().Table.Channels[1].Value;
  for (int key : {Qt::Key_G, Qt::Key_L}) Key(key);
  EXPECT_EQ(Work().Table.Channels[1].Value, values);
  EXPECT_EQ(Work().Table.Time, Work().Table.SavedTime);
  EXPECT_EQ(Row(), 1);
}

TEST_F(KeyWindowTest, BackslashAndNumpadStarRunTheTimeTransforms) {
  OpenStar();
  // Read before the first transform, which reorders the rows.
  const long double last = Work().Table.Time[Work().Table.RowCount];
  Key(Qt::Key_Backslash);  // "x=-x"
  // Rows stay in ascending time, so negating puts the former last row first.
  EXPECT_EQ(Work().Table.Time[1], -last);
  Key(Qt::Key_Backslash);
  Key(Qt::Key_Asterisk, Qt::KeypadModifier);  // "day2cycle (x=1/x)"
  // The second backslash has restored the times. All are positive, so the largest has the smallest
  // reciprocal and comes first.
  EXPECT_EQ(Work().Table.Time[1], 1 / last);
}

TEST_F(KeyWindowTest, TLeavesTheRealTimeInChannelTwo) {
  OpenStar();
  Key(Qt::Key_T);
  for (int r = 1; r <= 10; ++r)
    EXPECT_TRUE(Near(Value(r, 2), Work().Table.SavedTime[r], 1e-9)) << r;
}

TEST_F(KeyWindowTest, AltNumpadNudgesAndCtrlNumpadZeroZeroesTheLowest) {
  Start();
  OpenThroughMenu(WriteValues({1, 2, 3, 1}));
  // The steps are shares of this range: 0.001 with Alt, 0.05 with Ctrl added; 8 raises and 2
  // lowers. Row 4 also holds a 1, so raising row 1 leaves the spread of 1 to 3 as it was for the
  // second step.
  const base::Real range = Work().View.RangeSum;
  Key(Qt::Key_8, Qt::AltModifier | Qt::KeypadModifier);
  EXPECT_TRUE(Near(Value(1), 1 + range * 0.001, 1e-9));
  Key(Qt::Key_2, Qt::AltModifier | Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_TRUE(Near(Value(1), 1 + range * 0.001 - range * 0.05, 1e-9));
  Key(Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(Value(4), 0);
  EXPECT_TRUE(Near(Value(2), 2, 1e-9));
}

TEST_F(KeyWindowTest, MConvertsAndIMerelySwitchesTheKind) {
  Start();
  OpenThroughMenu(WriteValues({10, 12.5}));
  Key(Qt::Key_M);
  // Magnitude m becomes 100 * 10^(-0.4 m), so 10 gives 100 * 10^-4 = 0.01.
  EXPECT_TRUE(Near(Value(1), 100 * std::pow(10.0, -4.0), 1e-9));
  EXPECT_TRUE(window_->Checked(ActionId::NonReverseYAxis));
  Key(Qt::Key_I);
  EXPECT_TRUE(Near(Value(1), 100 * std::pow(10.0, -4.0), 1e-9));
  EXPECT_FALSE(window_->Checked(ActionId::NonReverseYAxis));
  // M converts according to the current kind. The values are still intensities, so the kind must
  // be switched back first; otherwise M would convert them a second time.
  Key(Qt::Key_I);
  Key(Qt::Key_M);
  EXPECT_TRUE(Near(Value(2), 12.5, 1e-9));
}

class SelectionListTest : public KeyWindowTest {
 protected:
  // Two good entries, then a line that is no number.
  QString WriteList() {
    return Write("lines.txt",
                 "first line\n"
                 "H,a,b,2455000,2455001,12.3,0,12.1\n"
                 "second line\n"
                 "K,c,d,2455000,2455001,12.2,0,12.05\n"
                 "third\n"
                 "L,e,f,x3,2455001,12,0,12\n");
  }
};

TEST_F(SelectionListTest, AltOLoadsTheEntriesBeforeABadLineAndNamesIt) {
  OpenStar();
  // The answer must be waiting before the key, which asks for the file at once.
  prompter_.OpenAnswers.push_back({WriteList()});
  Key(Qt::Key_O, Qt::AltModifier);
  ASSERT_EQ(Work().Keys.SelectionList.size(), 2u);
  ASSERT_NE(prompter_.Last("inform"), nullptr);
  EXPECT_TRUE(prompter_.Last("inform")->Text.contains("line 6"))
      << prompter_.Last("inform")->Text.toStdString();
  const view::MouseSelection& s = Work().View.Selection;
  EXPECT_TRUE(s.Valid);
  // Which edge gets the value depends on the direction of the axis, so either one will do.
  EXPECT_TRUE(Near(s.UpperEdgeValue, 12.1, 1e-9) || Near(s.LowerEdgeValue, 12.1, 1e-9));
  // The window spans the entry with a quarter of its width on each side.
  EXPECT_TRUE(Near(Work().View.TimeStart, 2455000 - 0.25, 1e-9));
  EXPECT_TRUE(window_->StatusLineLabel()->text().startsWith("x1=2455000 x2=2455001"));
  // The status counts entries from 1 while SelectionIndex counts from 0.
  EXPECT_TRUE(window_->StatusLineLabel()->text().endsWith(" 1"));
  Key(Qt::Key_Period, Qt::AltModifier);
  EXPECT_EQ(Work().Keys.SelectionIndex, 1);
  EXPECT_TRUE(window_->StatusLineLabel()->text().endsWith(" 2"));
  Key(Qt::Key_Period, Qt::AltModifier);  // wraps
  EXPECT_EQ(Work().Keys.SelectionIndex, 0);
  // Steps back, and from the first entry wraps to the last.
  Key(Qt::Key_Comma, Qt::AltModifier);
  EXPECT_EQ(Work().Keys.SelectionIndex, 1);

  Key(Qt::Key_S, Qt::AltModifier);
  // Splitting on the line feed leaves the carriage return on each line and an empty piece after
  // the last, so two written lines make three pieces.
  const QList<QByteArray> lines = ReadAll(QDir::current().filePath("ttt.dat")).split('\n');
  ASSERT_EQ(lines.size(), 3);
  // Index 1 is current after the comma key, so the second entry is the one written.
  EXPECT_EQ(lines[0], "second line\r");
  EXPECT_TRUE(lines[1].startsWith("K,c,d,2455000, 2455001")) << lines[1].toStdString();
  EXPECT_FALSE(Work().View.Selection.Valid);
  Key(Qt::Key_S, Qt::AltModifier);  // the selection is used up
  // Still two lines: with no valid selection left, the second Alt+S appended nothing.
  EXPECT_EQ(ReadAll(QDir::current().filePath("ttt.dat")).count("\r\n"), 2);
}

TEST_F(SelectionListTest, AMissingListFileIsReportedAndChangesNothing) {
  OpenStar();
  // Nothing writes this file, so opening it fails. That is an "error", whereas a bad line in a
  // readable list is an "inform".
  prompter_.OpenAnswers.push_back({Path("none.txt")});
  Key(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(prompter_.Count("error"), 1);
  EXPECT_TRUE(Work().Keys.SelectionList.empty());
  EXPECT_FALSE(Work().View.Selection.Valid);
}

TEST_F(SelectionListTest, AltSWithoutAListMeasuresWithACatalogueLine) {
  OpenStar();
  Work().View.Selection = {true, 2455000, 2455001, 12.1, 12.3, 10, 10, 50, 50};
  const QString catalogue = Write("cat.txt", "Ha6562 x  6562.8  0.5\nFe5270 y  5270.0  0.2\n");
  prompter_.OpenAnswers.push_back({catalogue});
  LineCatalogueDialog& dialog = window_->Dialog().LineCatalogue;
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(dialog.windowTitle(), "Form38");
    ASSERT_EQ(dialog.findChild<QComboBox*>()->count(), 2);
    QTest::keyClicks(Field(dialog, "line"), "y");
    EXPECT_EQ(dialog.findChild<QComboBox*>()->currentIndex(), 1);
    Button(dialog, "Ok")->click();
  });
  Key(Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(prompter_.Count("open"), 2);  // the data file, then the catalogue
  const QList<QByteArray> lines = ReadAll(QDir::current().filePath("ttt.dat")).split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "01) Fe5270;\r");
  EXPECT_TRUE(lines[1].startsWith("  5270.0, 0.2, 2455000, 2455001")) << lines[1].toStdString();
  EXPECT_EQ(Work().Keys.MeasurementCounter, 1);
}

}  // namespace
}  // namespace zet::app::testing

namespace zet::app::testing {
namespace {

// Keys as the platform delivers them: to the window system's window, from there to the focus
// widget or the open menu, with the shortcut check before each.
class PlatformKeyTest : public KeyWindowTest {
 protected:
  void PlatformKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Sending to the window handle instead of the widget is what brings shortcuts and open menus
    // into play. The handle exists only once the window has been created.
    QTest::keyClick(window_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  static QString MenuShown() {
    // The cast gives null when no popup is open or when the popup is not a menu; both yield an
    // empty title.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? menu->title() : QString();
  }
};

TEST_F(PlatformKeyTest, TheFirstKeyAfterAMenuChosenByKeyboardRuns) {
  OpenStar();
  // Keys sent through the window system need an active window to reach the focus widget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  PlatformKey(Qt::Key_Right);
  ASSERT_EQ(Row(), 2);
  PlatformKey(Qt::Key_V, Qt::AltModifier);  // opens "&View"
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  PlatformKey(Qt::Key_I);  // "D&ifferencies"
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(window_->windowTitle().contains(" differencies "))
      << window_->windowTitle().toStdString();
  PlatformKey(Qt::Key_Delete);
  // One logged deletion shows that the closing menu did not swallow the first key after it.
  EXPECT_EQ(Work().Table.DeletionLog.size(), 1u);
}

// With a menu open Right and Left move between the menus, not the cursor; Esc, Esc closes the
// menu and lets the menu bar go without the exit question.
TEST_F(PlatformKeyTest, KeysBelongToAnOpenMenu) {
  OpenStar();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  PlatformKey(Qt::Key_V, Qt::AltModifier);  // opens "&View"
  const QString view = MenuShown();
  ASSERT_FALSE(view.isEmpty());
  PlatformKey(Qt::Key_Right);
  EXPECT_EQ(Row(), 1);
  EXPECT_NE(MenuShown(), view);
  EXPECT_FALSE(MenuShown().isEmpty());
  PlatformKey(Qt::Key_Left);
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(MenuShown(), view);
  PlatformKey(Qt::Key_Escape);
  PlatformKey(Qt::Key_Escape);
  EXPECT_EQ(prompter_.Count("question"), 0);
  EXPECT_FALSE(ended_);
}

TEST_F(PlatformKeyTest, PlainLettersArePictureKeysAfterALoneAltTapAndAfterAClosedMenu) {
  OpenStar();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  struct Case {
    const char* Before;  // what put the menu bar into keyboard mode
    std::function<void()> Enter;
  };
  const Case cases[] = {
      {"a lone Alt tap", [this] { PlatformKey(Qt::Key_Alt, Qt::AltModifier); }},
      {"Alt+V, then Esc",
       [this] {
         PlatformKey(Qt::Key_V, Qt::AltModifier);
         PlatformKey(Qt::Key_Escape);
       }},
  };
  for (const Case& c : cases) {
    c.Enter();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << c.Before;
    const bool marked = Work().Table.ChannelMark[1];
    PlatformKey(Qt::Key_A);  // "&Approximation" as a mnemonic; the mark key on the picture
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.Before;
    EXPECT_NE(Work().Table.ChannelMark[1], marked) << c.Before;
    PlatformKey(Qt::Key_F);  // "&File"
    PlatformKey(Qt::Key_X);  // "E&xit" in it
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.Before;
    EXPECT_EQ(prompter_.Count("question"), 0) << c.Before;
    // X typed a character on the picture: drawn again, with the plain title, marked unsaved
    // since X took a cycle off the channel.
    EXPECT_EQ(window_->windowTitle(),
              MainWindow::UnsavedMark + Title(Path("star.dat") + "  1", "original data"));
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
  // The menu keys stay: Alt+letter and F3 open their menus.
  PlatformKey(Qt::Key_V, Qt::AltModifier);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(MenuShown(), "&View");
  PlatformKey(Qt::Key_Escape);
  PlatformKey(Qt::Key_Escape);
  PlatformKey(Qt::Key_F3);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(MenuShown(), "&File");
  QApplication::activePopupWidget()->close();
}

TEST_F(PlatformKeyTest, KeysWithAControlCharacterStillLeaveTheirCodeInTheTitle) {
  OpenStar();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  struct Case {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Text;  // what the platform types with it
    const char* Code;
  };
  // The order matters: Ctrl+Z follows Delete and takes it back, which the checks after the loop
  // rely on.
  const Case cases[] = {
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", "46"},
      {Qt::Key_Z, Qt::ControlModifier, "\x1a", "90"},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", "8"},
      {Qt::Key_Return, Qt::NoModifier, "\r", "13"},
      {Qt::Key_Tab, Qt::NoModifier, "\t", "9"},
  };
  for (const Case& c : cases) {
    // Built by hand so that the event carries the control character as its text. sendEvent
    // delivers it at once, so the title can be checked on the next line.
    QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers, QString::fromLatin1(c.Text));
    QApplication::sendEvent(window_.get(), &press);
    EXPECT_TRUE(window_->windowTitle().endsWith(" magnitude " + QString(c.Code)))
        << c.Code << ": " << window_->windowTitle().toStdString();
  }
  // The key itself ran: Delete took the point, Ctrl+Z gave it back.
  EXPECT_TRUE(Work().Table.DeletionLog.empty());
  EXPECT_TRUE(Present(1));
  // A printable character still draws the picture again, with the plain title.
  QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  // The counterpart to the cases above: here the text is printable, so the redraw wipes the code
  // from the title.
  QApplication::sendEvent(window_.get(), &b);
  EXPECT_EQ(window_->windowTitle(), Title(Path("star.dat") + "  1", "original data"));
}

}  // namespace
}  // namespace zet::app::testing
