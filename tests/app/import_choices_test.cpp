// "Import choices..." and "Time scale..." in the window, and the shell's import options on the
// same input: the same tables, byte for byte; the refusals of the one check under the fields.
#include <QFile>
#include <sstream>

#include "app/dialog_driver.h"
#include "app/dialogs/import_dialog.h"
#include "app/dialogs/time_scale_dialog.h"
#include "app/window_fixture.h"
#include "cli/commands.h"

namespace zet::app::testing {
namespace {

class ImportChoicesTest : public WindowTest {
 protected:
  // A delimited table of JD, V, C1, C2 starting at `start`.
  QString WriteTable(const QString& name, double start) {
    QByteArray text = "JD,V,C1,C2\n";
    for (int i = 0; i < 6; ++i)
      text += QByteArray::number(start + 0.1 * i, 'f', 6) + "," +
              QByteArray::number(12.0 + 0.05 * i, 'f', 4) + "," +
              QByteArray::number(11.5 + 0.01 * (i % 3), 'f', 4) + ",13.0\n";
    return Write(name, text);
  }

  // Fills the named fields of the dialog titled `title` when it opens and presses "OK"; the
  // refusal it shows then (empty when it closed) lands in `refusal`.
  void Answer(const QString& title, std::vector<std::pair<QString, QString>> fields,
              QString* refusal = nullptr) {
    WhenShown(window_.get(), title, [fields, refusal](QDialog& dialog) {
      for (const auto& [name, text] : fields) Field(dialog, name)->setText(text);
      Button(dialog, "OK")->click();
      if (refusal) *refusal = dialog.isVisible() ? Label(dialog, "refusal")->text() : QString();
      if (dialog.isVisible()) dialog.reject();
    });
  }

  int Batch(const std::vector<std::string>& args, std::string& err) {
    std::ostringstream out, errors;
    const int status = cli::RunBatch(args, out, errors);
    err = errors.str();
    return status;
  }

  QByteArray Read(const QString& name) {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  void SaveAs(const QString& name) {
    prompter_.SaveAnswers.push_back(Path(name));
    Trigger(ActionId::SaveDataAs);
  }
};

TEST_F(ImportChoicesTest, TheChoicesReadOpenAndAddDataAsTheShellsOptionsDo) {
  Start();
  const QString first = WriteTable("first.csv", 2455000.1);
  const QString more = WriteTable("more.csv", 2455010.1);
  Answer(ImportDialog::Caption, {{"value columns", "C1,V"}});
  Trigger(ActionId::ImportChoices);
  OpenThroughMenu(first);
  ASSERT_EQ(Work().Table.ChannelCount, 2);
  EXPECT_EQ(Work().Table.Word(1), "C1");
  SaveAs("window.ecsv");

  std::string err;
  ASSERT_EQ(Batch({"save", first.toStdString(), "--columns", "C1,V", "-o",
                   Path("shell.ecsv").toStdString()},
                  err),
            0)
      << err;
  EXPECT_FALSE(Read("window.ecsv").isEmpty());
  EXPECT_EQ(Read("window.ecsv"), Read("shell.ecsv"));

  // Add Data reads with the same choices: six more rows of C1 and V.
  prompter_.OpenAnswers.push_back({more});
  Trigger(ActionId::AddData);
  ASSERT_EQ(Work().Table.RowCount, 12);
  EXPECT_EQ(Work().Table.ChannelCount, 2);
  EXPECT_EQ(Work().Table.Time[7], Work().Table.Time[1] + 10);
  EXPECT_EQ(Work().Table.Channels[1].Value[7], Work().Table.Channels[1].Value[1]);
  EXPECT_EQ(Work().Table.Channels[2].Value[12], Work().Table.Channels[2].Value[6]);

  // The dialog opens on the choices in force.
  QString shown;
  WhenShown(window_.get(), ImportDialog::Caption, [&shown](QDialog& dialog) {
    shown = Field(dialog, "value columns")->text();
    dialog.reject();
  });
  Trigger(ActionId::ImportChoices);
  EXPECT_EQ(shown, "C1,V");
}

TEST_F(ImportChoicesTest, ADelimitedLookingDatIsReadAsTheChoicesSayAndTheReportSaysHow) {
  Start();
  const QString comma = Write("comma.dat", "JD,V,C1\n2455000.1,12.1,11.5\n2455000.2,12.2,11.6\n");
  OpenThroughMenu(comma);
  const Asked* report = prompter_.Last("inform");
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->Text.contains(comma +
                                    ": a table of names and fields separated by commas or "
                                    "semicolons, read as a data file; \"Import choices...\""))
      << report->Text.toStdString();

