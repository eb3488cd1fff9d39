// "Save AAVSO Report As" in the window and `zet-batch export-aavso` on the same input write the
// same bytes, and refuse the same way.
#include <QFile>
#include <QTimer>
#include <sstream>

#include "app/dialog_driver.h"
#include "app/dialogs/aavso_dialog.h"
#include "app/window_fixture.h"
#include "cli/commands.h"
#include "table/time_scale.h"

namespace zet::app::testing {
namespace {

class AavsoCommandsTest : public WindowTest {
 protected:
  // Fills the dialog when the command opens it and presses "OK".
  void AnswerDialog(const QString& star) {
    WhenShown(window_.get(), AavsoDialog::Caption, [star](QDialog& dialog) {
      Field(dialog, "observer code")->setText("XYZ");
      Field(dialog, "star")->setText(star);
      Field(dialog, "filter")->setText("V");
      Field(dialog, "comparison star")->setText("000-BBP-713");
      Field(dialog, "comparison magnitude")->setText("11,5");
      Field(dialog, "chart")->setText("X36483DQK");
      Button(dialog, "OK")->click();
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
};

TEST_F(AavsoCommandsTest, TheWindowAndTheShellWriteTheSameReport) {
  Start();
  const QString star = WriteStar();
  OpenThroughMenu(star);
  Work().Table.Times = *table::ParseTimeScale("JD_UTC");
  AnswerDialog("TT Cnc");
  prompter_.SaveAnswers.push_back(Path("window.txt"));
  Trigger(ActionId::SaveAavsoReport);
  const QByteArray window = Read("window.txt");
  ASSERT_FALSE(window.isEmpty());
  EXPECT_TRUE(window.startsWith("#TYPE=EXTENDED\r\n#OBSCODE=XYZ\r\n")) << window.toStdString();

  std::string err;
  EXPECT_EQ(Batch({"export-aavso", star.toStdString(), "--time-scale", "JD_UTC", "--observer",
                   "XYZ", "--star", "TT Cnc", "--filter", "V", "--comparison", "000-BBP-713",
                   "11,5", "--chart", "X36483DQK", "-o", Path("shell.txt").toStdString()},
                  err),
            0)
      << err;
  EXPECT_EQ(Read("shell.txt"), window);
}

TEST_F(AavsoCommandsTest, AnUnknownTimeScaleIsRefusedByBoth) {
  Start();
  const QString star = WriteStar();
  OpenThroughMenu(star);
  AnswerDialog("TT Cnc");
  prompter_.SaveAnswers.push_back(Path("window.txt"));
  Trigger(ActionId::SaveAavsoReport);
  const std::string refusal = "the time scale is not known: AAVSO takes JD or HJD on UTC";
  const Asked* said = prompter_.Last("inform");
  ASSERT_NE(said, nullptr);
  EXPECT_EQ(said->Text.toStdString(), refusal);
  EXPECT_FALSE(QFile::exists(Path("window.txt")));

  std::string err;
  EXPECT_NE(Batch({"export-aavso", star.toStdString(), "--observer", "XYZ", "--star", "TT Cnc",
                   "--filter", "V", "-o", Path("shell.txt").toStdString()},
                  err),
            0);
  EXPECT_NE(err.find(refusal), std::string::npos) << err;
  EXPECT_FALSE(QFile::exists(Path("shell.txt")));
}

}  // namespace
}  // namespace zet::app::testing
