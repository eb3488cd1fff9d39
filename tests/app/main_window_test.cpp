#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <set>

#include "app/dialog_driver.h"
#include "app/dialogs/help_window.h"
#include "app/dialogs/save_data_settings_dialog.h"
#include "app/dialogs/scale_axes_dialog.h"
#include "app/file_commands.h"
#include "app/plot_picture.h"
#include "app/window_fixture.h"
#include "support/near.h"
#include "table/settings_file.h"

namespace zet::app::testing {
namespace {

using base::Real;
using view::ViewState;
using zet::testing::Near;

TEST_F(WindowTest, TopMenusStandInTheirOrder) {
  Start();
  // The order matters to another test too: UnbuiltCommandsStayDisabledAfterLoading takes
  // "&Extrema" as entry 2 of this list.
  QStringList captions;
  for (QAction* action : window_->menuBar()->actions()) captions << action->text();
  EXPECT_EQ(captions, QStringList({"&File", "&Approximation", "&Extrema", "For&m", "&Options",
                                   "&View", "&Reduction", "&Period", "Color", "&Help"}));
}

struct ItemCase {
  const char* Caption;
  const char* Shortcut;  // as the menu shows it; "" for none
};

TEST_F(WindowTest, MenuItemsHaveTheirCaptionsAndShortcuts) {
  Start();
  // The captions are the search keys for the menu items, so their spelling, ampersands and blanks
  // have to change together with the menu.
  const ItemCase cases[] = {
      {"&Open", "Ctrl+N"},
      {"reLoad", ""},
      {"Add Data", ""},
      {"&Save Data As", "F2"},
      {"Save &Visible Data As", "Shift+F2"},
      {"Save current channel ", ""},
      {"Save in separate files", ""},
      {"Save Data As Setings", ""},
      {"Open Image", ""},
      {"Save Image As", "Ctrl+S"},
      {"Add Fig", ""},
      {"Open ini File", ""},
      {"Save ini File", ""},
      {"Open Text", ""},
      {"&Print", "Ctrl+P"},
      {"E&xit", "F10"},
      {"Tools", "Ctrl+I"},
      {"Front Panel", "Ctrl+U"},
      {"Down Panel", "Ctrl+D"},
      {"Clean", ""},
      {"Initial", "Ctrl+R"},
      {"Data", ""},
      {"Report on file", "Ctrl+O"},
      {"Color", "Ctrl+Alt+P"},
      {"Symbol", "Ctrl+Y"},
      {"Original &Data", ""},
      {"D&ifferencies", ""},
      {"Single chanel", ""},
      {"Non-Reverse Y &Axis", "Ctrl+M"},
      {"left  edge on cursor  ([)", ""},
      {"right edge on cursor (])", ""},
      {"Center on Cursor      (E)", ""},
      {"Scale axes", ""},
      {"Inverse Y-axis for current channel", "Ctrl+Alt+M"},
      {"Mark All", "Ctrl+A"},
      {"UnMark All", "Ctrl+Alt+A"},
      {"Phase Curve     (F)", ""},
      {"y=y+ const", ""},
      {"Run (V-C1,+-,V-C2,+-,c1-C2,+-)", "F9"},
      {"Add new channel", ""},
      {"General info", "F1"},
      {"Rules(Rus)", "Ctrl+F1"},
      {"Rules(Eng)", ""},
  };
  for (const ItemCase& item : cases) {
    QAction* action = FindMenuItem(window_->menuBar(), QString::fromUtf8(item.Caption));
    // ASSERT ends the test here, because the next line would dereference a null action.
    ASSERT_NE(action, nullptr) << item.Caption;
    EXPECT_EQ(action->shortcut().toString(), QString(item.Shortcut)) << item.Caption;
  }
}

TEST_F(WindowTest, DoubledShortcutsAreBoundOnceAndShownOnBoth) {
  Start();
  QAction* allInOne = FindMenuItem(window_->menuBar(), "All in one");
  QAction* run = FindMenuItem(window_->menuBar(), "&RUN");
  ASSERT_TRUE(allInOne && run);
  // The key belongs to another item, "Mark All" for Ctrl+A and "Initial" for Ctrl+R. These two
  // only show it, as text behind a tab in the caption, which section('\t', 1) cuts out.
  EXPECT_TRUE(allInOne->shortcut().isEmpty());
  EXPECT_EQ(allInOne->text().section('\t', 1), "Ctrl+A");
  EXPECT_TRUE(run->shortcut().isEmpty());
  EXPECT_EQ(run->text().section('\t', 1), "Ctrl+R");

  // No key may be bound twice: the platform would run neither.
  std::set<QString> keys;
  for (QAction* action : window_->findChildren<QAction*>()) {
    // Items without a key are skipped; otherwise the second of them would count as a duplicate of
    // the empty string.
    if (action->shortcut().isEmpty()) continue;
    // insert reports false in second when the key is already in the set. Only the primary shortcut
    // of an action is looked at, as shortcut() returns no alternates.
    EXPECT_TRUE(keys.insert(action->shortcut().toString()).second)
        << action->shortcut().toString().toStdString() << " is bound twice";
  }
}

TEST_F(WindowTest, UnbuiltCommandsStayDisabledAfterLoading) {
  Start();
  // Data are loaded first, so that an item found disabled is not merely waiting for a file.
  OpenThroughMenu(WriteStar());
  // Every item whose command is not built yet.
  for (const char* caption : {"Open Text", "Columns", "Rules(Eng)", "Channel-Channel"}) {
    QAction* action = FindMenuItem(window_->menuBar(), caption);
    ASSERT_NE(action, nullptr) << caption;
    EXPECT_FALSE(action->isEnabled()) << caption;
  }
  // "&Extrema" is built: enabled once data are loaded.
  EXPECT_EQ(window_->menuBar()->actions()[2]->text(), "&Extrema");
  // The counterpart to the loop above: it shows that loading did enable commands, so the disabled
  // ones are not a sign of a failed load.
  EXPECT_TRUE(window_->menuBar()->actions()[2]->isEnabled());
}

TEST_F(WindowTest, PictureCommandsWaitForThePictureAndCleanDisablesThem) {
  Start();
  const ActionId pictureCommands[] = {
      ActionId::Initial,       ActionId::Data,           ActionId::ReportOnFile,
      ActionId::AddFig,        ActionId::ToolZoom,       ActionId::ToolUnzoom,
      ActionId::ToolShiftLeft, ActionId::ToolShiftRight, ActionId::ToolAddFig,
      ActionId::SaveImageAs,   ActionId::Print,          ActionId::ToolSave,
      ActionId::ToolPrint};
  // The same list is checked in each state: off before a file, on after loading, off after Clean,
  // still off after a resize, and on again after the next Open. A command that depends on the
  // drawn picture belongs in this list.
  for (ActionId id : pictureCommands) EXPECT_FALSE(window_->Action(id)->isEnabled());
  OpenThroughMenu(WriteStar());
  for (ActionId id : pictureCommands) EXPECT_TRUE(window_->Action(id)->isEnabled());
  Trigger(ActionId::Clean);
  for (ActionId id : pictureCommands) EXPECT_FALSE(window_->Action(id)->isEnabled());
  EXPECT_EQ(Work().Table.RowCount, 10);  // the table is not changed
  window_->resize(950, 650);             // a resize keeps the picture clean
  // Lets the pending resize and paint events run, so that a redraw caused by the new size would
  // show in the checks below.
  QApplication::processEvents();
  for (ActionId id : pictureCommands) EXPECT_FALSE(window_->Action(id)->isEnabled());
  EXPECT_EQ(window_->Picture()->Image().pixelColor(43, 40), QColor(Qt::white));
  OpenThroughMenu(Path("star.dat"));
  for (ActionId id : pictureCommands) EXPECT_TRUE(window_->Action(id)->isEnabled());
}

struct ToolCase {
  ActionId Id;
  // Left edge in pixels within the panel. Buttons are 23 wide, so a step of 24 leaves one free
  // pixel and a larger step, such as 72 to 104, separates two groups.
  int X;
  const char* Hint;
  // The state before a file is opened; these tests expect Open, Color, the help buttons and Exit
  // to work then.
  bool EnabledAtStart;
};

TEST_F(WindowTest, FourteenToolButtonsWithPositionsHintsAndIcons) {
  Start();
  const ToolCase cases[] = {
      {ActionId::ToolOpen, 0, "Open", true},
      {ActionId::ToolAddFig, 24, "Add Fig", false},
      {ActionId::ToolSave, 48, "Save", false},
      {ActionId::ToolPrint, 72, "Print Figure", false},
      {ActionId::ToolCaptions, 104, "Captions", false},
      {ActionId::ToolColor, 128, "Color", true},
      {ActionId::ToolHelp, 160, "ZET Help", true},
      {ActionId::ToolRules, 184, "Правила пользования", true},
      {ActionId::ToolZoom, 216, "Zoom", false},
      {ActionId::ToolUnzoom, 240, "Unzoom", false},
      {ActionId::ToolExit, 272, "Exit", true},
      {ActionId::ToolApproximation, 296, "Approximation", false},
      {ActionId::ToolShiftLeft, 336, "Shift view screen left", false},
      {ActionId::ToolShiftRight, 360, "Shift view screen right", false},
  };
  // The count catches a button added to the panel but not to the table above, which the loop alone
  // would miss.
  EXPECT_EQ(window_->TopPanel()->findChildren<QToolButton*>().size(), 14);
  for (const ToolCase& tool : cases) {
    QWidget* button = window_->ToolButton(tool.Id);
    ASSERT_NE(button, nullptr) << tool.Hint;
    EXPECT_EQ(button->x(), tool.X) << tool.Hint;
    EXPECT_EQ(button->size(), QSize(23, 22)) << tool.Hint;
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(tool.Hint));
    EXPECT_EQ(button->isEnabled(), tool.EnabledAtStart) << tool.Hint;
    EXPECT_FALSE(static_cast<QToolButton*>(button)->icon().isNull()) << tool.Hint;
  }
  EXPECT_EQ(window_->ChannelSpinner()->x(), 384);
  EXPECT_EQ(window_->ChannelSpinner()->minimum(), 1);
  // Without data the range is 1 to 1, so the spinner cannot leave channel 1.
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 1);
}

