// Every way out of the real window: the window manager's close, "E&xit" with F10 and its tool
// button, and the saves on the way, never dropping data that were not saved.
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "app/dialog_driver.h"
#include "app/dialogs/save_data_settings_dialog.h"
#include "app/file_commands.h"
#include "app/window_fixture.h"
#include "table/settings_file.h"

namespace zet::app::testing {
namespace {

const QString DataQuestion = "Save change in file?";
const QString PictureQuestion = QString::fromUtf8("Проверка");

class ExitTest : public WindowTest {
 protected:
  // The star opened and one point deleted with the Delete key: unsaved data.
  void OpenAndDeleteAPoint() {
    Start();
    OpenThroughMenu(WriteStar());
    ASSERT_FALSE(window_->File().DataUnsaved());
    QTest::keyClick(window_.get(), Qt::Key_Delete);
    ASSERT_TRUE(window_->File().DataUnsaved());
  }

  static QByteArray ReadFile(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QStringList QuestionTitles() const {
    QStringList titles;
    for (const Asked& asked : prompter_.Log)
      if (asked.Kind == "question") titles << asked.Title;
    return titles;
  }
};

TEST_F(ExitTest, ACloseRequestWithUnsavedDataAsksTheDataQuestion) {
  struct Case {
    const char* Name;
    Answer Reply;
    std::optional<QString> SaveAs;  // what the save dialog answers after Yes
    bool Ends;
    bool Written;
  };
  const Case cases[] = {
      {"cancel", Answer::Cancel, std::nullopt, false, false},
      {"no", Answer::No, std::nullopt, true, false},
      {"yes, dialog cancelled", Answer::Yes, std::nullopt, false, false},
      {"yes, saved", Answer::Yes, QString("kept.dat"), true, true},
  };
  for (const Case& c : cases) {
    prompter_ = ScriptedPrompter();
    ended_ = 0;
    QFile::remove(Path("kept.dat"));
    OpenAndDeleteAPoint();
    prompter_.QuestionAnswers = {c.Reply};
    if (c.SaveAs) prompter_.SaveAnswers = {Path(*c.SaveAs)};
    const bool closed = window_->close();
    ASSERT_EQ(prompter_.Count("question"), 1) << c.Name;
    EXPECT_EQ(prompter_.Last("question")->Title, DataQuestion) << c.Name;
    EXPECT_EQ(prompter_.Last("question")->Text, "Exit from ZET") << c.Name;
    EXPECT_EQ(closed, c.Ends) << c.Name;
    EXPECT_EQ(ended_, c.Ends ? 1 : 0) << c.Name;
    EXPECT_EQ(window_->isVisible(), !c.Ends) << c.Name;
    EXPECT_EQ(QFile::exists(Path("kept.dat")), c.Written) << c.Name;
  }
}

TEST_F(ExitTest, ACloseRequestWithNothingUnsavedEndsAtOnce) {
  Start();
  OpenThroughMenu(WriteStar());
  Trigger(ActionId::ToolZoom);  // a changed picture is not a reason to ask on this path
  EXPECT_TRUE(window_->close());
  EXPECT_TRUE(prompter_.Log.size() == 1 && prompter_.Log[0].Kind == "open");
  EXPECT_EQ(ended_, 1);
}

TEST_F(ExitTest, DataSavedWholeOrPutBackAsLoadedAreNotAskedAbout) {
  OpenAndDeleteAPoint();
  prompter_.SaveAnswers = {Path("whole.dat")};
  Trigger(ActionId::SaveDataAs);
  EXPECT_FALSE(window_->File().DataUnsaved());

  // Undoing a deletion returns to the saved data; a part of the data saved is not the data.
  QTest::keyClick(window_.get(), Qt::Key_Delete);
  EXPECT_TRUE(window_->File().DataUnsaved());
  prompter_.SaveAnswers = {Path("one.dat")};
  Trigger(ActionId::SaveCurrentChannel);
  EXPECT_TRUE(window_->File().DataUnsaved());
  prompter_.QuestionAnswers = {Answer::No};
  Trigger(ActionId::Reload);
  EXPECT_FALSE(window_->File().DataUnsaved());
}

// The commands that put another table in place of this one ask the data question first: Cancel
// keeps everything, No goes on, Yes saves as "&Save Data As" does and goes on.
TEST_F(ExitTest, CommandsThatReplaceTheTableAskTheDataQuestionFirst) {
  struct Command {
    const char* Text;
    std::function<void()> Run;
    std::function<bool()> WentOn;
  };
  const Command commands[] = {
      {"Open",
       [this] {
         prompter_.OpenAnswers = {QStringList{WriteStar("other.dat")}};
         Trigger(ActionId::Open);
       },
       [this] { return Work().Document.DocumentFiles.front() == LocalName(Path("other.dat")); }},
      {"reLoad", [this] { Trigger(ActionId::Reload); },
       [this] { return !window_->File().DataUnsaved(); }},
      {"Open periodogram",
       [this] {
         Work().LastPeriodogramFile = LocalName(Write("scan.dat", "0.1 0.9\n0.2 0.5\n0.3 0.8\n"));
         Trigger(ActionId::OpenPeriodogram);
       },
       [this] { return Work().Document.DocumentFiles.front() == LocalName(Path("scan.dat")); }},
      {"Generate Random",
       [this] {
         QWidget* window = window_.get();
         QTimer::singleShot(0, window, [window] {
           for (QDialog* dialog : window->findChildren<QDialog*>()) {
             if (!dialog->isVisible() || dialog->windowTitle() != "ZET - Generate Random") continue;
             Field(*dialog, "Number of points")->setText("5");
             Field(*dialog, "Number of channels")->setText("1");
             Button(*dialog, "Generate")->click();
           }
         });
         Trigger(ActionId::GenerateRandom);
       },
       [this] { return Work().Table.RowCount == 5; }},
  };
  const std::pair<Answer, bool> replies[] = {
      {Answer::Cancel, false}, {Answer::No, true}, {Answer::Yes, true}};
  for (const Command& command : commands) {
    for (const auto& [reply, goesOn] : replies) {
      const std::string name = std::string(command.Text) + " " + std::to_string(int(reply));
      prompter_ = ScriptedPrompter();
      QFile::remove(Path("kept.dat"));
      OpenAndDeleteAPoint();
      const int rows = Work().Table.RowCount;
      const int opened = prompter_.Count("open");
      const std::size_t asked = prompter_.Log.size();
      prompter_.QuestionAnswers = {reply};
      prompter_.SaveAnswers = {Path("kept.dat")};
      command.Run();
      ASSERT_GT(prompter_.Log.size(), asked) << name;
      EXPECT_EQ(prompter_.Count("question"), 1) << name;
      EXPECT_EQ(prompter_.Log[asked].Kind, "question") << name;  // before any file chooser
      EXPECT_EQ(prompter_.Log[asked].Title, DataQuestion) << name;
      EXPECT_EQ(prompter_.Log[asked].Text, command.Text) << name;
      EXPECT_EQ(command.WentOn(), goesOn) << name;
      EXPECT_EQ(QFile::exists(Path("kept.dat")), reply == Answer::Yes) << name;
      if (!goesOn) {
        EXPECT_TRUE(window_->File().DataUnsaved()) << name;
        EXPECT_EQ(Work().Table.RowCount, rows) << name;
        EXPECT_EQ(prompter_.Count("open"), opened) << name;
      }
    }
  }
}

// A window that goes without a close request (destroyed, or its native window taken away)
// ends the program, after writing unsaved data beside the document.
TEST_F(ExitTest, AWindowGoneUnaskedSavesBesideTheFileAndEnds) {
  struct Case {
    const char* Name;
    bool Unsaved;
    bool NativeWindowGoes;  // else the window object itself is destroyed
  };
  const Case cases[] = {{"destroyed, unsaved", true, false},
                        {"destroyed, saved", false, false},
                        {"native window gone, unsaved", true, true}};
  for (const Case& c : cases) {
    const QString recovered = Path("star.recovered.dat");
    QFile::remove(recovered);
    Start();
    OpenThroughMenu(WriteStar());
    if (c.Unsaved) QTest::keyClick(window_.get(), Qt::Key_Delete);
    if (c.NativeWindowGoes) {
      window_->show();
      ASSERT_NE(window_->windowHandle(), nullptr);
      window_->windowHandle()->destroy();
      EXPECT_EQ(ended_, 1) << c.Name;
    }
    window_.reset();
    EXPECT_EQ(ended_, 1) << c.Name;
    EXPECT_EQ(QFile::exists(recovered), c.Unsaved) << c.Name;
    if (!c.Unsaved) continue;
    Start();
    OpenThroughMenu(recovered);
    EXPECT_EQ(Work().Table.RowCount, 10) << c.Name;
    EXPECT_FALSE(Work().Table.Present(1, 1)) << c.Name;  // the point deleted stays deleted
    EXPECT_TRUE(Work().Table.Present(2, 1)) << c.Name;
  }
}

// The three exit commands: the picture question as before, then the data question.
TEST_F(ExitTest, ExitAsksThePictureQuestionThenTheDataQuestion) {
  const std::pair<const char*, std::function<void()>> entries[] = {
      {"menu", [this] { Trigger(ActionId::Exit); }},
      {"tool button", [this] { Trigger(ActionId::ToolExit); }},
      {"F10", [this] { QTest::keyClick(window_.get(), Qt::Key_F10); }},
  };
  struct Case {
    const char* Name;
    std::vector<Answer> Replies;
    QStringList Asked;
    bool Ends;
  };
  const Case cases[] = {
      {"picture no, data cancel",
       {Answer::No, Answer::Cancel},
       {PictureQuestion, DataQuestion},
       false},
      {"picture no, data no", {Answer::No, Answer::No}, {PictureQuestion, DataQuestion}, true},
      {"picture cancel", {Answer::Cancel}, {PictureQuestion}, false},
  };
  for (const auto& [entry, run] : entries) {
    for (const Case& c : cases) {
      prompter_ = ScriptedPrompter();
      ended_ = 0;
      OpenAndDeleteAPoint();
      ASSERT_FALSE(Work().PictureSaved);
      prompter_.QuestionAnswers = {c.Replies.begin(), c.Replies.end()};
      run();
      EXPECT_EQ(QuestionTitles(), c.Asked) << entry << ": " << c.Name;
      EXPECT_EQ(ended_, c.Ends ? 1 : 0) << entry << ": " << c.Name;
    }
  }
}

TEST_F(ExitTest, ExitSavesThePictureAndThenTheData) {
  OpenAndDeleteAPoint();
  prompter_.QuestionAnswers = {Answer::Yes, Answer::Yes};
  prompter_.SaveAnswers = {Path("night"), Path("night.dat")};
  Trigger(ActionId::Exit);
  EXPECT_EQ(QuestionTitles(), (QStringList{PictureQuestion, DataQuestion}));
  EXPECT_TRUE(QFile::exists(Path("night.bmp")));
  EXPECT_TRUE(QFile::exists(Path("night.dat")));
  EXPECT_EQ(ended_, 1);

  // A saved picture skips its question, not the data's.
  prompter_ = ScriptedPrompter();
  ended_ = 0;
  OpenAndDeleteAPoint();
  Work().PictureSaved = true;
  prompter_.QuestionAnswers = {Answer::Yes};
  prompter_.SaveAnswers = {std::nullopt};  // the data dialog cancelled: nothing saved, stay
  Trigger(ActionId::Exit);
  EXPECT_EQ(QuestionTitles(), QStringList{DataQuestion});
  EXPECT_EQ(ended_, 0);
}

TEST_F(ExitTest, ExitRightAfterStartingWithAFileEndsAtOnce) {
  Start(WriteStar());
  ASSERT_TRUE(Work().DataLoaded);
  ASSERT_TRUE(Work().CommandLineDone);
  EXPECT_TRUE(Work().PictureSaved);
  Trigger(ActionId::Exit);
  EXPECT_EQ(prompter_.Count("question"), 0);
  EXPECT_EQ(ended_, 1);
}

TEST_F(ExitTest, ASaveThatLeavesOutChannelsWithDataSaysSo) {
  Start();
  QByteArray text;
  for (int i = 0; i < 6; ++i)
    text += QByteArray::number(1 + 0.1 * i, 'f', 2) + " 12.0" + QByteArray::number(i) + " 11.5 " +
            (i == 2 ? "13.1" : "r") + " r\n";
  OpenThroughMenu(Write("four.dat", text));
  ASSERT_EQ(Work().Table.ChannelCount, 4);
  struct Case {
    int Shown;
    QString Said;  // empty: nothing said
  };
  const Case cases[] = {
      {4, ""},
      {3, ""},  // channel 4 holds no point
      {2, "2 of 4 channels written (the shown channels)"},
      {1, "1 of 4 channels written (the shown channels)"},
  };
  for (const Case& c : cases) {
    window_->ChannelSpinner()->setValue(c.Shown);
    ASSERT_EQ(Work().Table.ShownChannels, c.Shown);
    QTest::keyClick(window_.get(), Qt::Key_Delete);
    ASSERT_TRUE(window_->File().DataUnsaved());
    const int informed = prompter_.Count("inform");
    prompter_.SaveAnswers = {Path("part.dat")};
    Trigger(ActionId::SaveDataAs);
    if (c.Said.isEmpty()) {
      EXPECT_EQ(prompter_.Count("inform"), informed) << c.Shown;
    } else {
      ASSERT_EQ(prompter_.Count("inform"), informed + 1) << c.Shown;
      EXPECT_EQ(prompter_.Last("inform")->Text, c.Said);
    }
    // What is written stays as it was: the shown channels.
    QFile part(Path("part.dat"));
    ASSERT_TRUE(part.open(QIODevice::ReadOnly));
    EXPECT_EQ(part.readLine().simplified().split(' ').size(), 1 + c.Shown) << c.Shown;
    // A save that left data out has not saved the data.
    EXPECT_EQ(window_->File().DataUnsaved(), !c.Said.isEmpty()) << c.Shown;
  }
}

TEST_F(ExitTest, SaveDataAsSetingsUsesTheFolderOfTheLastOpen) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("opened"));
  ASSERT_TRUE(QDir(dir_.path()).mkdir("elsewhere"));
  table::SessionSettings own, foreign;
  own.DeletedPointToken = "99.9999";
  foreign.DeletedPointToken = "r";
  table::saveini(LocalName(Path("opened/zet.ini")), own);
  table::saveini(LocalName(Path("elsewhere/zet.ini")), foreign);
  const QByteArray foreignText = ReadFile(Path("elsewhere/zet.ini"));
  Start();
  OpenThroughMenu(WriteStar("opened/star.dat"));
  prompter_.SaveAnswers = {Path("elsewhere/copy.dat")};
  Trigger(ActionId::SaveDataAs);
  ASSERT_EQ(Work().Document.DocumentPath, LocalName(Path("elsewhere/copy.dat")));

  // Cancel reads the settings again: those of the opened folder.
  Work().Settings.DeletedPointToken = "r";
  QTimer::singleShot(0, [&] { window_->Dialog().SaveDataSettings.reject(); });
  Trigger(ActionId::SaveDataAsSettings);
  EXPECT_EQ(Work().Settings.DeletedPointToken, "99.9999");

  // "Ok" writes them there, and the other folder's file stays as it was.
  ASSERT_TRUE(QFile::remove(Path("opened/zet.ini")));
  QTimer::singleShot(0, [&] { window_->Dialog().SaveDataSettings.accept(); });
  Trigger(ActionId::SaveDataAsSettings);
  EXPECT_TRUE(ReadFile(Path("opened/zet.ini")).contains("99.9999"));
  EXPECT_EQ(ReadFile(Path("elsewhere/zet.ini")), foreignText);
}

}  // namespace
}  // namespace zet::app::testing
