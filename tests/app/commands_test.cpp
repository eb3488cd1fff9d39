// The smaller commands of the File, Form and View menus, their shortcuts, and failures at the
// command boundary.
#include <QTest>
#include <QTimer>
#include <new>
#include <stdexcept>
#include <system_error>

#include "app/dialogs/data_dialog.h"
#include "app/dialogs/image_viewer.h"
#include "app/dialogs/report_on_file_dialog.h"
#include "app/file_commands.h"
#include "app/plot_picture.h"
#include "app/window_fixture.h"
#include "support/near.h"

namespace zet::app::testing {
namespace {

using base::Real;
using zet::testing::Near;

TEST_F(WindowTest, MenuShortcutsRunTheirCommands) {
  Start();
  OpenThroughMenu(WriteStar());
  // Shortcuts reach only an active window; without this wait the key presses below could be lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QTest::keyClick(window_.get(), Qt::Key_A, Qt::ControlModifier);  // "Mark All"
  for (int c = 1; c <= 3; ++c) EXPECT_TRUE(Work().Table.ChannelMark[c]) << c;
  QTest::keyClick(window_.get(), Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
  for (int c = 1; c <= 3; ++c) EXPECT_FALSE(Work().Table.ChannelMark[c]) << c;

  // The zoom changes the time range first, so that "Initial" has something to undo: it must bring
  // back the first and last times of the file and row 1.
  Trigger(ActionId::ToolZoom);
  QTest::keyClick(window_.get(), Qt::Key_R, Qt::ControlModifier);  // "Initial"
  EXPECT_TRUE(Near(Work().View.TimeStart, 2455000.1L, 1e-9));
  EXPECT_TRUE(Near(Work().View.TimeEnd, 2455001.0L, 1e-9));
  EXPECT_EQ(Work().View.FirstRow, 1);

  QTest::keyClick(window_.get(), Qt::Key_M, Qt::ControlModifier);  // "Non-Reverse Y &Axis"
  EXPECT_TRUE(Work().View.NonReverseYAxis);
  EXPECT_TRUE(window_->Checked(ActionId::NonReverseYAxis));
  // The second switch goes through the menu and not the key, and both ways must keep the state of
  // the view and the check mark in step.
  Trigger(ActionId::NonReverseYAxis);
  EXPECT_FALSE(Work().View.NonReverseYAxis);
  EXPECT_FALSE(window_->Checked(ActionId::NonReverseYAxis));

  // With Alt added the same letter inverts only the channel under the cursor, not the axis of the
  // whole view.
  QTest::keyClick(window_.get(), Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(Work().Table.InvertY[Work().View.CursorChannel]);

  QTest::keyClick(window_.get(), Qt::Key_I, Qt::ControlModifier);  // "Tools"
  EXPECT_FALSE(window_->Checked(ActionId::Tools));
}

TEST_F(WindowTest, InformationWindowsOpen) {
  Start();
  OpenThroughMenu(WriteStar());
  Trigger(ActionId::Data);
  EXPECT_TRUE(window_->Dialog().DataWindow.isVisible());
  EXPECT_EQ(window_->Dialog().DataWindow.windowTitle(), QString::fromUtf8("Данные"));
  QStringList texts;
  for (QLabel* label : window_->Dialog().DataWindow.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Number of Maxima = 13"));
  EXPECT_TRUE(texts.contains("Number of minima = 12"));
  Trigger(ActionId::ReportOnFile);
  EXPECT_TRUE(window_->Dialog().ReportOnFile.isVisible());
  EXPECT_EQ(window_->Dialog().ReportOnFile.windowTitle(), QString::fromUtf8("Отчет о файле"));
}

TEST_F(WindowTest, AddFigAfterOpenAsksAgainAndReplacesTheTable) {
  Start();
  OpenThroughMenu(WriteStar());
  // Three columns make two channels, as the first column is the time. Both counts differ from
  // those of the star, so a table that was added to and not replaced would show.
  const QString other = Write("two.dat", "1 5 6\n2 7 8\n3 9 10\n");
  prompter_.OpenAnswers.push_back({other});
  Trigger(ActionId::ToolAddFig);
  EXPECT_EQ(prompter_.Count("open"), 2);
  EXPECT_EQ(Work().Table.RowCount, 3);
  EXPECT_EQ(Work().Table.ChannelCount, 2);
  EXPECT_EQ(window_->windowTitle(), Title(other + "  0", "original data"));
}

TEST_F(WindowTest, OpenImageShowsThePictureInItsOwnWindow) {
  Start();
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(Path("picture.png")));
  prompter_.OpenAnswers.push_back({Path("picture.png")});
  Trigger(ActionId::OpenImage);
  EXPECT_TRUE(window_->Dialog().Images.isVisible());
  EXPECT_EQ(window_->Dialog().Images.Image().size(), QSize(30, 20));
  EXPECT_EQ(window_->Dialog().Images.windowTitle(), "Form13");
  EXPECT_EQ(window_->Dialog().Images.size(), QSize(793, 435));
  // Stretched over the whole window: green in its far corner too.
  const QImage shown = window_->Dialog().Images.grab().toImage();
  EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::green));
  EXPECT_EQ(Work().Table.RowCount, 0);  // the table is not affected

  Write("not_a_picture.png", "hello");
  prompter_.OpenAnswers.push_back({Path("not_a_picture.png")});
  Trigger(ActionId::OpenImage);
  ASSERT_NE(prompter_.Last("error"), nullptr);
  EXPECT_TRUE(prompter_.Last("error")->Text.contains("not_a_picture.png"));
}

TEST_F(WindowTest, WeightsFileRoundTripsTheComparisonStar) {
  Start();
  OpenThroughMenu(WriteStar());
  Work().Settings.Comparison.ComparisonChannel = 3;
  Work().Settings.Comparison.ComparisonMagnitude = 12.25L;
  prompter_.SaveAnswers = {Path("weights.ini")};
  Trigger(ActionId::SaveIniFile);
  EXPECT_EQ(prompter_.Last("save")->Text, IniFilter);
  // The extension is added even to a name that already has it, which is why the file is looked
  // for, and opened below, as "weights.ini.ini".
  ASSERT_TRUE(QFile::exists(Path("weights.ini.ini")));

  // Both values are changed after the save; otherwise the checks below would pass even if nothing
  // were read back.
  Work().Settings.Comparison.ComparisonChannel = 2;
  Work().Settings.Comparison.ComparisonMagnitude = 0;
  prompter_.OpenAnswers.push_back({Path("weights.ini.ini")});
  Trigger(ActionId::OpenIniFile);
  EXPECT_EQ(Work().Settings.Comparison.ComparisonChannel, 3);
  EXPECT_TRUE(Near(Work().Settings.Comparison.ComparisonMagnitude, 12.25L, 1e-4));
}

// "Save ini File" writes the chosen name with ".ini" after it, so it asks about that file
// itself and not the chooser about the name chosen.
TEST_F(WindowTest, SaveIniFileAsksAboutTheFileItWrites) {
  struct Case {
    const char* Name;
    bool Exists;
    std::optional<Answer> Reply;  // nullopt: no question expected
    bool Written;
  };
  const Case cases[] = {{"new", false, std::nullopt, true},
                        {"replace yes", true, Answer::Yes, true},
                        {"replace no", true, Answer::No, false},
                        {"replace cancel", true, Answer::Cancel, false}};
  for (const Case& c : cases) {
    Start();
    OpenThroughMenu(WriteStar("t47.dat"));
    QFile::remove(Path("t47.dat.ini"));
    if (c.Exists) Write("t47.dat.ini", "old\n");
    prompter_ = ScriptedPrompter();
    if (c.Reply) prompter_.QuestionAnswers = {*c.Reply};
    prompter_.SaveAnswers = {Path("t47.dat")};
    Trigger(ActionId::SaveIniFile);
    ASSERT_NE(prompter_.Last("save"), nullptr) << c.Name;
    EXPECT_FALSE(prompter_.Last("save")->File.ConfirmOverwrite) << c.Name;
    EXPECT_EQ(prompter_.Count("question"), c.Reply ? 1 : 0) << c.Name;
    if (c.Reply) {
      EXPECT_TRUE(prompter_.Last("question")->Text.contains("t47.dat.ini")) << c.Name;
    }
    QFile file(Path("t47.dat.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.Name;
    EXPECT_EQ(file.readAll() != "old\n", c.Written) << c.Name;
  }
}

TEST_F(WindowTest, AFailedSaveIsReportedAndEscapeThenStays) {
  Start();
  OpenThroughMenu(WriteStar());
  // The folders do not exist, so the file cannot be created whatever rights the user running the
  // tests has.
  const QString unwritable = Path("no/such/folder/x.dat");
  prompter_.SaveAnswers = {unwritable};
  Trigger(ActionId::SaveDataAs);
  ASSERT_EQ(prompter_.Count("error"), 1);
  EXPECT_TRUE(prompter_.Last("error")->Text.contains("x.dat"));

  // Escape leads to a question, and Yes to a save that fails again. The second error must stop the
  // exit, or the data would be lost.
  prompter_.QuestionAnswers = {Answer::Yes};
  prompter_.SaveAnswers = {unwritable};
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  EXPECT_EQ(prompter_.Count("error"), 2);
  EXPECT_EQ(ended_, 0);
  // Still usable.
  Trigger(ActionId::ToolZoom);
  // The full range runs from 2455000.1 to 2455001.0, which is 0.9 wide, and one zoom halves it to
  // 0.45.
  EXPECT_TRUE(Near(Work().View.TimeWidth, 0.45L, 1e-9));
}

TEST_F(WindowTest, AFailedPictureSaveAtExitKeepsTheProgram) {
  Start();
  OpenThroughMenu(WriteStar());
  prompter_.QuestionAnswers = {Answer::Yes};
  prompter_.SaveAnswers = {Path("no/such/folder/picture")};
  Trigger(ActionId::Exit);
  EXPECT_EQ(prompter_.Count("error"), 1);
  EXPECT_EQ(ended_, 0);
  // The flag must stay false after a failed write, so that the next exit does not take the picture
  // for saved.
  EXPECT_FALSE(Work().PictureSaved);
}

TEST_F(WindowTest, ThePictureAtExitIsWrittenInPlaceOfTheOldFileOrNotAtAll) {
  Start();
  OpenThroughMenu(WriteStar());
  // A folder where the picture would go: the system's reason, and nothing left behind.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("taken.bmp"));
  struct Case {
    QString Name;
    QString Reason;
  };
  // The names carry no extension because the program adds ".bmp" itself: "taken" becomes
  // "taken.bmp", the name of the folder made above.
  const Case failures[] = {
      {Path("no/such/folder/picture"), "No such file or directory"},
      {Path("taken"), "Is a directory"},
  };
  for (const Case& c : failures) {
    prompter_.QuestionAnswers = {Answer::Yes};
    prompter_.SaveAnswers = {c.Name};
    Trigger(ActionId::Exit);
    ASSERT_NE(prompter_.Last("error"), nullptr);
    EXPECT_TRUE(prompter_.Last("error")->Text.contains(c.Reason))
        << prompter_.Last("error")->Text.toStdString();
    // The part after the last slash is the bare name, so the first case expects "picture.bmp" in
    // the message.
    EXPECT_TRUE(prompter_.Last("error")->Text.contains(c.Name.section('/', -1) + ".bmp"));
    EXPECT_EQ(ended_, 0);
  }
  // Only files are listed, which leaves out the folder "taken.bmp". With star.dat alone in the
  // list, no partly written or temporary file has stayed behind.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"star.dat"});

  // An old file of that name is replaced by the picture.
  Write("old.bmp", "not a picture");
  prompter_.QuestionAnswers = {Answer::Yes};
  prompter_.SaveAnswers = {Path("old")};
  Trigger(ActionId::Exit);
  EXPECT_EQ(ended_, 1);
  const QImage saved(Path("old.bmp"));
  // The old content was text, so a readable image of the right size can only be the new picture.
  EXPECT_EQ(saved.size(), window_->Picture()->Image().size());
}

TEST_F(WindowTest, ReloadBeforeAnyOpenDoesNothing) {
  Start();
  Trigger(ActionId::Reload);
  Trigger(ActionId::AddNewChannel);
  EXPECT_EQ(Work().Table.RowCount, 0);
  // An empty log means that neither a file chooser nor a message appeared.
  EXPECT_TRUE(prompter_.Log.empty());
  EXPECT_EQ(window_->windowTitle(), base::ProgramTitle);
}

// Failures that are not the program's own, thrown from inside a command's handler.
struct Failure {
  const char* Name;
  std::function<void()> Throw;
  const char* Says;  // a part of the message shown
};

// The three kinds take different ways to their message: running out of memory is told in the
// program's own words, while the other two must keep the text given to the exception.
const Failure Failures[] = {
    {"memory", [] { throw std::bad_alloc(); }, "not enough memory"},
    {"length", [] { throw std::length_error("vector::reserve"); }, "vector::reserve"},
    {"thread",
     [] {
       // This is the error code with which the standard library reports that a thread could not be
       // started.
       throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                               "thread");
     },
     "thread"},
};

TEST_F(WindowTest, AFailureOfMemoryOrThreadsEndsOnlyTheCommand) {
  Start();
  OpenThroughMenu(WriteStar());
  for (const Failure& failure : Failures) {
    // The file chooser of the command throws, as a failed allocation in it would.
    prompter_.OnAsked = [&failure](const Asked& asked) {
      // Only the file chooser throws. The error message goes through the same prompter, and
      // throwing there too would break the very report that is being checked.
      if (asked.Kind == "open") failure.Throw();
    };
    const int errors = prompter_.Count("error");
    Trigger(ActionId::AddData);                                  // a menu command
    QTest::keyClick(window_.get(), Qt::Key_O, Qt::AltModifier);  // a key command
    prompter_.OnAsked = {};
    // One message for the menu command and one for the key command: each way into a command has to
    // catch the failure itself.
    ASSERT_EQ(prompter_.Count("error"), errors + 2) << failure.Name;
    EXPECT_TRUE(prompter_.Last("error")->Text.contains(failure.Says))
        << prompter_.Last("error")->Text.toStdString();
    EXPECT_EQ(ended_, 0);
    EXPECT_EQ(Work().Table.RowCount, 10);
  }
  // Still usable: keys and menus run.
  QTest::keyClick(window_.get(), Qt::Key_Right);
  // The cursor stood on row 1 after the load, so one step to the right shows that keys still work
  // after the failures.
  EXPECT_EQ(Work().View.CursorRow, 2);
  Trigger(ActionId::ToolZoom);
  EXPECT_TRUE(Near(Work().View.TimeWidth, 0.45L, 1e-9));
}

TEST_F(WindowTest, CommandsThatNeedDataDoNothingBeforeALoad) {
  Start();
  bool dialogShown = false;
  const ActionId needData[] = {
      ActionId::OriginalData,       ActionId::Differencies,     ActionId::SingleChanel,
      ActionId::NonReverseYAxis,    ActionId::LeftEdgeOnCursor, ActionId::RightEdgeOnCursor,
      ActionId::CenterOnCursor,     ActionId::ScaleAxes,        ActionId::InverseYCurrentChannel,
      ActionId::EvenChannelIsError, ActionId::MarkAll,          ActionId::UnmarkAll,
      ActionId::InvertMarkAll,      ActionId::DeTrending,       ActionId::DeTrendingPolynomial,
      ActionId::Polynomial,         ActionId::Initial,          ActionId::ToolZoom,
      ActionId::ToolShiftLeft,      ActionId::Reload,           ActionId::AddNewChannel,
      ActionId::Periodogram,
  };
  for (ActionId id : needData) {
    // A dialog that opens would be a command run without data; close it and say so.
    QTimer::singleShot(0, [&dialogShown] {
      // If the command opened a dialog, this runs inside the dialog's own event loop, and closing
      // it there is what lets the test go on.
      if (QWidget* modal = QApplication::activeModalWidget()) {
        dialogShown = true;
        modal->close();
      }
    });
    window_->RunAction(id);
    // A command that opens nothing returns with the timer still pending. It has to fire now, while
    // the flag still belongs to this command and not to the next one in the list.
    QApplication::processEvents();
    EXPECT_FALSE(dialogShown) << static_cast<int>(id);
    dialogShown = false;
  }
  EXPECT_TRUE(prompter_.Log.empty());
  EXPECT_EQ(window_->windowTitle(), base::ProgramTitle);
  // A checkable item must not keep a check mark for a command that did nothing.
  EXPECT_FALSE(window_->Checked(ActionId::NonReverseYAxis));
  EXPECT_FALSE(window_->Checked(ActionId::EvenChannelIsError));
  EXPECT_FALSE(Work().Table.ChannelMark[1]);
}

TEST_F(WindowTest, ResizingRedrawsAtTheNewSize) {
  Start();
  OpenThroughMenu(WriteStar());
  window_->resize(900, 640);
  QApplication::processEvents();
  EXPECT_EQ(window_->Picture()->Image().size(), window_->Picture()->size());
  EXPECT_EQ(Work().Buffers.Layout.Height, window_->Picture()->height());
  EXPECT_EQ(Work().Buffers.Layout.PlotRight, window_->Picture()->width() - 11);
}

TEST_F(WindowTest, AResizeWhileACommandsDialogIsOpenRedrawsAtOnce) {
  Start();
  OpenThroughMenu(WriteStar());
  QSize drawn, shown;
  QTimer::singleShot(0, [&] {
    window_->resize(900, 640);
    QApplication::processEvents();
    // Both sizes are read while the dialog is still open. Checked only after the command, a redraw
    // put off until the dialog closes would pass as well.
    drawn = window_->Picture()->Image().size();
    shown = window_->Picture()->size();
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  Trigger(ActionId::ScaleAxes);
  EXPECT_EQ(drawn, shown);
  EXPECT_EQ(window_->Picture()->Image().size(), window_->Picture()->size());
}

}  // namespace
}  // namespace zet::app::testing