TEST_F(WindowTest, OpenShowsEveryChannelAndTheTitle) {
  Start();
  const QString file = WriteStar();
  OpenThroughMenu(file);
  const Asked* asked = prompter_.Last("open");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->Text, DataOpenFilter);
  EXPECT_EQ(asked->File.FilterIndex, 6);
  EXPECT_TRUE(asked->Several);

  EXPECT_EQ(window_->windowTitle(), Title(file + "  1", "original data"));
  EXPECT_EQ(Work().Table.ChannelCount, 3);
  EXPECT_EQ(Work().Table.ShownChannels, 3);
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 3);
  EXPECT_EQ(window_->ChannelSpinner()->value(), 3);
  EXPECT_EQ(window_->RowsLabel()->text(), "10 points 1 to 10");
  EXPECT_TRUE(window_->StatusLineLabel()->text().startsWith("Current point = 1"));
  EXPECT_FALSE(Work().PictureSaved);
  EXPECT_TRUE(window_->VerticalTitleLabel()->isVisible());
  EXPECT_EQ(window_->Action(ActionId::SetComparison)->text(), "&Set Comparison (m_2=0.00)");
  EXPECT_TRUE(window_->Checked(ActionId::SaveSeparateFiles));

  // The picture the window shows is the renderer's, at the size of the picture area, and holds
  // the three panels: blue separators cross the picture at each panel top.
  const QImage& shown = window_->Picture()->Image();
  EXPECT_EQ(shown.size(), window_->Picture()->size());
  int separators = 0;
  for (int y = 0; y < shown.height(); ++y)
    separators += shown.pixelColor(shown.width() / 2, y) == QColor(0, 0, 255);
  EXPECT_GE(separators, 4);
}