  WhenShown(window_.get(), ImportDialog::Caption, [](QDialog& dialog) {
    Box(dialog, ".dat as a delimited table")->setChecked(true);
    Button(dialog, "OK")->click();
  });
  Trigger(ActionId::ImportChoices);
  const std::size_t asked = prompter_.Log.size();
  OpenThroughMenu(comma);
  EXPECT_EQ(Work().Table.ChannelCount, 2);
  EXPECT_EQ(Work().Table.Word(2), "C1");
  for (std::size_t i = asked; i < prompter_.Log.size(); ++i)
    EXPECT_FALSE(prompter_.Log[i].Text.contains("read as a data file"));
}

TEST_F(ImportChoicesTest, ARefusedChoiceKeepsTheDialogOpenAndTheChoicesInForce) {
  Start();
  struct Case {
    QString Field, Text, Refusal;
  };
  const Case cases[] = {
      {"flux", "kepler", "flux: pdcsap or sap"},
      {"value columns", "V,,C1", "value columns: an empty column name"},
      {"quality mask", "-3", "quality mask: an integer of 0 to 2147483647"},
      {"time scale", "TAI", "time scale: JD, HJD or BJD"},
  };
  for (const Case& c : cases) {
    QString refusal;
    Answer(ImportDialog::Caption, {{c.Field, c.Text}}, &refusal);
    Trigger(ActionId::ImportChoices);
    EXPECT_TRUE(refusal.startsWith(c.Refusal)) << refusal.toStdString();
    EXPECT_TRUE(formats::ImportFieldsOf(Work().Import) == formats::ImportFields{});
  }
}

TEST_F(ImportChoicesTest, TheTimeScaleChosenIsShownAndWrittenAsTheShellWritesIt) {
  Start();
  const QString star = WriteStar();
  OpenThroughMenu(star);
  EXPECT_EQ(Work().Captions.Horizontal.Text, "Time");
  Answer(TimeScaleDialog::Caption, {{"time scale", "hjd_utc"}});
  Trigger(ActionId::TimeScale);
  EXPECT_EQ(Work().Table.Times, *table::ParseTimeScale("HJD_UTC"));
  EXPECT_EQ(Work().Captions.Horizontal.Text, "HJD_UTC");
  EXPECT_TRUE(window_->windowTitle().endsWith(" magnitude  HJD_UTC"))
      << window_->windowTitle().toStdString();
  SaveAs("window.ecsv");

  std::string err;
  ASSERT_EQ(Batch({"save", star.toStdString(), "--time-scale", "HJD_UTC", "-o",
                   Path("shell.ecsv").toStdString()},
                  err),
            0)
      << err;
  EXPECT_TRUE(Read("window.ecsv").contains("time_scale: 'HJD_UTC'"));
  EXPECT_EQ(Read("window.ecsv"), Read("shell.ecsv"));

  // A text that is no scale is refused under the field; the scale stays.
  QString refusal;
  Answer(TimeScaleDialog::Caption, {{"time scale", "TAI"}}, &refusal);
  Trigger(ActionId::TimeScale);
  EXPECT_TRUE(refusal.startsWith("a time scale is JD, HJD or BJD")) << refusal.toStdString();
  EXPECT_EQ(Work().Table.Times, *table::ParseTimeScale("HJD_UTC"));

  // Unknown again: the axis is "Time" again and the title as the system's own files have it.
  Answer(TimeScaleDialog::Caption, {{"time scale", "unknown"}});
  Trigger(ActionId::TimeScale);
  EXPECT_FALSE(Work().Table.Times.Known());
  EXPECT_EQ(Work().Captions.Horizontal.Text, "Time");
  EXPECT_TRUE(window_->windowTitle().endsWith(" magnitude "))
      << window_->windowTitle().toStdString();
}

}  // namespace
}  // namespace zet::app::testing
