// The window and zet-batch run the same timings operations: the O-C diagram saved from its
// window and by `zet-batch plot --oc` at the same size are the same bytes, the ephemeris fit's
// report is the text `zet-batch ephemeris` prints, and the dialog's "Kwee-van Woerden" times the
// intervals as `extrema --method kvw` does.
#include <QFile>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <sstream>

#include "app/dialogs.h"
#include "app/dialogs/local_fit_dialog.h"
#include "app/dialogs/oc_window.h"
#include "cli/commands.h"
#include "dialog_driver.h"
#include "window_fixture.h"

namespace zet::app::testing {
namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Minima at 2455000.2 + 0.8 E in magnitudes, every 0.004 d over four cycles.
QByteArray Eclipses() {
  QByteArray text;
  for (int i = 0; i < 800; ++i) {
    const double t = 2455000 + i * 0.004;
    double phase = std::fmod((t - 2455000.2) / 0.8, 1.0);
    if (phase < 0) phase += 1;
    const double p = std::min(phase, 1 - phase), s = std::fabs(phase - 0.5);
    const double y = 11 + 0.5 * std::exp(-0.5 * std::pow(p / 0.02, 2)) +
                     0.2 * std::exp(-0.5 * std::pow(s / 0.02, 2)) + 0.001 * std::sin(97.0 * i);
    text += QByteArray::number(t, 'f', 5) + " " + QByteArray::number(y, 'f', 6) + "\n";
  }
  return text;
}

const QByteArray Timings =
    "2453320.21346 0.00025 p\n2453680.60791 0.00025 s\n2454040.20439 0.00029 p\n"
    "2454439.80158 0.00036 s\n2455000.20026 0.00059 p\n2455720.20222 0.00040 p\n"
    "2456080.60505 0.00031 s\n2457520.22953 0.00041 p\n";

class TimingsFrontEndsTest : public WindowTest {
 protected:
  std::string Batch(std::vector<std::string> args) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunBatch(args, out, err), 0) << err.str();
    return out.str();
  }
};

TEST_F(TimingsFrontEndsTest, TheOcDiagramAndTheEphemerisFitAsZetBatchMakesThem) {
  Start();
  Write("lit.txt", Timings);
  Batch({"oc", Path("lit.txt").toStdString(), "--epoch", "2455000.2", "--period", "0.8", "-o",
         Path("oc.ecsv").toStdString()});
  const QString oc = Path("oc.ecsv");
  Work().Export.ExportWidth = 640;
  Work().Export.ExportHeight = 480;
  for (const bool quadratic : {false, true}) {
    // The diagram in its window, saved at the size of "Size of the pictures".
    prompter_.OpenAnswers.push_back({oc});
    prompter_.QuestionAnswers.push_back(quadratic ? Answer::Yes : Answer::No);
    Trigger(ActionId::OcDiagram);
    OcWindow& window = window_->Dialog().OcView;
    ASSERT_TRUE(window.isVisible());
    ASSERT_EQ(window.Diagram().Timings.size(), 8u);
    ASSERT_TRUE(window.Diagram().Fit);
    EXPECT_EQ(window.Diagram().Fit->Quadratic, quadratic);
    const QString saved = Path(QString("window %1.jpg").arg(quadratic));
    prompter_.SaveAnswers.push_back(saved);
    Button(window, "Save Image As")->click();
    const QString batch = Path(QString("batch %1.jpg").arg(quadratic));
    std::vector<std::string> args{"plot",   "--oc",   oc.toStdString(), "-o", batch.toStdString(),
                                  "--size", "640x480"};
    if (quadratic) args.push_back("--quadratic");
    Batch(args);
    const QByteArray written = Bytes(saved);
    EXPECT_NE(written, "(missing)");
    EXPECT_EQ(written, Bytes(batch)) << quadratic;

    // The fit: the report zet-batch prints, then the elements taken on the user's word.
    prompter_.OpenAnswers.push_back({oc});
    prompter_.QuestionAnswers.push_back(quadratic ? Answer::Yes : Answer::No);
    prompter_.QuestionAnswers.push_back(Answer::Yes);
    prompter_.Log.clear();
    Trigger(ActionId::EphemerisFit);
    std::vector<std::string> fit{"ephemeris", oc.toStdString()};
    if (quadratic) fit.push_back("--quadratic");
    const std::string printed = Batch(fit);
    bool reported = false;
    for (const Asked& asked : prompter_.Log)
      if (asked.Kind == "inform" && asked.Title == "Ephemeris fit") {
        EXPECT_EQ(asked.Text.toStdString(), printed);
        reported = true;
      }
    EXPECT_TRUE(reported);
    // The elements in force are the fitted ones the report gives (15 digits).
    const std::size_t at = printed.find("P  = ");
    ASSERT_NE(at, std::string::npos);
    const double period = std::stod(printed.substr(at + 5));
    EXPECT_NEAR(static_cast<double>(Work().Settings.LightElements.Period), period, 1e-14);
    EXPECT_NE(period, 0.8);
    EXPECT_EQ(Work().Settings.LightElements.QuadraticTerm != 0, quadratic);
  }
}

// The interval list of times through the dialog's "Kwee-van Woerden" and "for all extrema", and
// the same list through zet-batch: the same table lines.
TEST_F(TimingsFrontEndsTest, TheDialogTimesBySymmetryAsTheShellDoes) {
  Start();
  const QString data = Write("ecl.dat", Eclipses());
  Write("ecl.da!", "2455000.15 2455000.25\n2455000.55 2455000.65\n2455000.95 2455001.05\n");
  OpenThroughMenu(data);
  Trigger(ActionId::Extrema);
  LocalFitDialog& dialog = window_->Dialog().LocalFit;
  ASSERT_TRUE(dialog.isVisible());
  ShownAs<QRadioButton>(dialog, LocalFitDialog::SymmetryCaption)->click();
  Button(dialog, "for all extrema")->click();
  const QString table = ShownAs<QPlainTextEdit>(dialog, "table")->toPlainText();
  const std::string printed = Batch({"extrema", data.toStdString(), "--method", "kvw"});
  int lines = 0;
  for (const QString& line : table.split('\n'))
    if (line.startsWith("kvw   ")) {
      EXPECT_NE(printed.find(line.toStdString() + "\n"), std::string::npos) << line.toStdString();
      ++lines;
    }
  EXPECT_EQ(lines, 3) << table.toStdString();
  EXPECT_TRUE(Work().ExtremumTimed);
  EXPECT_NEAR(static_cast<double>(Work().Extremum.T_ext), 2455001.0, 1e-3);
  Button(dialog, "OK")->click();
}

}  // namespace
}  // namespace zet::app::testing