TEST_F(WindowTest, CancelledOpenLeavesEverythingAsItWas) {
  Start();
  OpenThroughMenu(WriteStar());
  const QString title = window_->windowTitle();
  // An empty answer stands for a cancelled dialog; a list of paths would stand for chosen files.
  prompter_.OpenAnswers.push_back({});
  Trigger(ActionId::Open);
  EXPECT_EQ(window_->windowTitle(), title);
  EXPECT_EQ(Work().Table.RowCount, 10);
}

TEST_F(WindowTest, ZoomUnzoomAndShiftButtonsMoveTheWindow) {
  Start();
  OpenThroughMenu(WriteStar());
  // The width is 0.9 day. The L suffix keeps the literals in long double, while doubles of this
  // size lie about 4.7e-10 apart.
  const Real first = 2455000.1L, last = 2455001.0L;
  EXPECT_TRUE(Near(Work().View.TimeWidth, last - first, 1e-9));

  // The cursor sits on row 1: zooming there keeps that row on the left edge.
  Trigger(ActionId::ToolZoom);
  // Halved from 0.9 to 0.45, with the left edge still at 2455000.1.
  EXPECT_TRUE(Near(Work().View.TimeWidth, (last - first) / 2, 1e-9));
  EXPECT_TRUE(Near(Work().View.TimeStart, first, 1e-9));
  Trigger(ActionId::ToolUnzoom);
  EXPECT_TRUE(Near(Work().View.TimeWidth, last - first, 1e-9));

  Trigger(ActionId::ToolZoom);
  const Real width = Work().View.TimeWidth;
  // Half a width per step: the second step reaches the end of the data.
  Trigger(ActionId::ToolShiftRight);
  Trigger(ActionId::ToolShiftRight);
  EXPECT_TRUE(Near(Work().View.TimeEnd, last, 1e-9));
  EXPECT_TRUE(Near(Work().View.TimeWidth, width, 1e-9));
  // A reference to the live view, so the expected label is built from the rows as they stand after
  // both shifts.
  const ViewState& shown = Work().View;
  EXPECT_EQ(window_->RowsLabel()->text(), QString("%1 points %2 to %3")
                                              .arg(shown.LastRow - shown.FirstRow + 1)
                                              .arg(shown.FirstRow)
                                              .arg(shown.LastRow));
  // Row 10 lies right on the edge of the window, so the check accepts a last row of 9 as well.
  EXPECT_GE(shown.LastRow, 9);

  // Back at the start (a zoom at row 1), the third step left wraps to the end of the data.
  Trigger(ActionId::ToolUnzoom);
  // Set by hand, so that the next zoom starts at row 1 whatever the shifts did to the cursor.
  Work().View.CursorRow = 1;
  Trigger(ActionId::ToolZoom);
  EXPECT_TRUE(Near(Work().View.TimeStart, first, 1e-9));
  Trigger(ActionId::ToolShiftLeft);
  Trigger(ActionId::ToolShiftLeft);
  // Two steps of 0.225 take the window from 0.1 to 0.55 down to -0.35 to 0.1, so only its right
  // edge still touches the first point. One more step would show no data, which is why the third
  // wraps to 0.55 to 1.0.
  EXPECT_TRUE(Near(Work().View.TimeEnd, first, 1e-9));
  Trigger(ActionId::ToolShiftLeft);
  EXPECT_TRUE(Near(Work().View.TimeEnd, last, 1e-9));
  EXPECT_TRUE(Near(Work().View.TimeStart, last - width, 1e-9));
}

TEST_F(WindowTest, DataModesRoundTripThroughTheMenu) {
  Start();
  OpenThroughMenu(WriteStar());
  // Plain auto makes an object of its own, not a reference, so the mode changes below cannot alter
  // the values they are compared with.
  const auto original = Work().Table.Channels;

  Trigger(ActionId::Differencies);
  EXPECT_EQ(view::ModeName(Work().View.Mode), "differencies");
  // Three channels give two differences, and the spinner's maximum has to follow the shown count.
  EXPECT_EQ(Work().Table.ShownChannels, 2);
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 2);
  EXPECT_TRUE(window_->windowTitle().endsWith(" differencies magnitude "));
  EXPECT_TRUE(
      Near(Work().Table.Channels[1].Value[3], original[1].Value[3] - original[2].Value[3], 1e-12));

  Trigger(ActionId::OriginalData);
  EXPECT_EQ(view::ModeName(Work().View.Mode), "original data");
  EXPECT_EQ(Work().Table.ShownChannels, 3);
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 3);

  // Entered from original data, not from the differences, so the mode starts with the full set of
  // channels.
  Trigger(ActionId::SingleChanel);
  EXPECT_EQ(view::ModeName(Work().View.Mode), "single chanel");
  EXPECT_EQ(window_->ChannelSpinner()->value(), 1);
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 1);
  EXPECT_TRUE(window_->windowTitle().endsWith(" single chanel magnitude "));

  Trigger(ActionId::OriginalData);
  EXPECT_EQ(Work().Table.ShownChannels, 3);
  EXPECT_EQ(window_->windowTitle(), Title(Path("star.dat") + "  1", "original data"));
  // Exact equality, not Near: going back has to bring the original values themselves, not values
  // recomputed from differences. Rows and channels count from 1.
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 10; ++r)
      EXPECT_EQ(Work().Table.Channels[c].Value[r], original[c].Value[r]) << r << " " << c;
}

TEST_F(WindowTest, SpinnerChangesTheShownChannels) {
  Start();
  OpenThroughMenu(WriteStar());
  window_->ChannelSpinner()->stepDown();
  EXPECT_EQ(Work().Table.ShownChannels, 2);
  window_->ChannelSpinner()->setValue(1);
  EXPECT_EQ(Work().Table.ShownChannels, 1);
  // From 1 the three steps give 2, 3 and 3 again, so the last one tests the limit.
  window_->ChannelSpinner()->stepUp();
  window_->ChannelSpinner()->stepUp();
  window_->ChannelSpinner()->stepUp();
  EXPECT_EQ(Work().Table.ShownChannels, 3);  // stops at the maximum
}

TEST_F(WindowTest, ExitRightAfterStartEndsAtOnce) {
  Start();
  Trigger(ActionId::Exit);
  EXPECT_EQ(ended_, 1);
  // An empty log means that no prompt of any kind came up, as there is no document to lose.
  EXPECT_TRUE(prompter_.Log.empty());
}

TEST_F(WindowTest, ExitAfterAZoomAsksThePictureQuestion) {
  Start();
  OpenThroughMenu(WriteStar());
  Trigger(ActionId::ToolZoom);

  // The three rounds run on one window, and ended_ has to stay 0 until the last. Each queues its
  // own answers first, since the question is put while Trigger runs.
  prompter_.QuestionAnswers = {Answer::Cancel};
  Trigger(ActionId::Exit);
  const Asked* asked = prompter_.Last("question");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->Title, QString::fromUtf8("Проверка"));
  EXPECT_EQ(asked->Text, QString::fromUtf8("Сохранить текущий график в файл?"));
  EXPECT_EQ(asked->Captions.Yes, QString::fromUtf8("Да"));
  EXPECT_EQ(asked->Captions.No, QString::fromUtf8("Нет"));
  EXPECT_EQ(asked->Captions.Cancel, QString::fromUtf8("Отмена"));
  EXPECT_EQ(ended_, 0);

  // "Да" and then cancelling the picture dialog: nothing was saved, so the program stays.
  prompter_.QuestionAnswers = {Answer::Yes};
  // nullopt is a save dialog closed without a name.
  prompter_.SaveAnswers = {std::nullopt};
  Trigger(ActionId::Exit);
  EXPECT_EQ(ended_, 0);

  prompter_.QuestionAnswers = {Answer::No};
  // This round uses the tool button, which has to ask the same question as the menu item used
  // before.
  Trigger(ActionId::ToolExit);
  EXPECT_EQ(ended_, 1);
}

TEST_F(WindowTest, ExitSavesThePictureWithItsLabelsAsBitmap) {
  Start();
  OpenThroughMenu(WriteStar());
  prompter_.QuestionAnswers = {Answer::Yes};
  // The name has no extension; the file is expected as night.bmp, so the save has to add it.
  prompter_.SaveAnswers = {Path("night")};
  Trigger(ActionId::Exit);
  EXPECT_EQ(ended_, 1);
  EXPECT_TRUE(Work().PictureSaved);
  QImage saved(Path("night.bmp"));
  ASSERT_FALSE(saved.isNull());
  // Checked before the contents, because images of different sizes also compare unequal and would
  // let the label check pass without labels. Both are then brought to one pixel format, since a
  // difference in format alone would make them unequal too.
  EXPECT_EQ(saved.size(), window_->Picture()->Image().size());
  // The labels are burnt in: the picture differs from the shown one where "Time" stands.
  EXPECT_NE(saved.convertToFormat(QImage::Format_RGB32),
            window_->Picture()->Image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(WindowTest, EscapeYesThenCancelStaysAndWritesNothing) {
  Start();
  OpenThroughMenu(WriteStar());
  prompter_.QuestionAnswers = {Answer::Yes};
  prompter_.SaveAnswers = {std::nullopt};
  // Escape asks about the data, whereas Exit asks about the picture; the title, text and filter
  // below tell the two apart.
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  const Asked* asked = prompter_.Last("question");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->Title, "Save change in file?");
  EXPECT_EQ(asked->Text, "Exit from ZET");
  EXPECT_EQ(prompter_.Last("save")->Text, DataSaveFilter);
  EXPECT_EQ(ended_, 0);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1);  // only star.dat

  // The same window again: after the cancelled save, Escape has to ask anew, and Cancel keeps the
  // program running.
  prompter_.QuestionAnswers = {Answer::Cancel};
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  EXPECT_EQ(ended_, 0);
}

TEST_F(WindowTest, EscapeYesSavesTheDataThenEnds) {
  Start();
  OpenThroughMenu(WriteStar());
  prompter_.QuestionAnswers = {Answer::Yes};
  prompter_.SaveAnswers = {Path("copy.dat")};
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  EXPECT_EQ(ended_, 1);
  // One save writes the data file and two companions whose names append .log and .lov to the full
  // name.
  for (const char* name : {"copy.dat", "copy.dat.log", "copy.dat.lov"})
    EXPECT_TRUE(QFile::exists(Path(name))) << name;
  // The copy becomes the current document in place of star.dat.
  EXPECT_EQ(Work().Document.DocumentPath, LocalName(Path("copy.dat")));
}

TEST_F(WindowTest, EscapeReachesTheWindowBeforeItsControls) {
  Start();
  OpenThroughMenu(WriteStar());
  for (QWidget* control : {static_cast<QWidget*>(window_->ChannelSpinner()),
                           static_cast<QWidget*>(window_->RowsLabel())}) {
    // Taken anew for each control, so the check measures what this one key press caused. Qt hands
    // an ignored key event on from child to parent, which could otherwise bring the same press to
    // the window more than once.
    const int before = prompter_.Count("question");
    prompter_.QuestionAnswers = {Answer::Cancel};
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_EQ(prompter_.Count("question"), before + 1);  // asked once, not once per parent
  }
  EXPECT_EQ(ended_, 0);
}

TEST_F(WindowTest, EscapeNoEndsWithoutWriting) {
  Start();
  OpenThroughMenu(WriteStar());
  prompter_.QuestionAnswers = {Answer::No};
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(prompter_.Count("save"), 0);
}

// Differs from Exit, which ends the program at once in this state: without a document Escape
// neither asks nor ends.
TEST_F(WindowTest, EscapeBeforeAnyDocumentDoesNothing) {
  Start();
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  EXPECT_TRUE(prompter_.Log.empty());
  EXPECT_EQ(ended_, 0);
}

TEST_F(WindowTest, LoadReportIsShownAfterThePicture) {
  Start();
  // 60 values per line: the channels beyond 52 are left out.
  QByteArray text;
  // Each line is a time and 60 values; the first reads 100 0 1 2 up to 59. Only 52 of these
  // columns become channels, and the rest give the report something to tell.
  for (int row = 0; row < 3; ++row) {
    text += QByteArray::number(100 + row);
    for (int c = 0; c < 60; ++c) text += " " + QByteArray::number(c + row);
    text += "\n";
  }
  const QString file = Write("wide.dat", text);
  QString titleWhenInformed;
  // The hook runs while the prompt is being answered, so it catches the title as it was at that
  // moment. Had the report come before the load was finished, the old title would be stored here.
  prompter_.OnAsked = [&](const Asked& asked) {
    if (asked.Kind == "inform") titleWhenInformed = window_->windowTitle();
  };
  OpenThroughMenu(file);
  const Asked* report = prompter_.Last("inform");
  ASSERT_NE(report, nullptr);
  EXPECT_FALSE(report->Text.isEmpty());
  EXPECT_EQ(Work().Table.ChannelCount, 52);
  EXPECT_EQ(titleWhenInformed, Title(file + "  0", "original data"));
}

TEST_F(WindowTest, ADelimitedTableOpensWithItsNamesAndTheReportSaysTheColumnsAndTimeScale) {
  Start();
  const QString file =
      Write("star.csv", "BJD_TDB,V,C1\n2460320.25,12.82,NaN\n2460320.26,12.81,11.45\n");
  OpenThroughMenu(file);
  EXPECT_EQ(Work().Table.ChannelCount, 2);
  EXPECT_EQ(Work().Table.Caption(1), "V");
  EXPECT_EQ(Work().Table.Caption(2), "C1");
  EXPECT_FALSE(Work().Table.Present(1, 2));
  const Asked* report = prompter_.Last("inform");
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->Text.contains("(BJD_TDB), channels: V, C1")) << report->Text.toStdString();
}

TEST_F(WindowTest, AFileErrorIsShownAndTheWindowStaysUsable) {
  Start();
  OpenThroughMenu(Path("missing.dat"));
  const Asked* error = prompter_.Last("error");
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->Text.contains("missing.dat"));
  OpenThroughMenu(WriteStar());
  EXPECT_EQ(Work().Table.RowCount, 10);
  EXPECT_EQ(window_->windowTitle(), Title(Path("star.dat") + "  1", "original data"));

  // A failed Open after a good one leaves an empty table: the picture commands go off.
  OpenThroughMenu(Path("missing.dat"));
  EXPECT_EQ(prompter_.Count("error"), 2);
  EXPECT_EQ(Work().Table.RowCount, 0);
  EXPECT_FALSE(window_->Action(ActionId::ToolZoom)->isEnabled());
  // Triggered on the empty table: the mode has to stay as it was, because there are no channels to
  // subtract.
  Trigger(ActionId::Differencies);
  EXPECT_EQ(view::ModeName(Work().View.Mode), "original data");
}

TEST_F(WindowTest, CommandLineFileIsOpenedOnce) {
  const QString file = WriteStar();
  // The path is passed to Start instead of being opened through the menu, so no open dialog takes
  // part.
  Start(file);
  EXPECT_EQ(Work().Table.RowCount, 10);
  EXPECT_TRUE(Work().CommandLineDone);
  EXPECT_EQ(window_->windowTitle(), Title(file + "  1", "original data"));
  EXPECT_EQ(Work().Document.DocumentFiles, std::vector<std::string>{LocalName(file)});
  // Later activations do not read it again, even when it has gone.
  QFile::remove(file);
  window_->Activate();
  window_->Activate();
  // With the file gone, a second read would fail and raise an error prompt, so a count of zero
  // shows that none was tried.
  EXPECT_EQ(prompter_.Count("error"), 0);
  EXPECT_EQ(Work().Table.RowCount, 10);
}

TEST_F(WindowTest, ActivationSetsItsDefaults) {
  Start();
  // Set to another token first, so that the "r" below can only come from the activation and not
  // from an earlier default.
  Work().Settings.DeletedPointToken = "99.9999";
  window_->Activate();
  EXPECT_EQ(Work().Settings.DeletedPointToken, "r");
  EXPECT_EQ(Work().DecimalPoint, '.');
  EXPECT_EQ(Work().Symbol.Name, "circle");
  EXPECT_EQ(window_->VerticalTitleLabel()->text(), "m");
  EXPECT_EQ(window_->HorizontalTitleLabel()->text(), "Time");
  EXPECT_EQ(window_->VerticalTitleLabel()->pos(), QPoint(8, 15));
  // Placed relative to the picture: 30 left of its middle and 15 above its lower edge, so x is 420
  // for a picture 900 wide.
  EXPECT_EQ(window_->HorizontalTitleLabel()->pos(),
            QPoint(window_->Picture()->width() / 2 - 30, window_->Picture()->height() - 15));
  EXPECT_TRUE(window_->FigureCaptionLabel()->text().isEmpty());
}

TEST_F(WindowTest, FormSwitchesShowAndHideThePanels) {
  Start();
  EXPECT_TRUE(window_->Checked(ActionId::Tools));
  Trigger(ActionId::Tools);
  EXPECT_FALSE(window_->Checked(ActionId::Tools));
  // isVisible is also false when a parent is hidden, so the Tools switch is tested while the front
  // panel is still shown; otherwise a hidden panel would hide the effect.
  EXPECT_FALSE(window_->ToolButton(ActionId::ToolOpen)->isVisible());
  Trigger(ActionId::Tools);
  EXPECT_TRUE(window_->ToolButton(ActionId::ToolOpen)->isVisible());

  Trigger(ActionId::FrontPanel);
  EXPECT_FALSE(window_->TopPanel()->isVisible());
  EXPECT_FALSE(window_->Checked(ActionId::FrontPanel));
  Trigger(ActionId::DownPanel);
  EXPECT_FALSE(window_->BottomPanel()->isVisible());
  Trigger(ActionId::FrontPanel);
  Trigger(ActionId::DownPanel);
  EXPECT_TRUE(window_->TopPanel()->isVisible());
  EXPECT_TRUE(window_->BottomPanel()->isVisible());
  EXPECT_TRUE(window_->Checked(ActionId::DownPanel));
}

TEST_F(WindowTest, HelpWindowsShowTheirTexts) {
  Start();
  Trigger(ActionId::GeneralInfo);
  EXPECT_TRUE(window_->Dialog().GeneralHelp.isVisible());
  EXPECT_EQ(window_->Dialog().GeneralHelp.windowTitle(), "ZET Help");
  EXPECT_TRUE(window_->Dialog().GeneralHelp.Text().contains("Ctrl+N"));
  Trigger(ActionId::ToolRules);
  EXPECT_TRUE(window_->Dialog().Rules.isVisible());
  EXPECT_EQ(window_->Dialog().Rules.windowTitle(), QString::fromUtf8("Правила пользования"));
  EXPECT_TRUE(
      window_->Dialog().Rules.Text().contains(QString::fromUtf8("Ctrl+A выполняет \"Mark All\"")));
}

TEST_F(WindowTest, ScaleAxesKeepsTheDialogOpenUntilTheFieldsParse) {
  Start();
  OpenThroughMenu(WriteStar());
  ScaleAxesDialog& dialog = window_->Dialog().ScaleAxes;
  bool stayedOpen = false;
  QTimer::singleShot(0, [&] {
    Field(dialog, "Time start")->setText("abc");
    Button(dialog, "Ok")->click();
    stayedOpen = dialog.isVisible();
    Field(dialog, "Time start")->setText("2455000,3");
    Field(dialog, "Time end")->setText("2455000.6");
    Button(dialog, "Ok")->click();
  });
  Trigger(ActionId::ScaleAxes);
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(Near(Work().View.TimeStart, 2455000.3L, 1e-9));
  EXPECT_TRUE(Near(Work().View.TimeEnd, 2455000.6L, 1e-9));
  EXPECT_EQ(window_->RowsLabel()->text(), "4 points 3 to 6");
}

TEST_F(WindowTest, SaveCommandsWriteTheirFiles) {
  Start();
  OpenThroughMenu(WriteStar());
  prompter_.SaveAnswers = {Path("all.txt")};
  Trigger(ActionId::SaveDataAs);
  // The name all.txt does not end in .dat, so .dat is appended; visible.dat below keeps its name.
  EXPECT_TRUE(QFile::exists(Path("all.txt.dat")));
  EXPECT_TRUE(QFile::exists(Path("all.txt.dat.log")));

  // Narrows the view first, so that the visible rows are fewer than the whole table.
  Trigger(ActionId::ToolZoom);
  prompter_.SaveAnswers = {Path("visible.dat")};
  Trigger(ActionId::SaveVisibleDataAs);
  QFile visible(Path("visible.dat"));
  ASSERT_TRUE(visible.open(QIODevice::ReadOnly));
  // The file has one line per row, so the line breaks count the rows from FirstRow to LastRow,
  // both included.
  EXPECT_EQ(visible.readAll().count('\n'), Work().View.LastRow - Work().View.FirstRow + 1);

  prompter_.SaveAnswers = {Path("one.dat")};
  Trigger(ActionId::SaveCurrentChannel);
  QFile one(Path("one.dat"));
  ASSERT_TRUE(one.open(QIODevice::ReadOnly));
  // All ten rows although the view is still zoomed: this command limits the channels, not the
  // rows.
  EXPECT_EQ(one.readAll().count('\n'), 10);
  // The flag has to be off again after the command, or the next ordinary save would write one
  // channel only.
  EXPECT_FALSE(Work().Write.SaveCurrentChannelOnly);

  Trigger(ActionId::SaveSeparateFiles);
  EXPECT_FALSE(window_->Checked(ActionId::SaveSeparateFiles));
  EXPECT_EQ(prompter_.Count("error"), 0);
}

TEST_F(WindowTest, SaveDataSettingsOkStoresTheTokenInZetIni) {
  Start();
  OpenThroughMenu(WriteStar());
  QTimer::singleShot(0, [&] {
    QComboBox* choice = window_->Dialog().SaveDataSettings.findChild<QComboBox*>();
    EXPECT_EQ(choice->currentText(), "r");
    choice->setCurrentIndex(1);
    emit choice->activated(1);
    window_->Dialog().SaveDataSettings.accept();
  });
  Trigger(ActionId::SaveDataAsSettings);
  EXPECT_EQ(window_->Dialog().SaveDataSettings.windowTitle(), "Form36");
  QFile ini(Path("zet.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ini.readAll().contains("99.9999"));
}

TEST_F(WindowTest, SaveDataSettingsCancelReadsZetIniAgain) {
  Start();
  OpenThroughMenu(WriteStar());
  table::SessionSettings stored;
  stored.Comparison.ComparisonChannel = 3;
  table::saveini(LocalName(Path("zet.ini")), stored);
  // Chooses "99.9999" and cancels.
  auto chooseAndCancel = [this] {
    QTimer::singleShot(0, [this] {
      QComboBox* choice = window_->Dialog().SaveDataSettings.findChild<QComboBox*>();
      choice->setCurrentIndex(1);
      emit choice->activated(1);
      window_->Dialog().SaveDataSettings.reject();
    });
    Trigger(ActionId::SaveDataAsSettings);
  };
  chooseAndCancel();
  EXPECT_EQ(Work().Settings.DeletedPointToken, "r");
  EXPECT_EQ(Work().Settings.Comparison.ComparisonChannel, 3);

  // The chosen entry is in force at once: without a settings file to read again it stays.
  QFile::remove(Path("zet.ini"));
  chooseAndCancel();
  EXPECT_EQ(Work().Settings.DeletedPointToken, "99.9999");
}

TEST_F(WindowTest, ReloadAndAddFigReadTheFilesAgain) {
  Start();
  OpenThroughMenu(WriteStar());
  // No answer is queued for an open dialog, so the reload has to use the files it already knows.
  Trigger(ActionId::Reload);
  EXPECT_EQ(Work().Table.RowCount, 10);
  EXPECT_EQ(Work().Table.ChannelCount, 3);
  // After reLoad the dialog switch is clear: Add Fig adds the same columns again.
  Trigger(ActionId::AddFig);
  // The three columns are added behind the first three, so channel 4 repeats channel 1.
  EXPECT_EQ(Work().Table.ChannelCount, 6);
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 6);
  EXPECT_EQ(Work().Table.Channels[4].Value[2], Work().Table.Channels[1].Value[2]);
}

TEST_F(WindowTest, AddDataAndAddNewChannelExtendTheTable) {
  Start();
  OpenThroughMenu(WriteStar());
  // Both times lie after the last star point, so the ten rows grow to twelve and the view has to
  // stretch to 2455002.1.
  const QString more = Write("more.dat", "2455002.0 1 2 3\n2455002.1 4 5 6\n");
  prompter_.OpenAnswers.push_back({more});
  Trigger(ActionId::AddData);
  EXPECT_EQ(Work().Table.RowCount, 12);
  EXPECT_TRUE(Near(Work().View.TimeEnd, 2455002.1L, 1e-9));

  // These times already occur in the table, so the values go into a fourth channel.
  const QString extra = Write("extra.dat", "2455000.1 7.5\n2455000.2 7.6\n");
  prompter_.OpenAnswers.push_back({extra});
  Trigger(ActionId::AddNewChannel);
  EXPECT_EQ(Work().Table.ChannelCount, 4);
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 4);
  EXPECT_EQ(prompter_.Last("open")->Text, NewChannelFilter);
}

}  // namespace
}  // namespace zet::app::testing
