// The window and zet-batch run the same means operations: the same input through the Analysis
// menu and through `zet-batch means` gives the same files.
#include <QFile>
#include <QTimer>
#include <functional>
#include <sstream>

#include "app/dialogs.h"
#include "app/dialogs/line_interval_dialog.h"
#include "app/dialogs/running_mean_dialog.h"
#include "cli/commands.h"
#include "dialog_driver.h"
#include "window_fixture.h"

namespace zet::app::testing {
namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Two channels on a cadence of exactly 0.1 d with a gap, and a few absent cells: the step equals
// the running mean's interval, so the interval the two front ends take must be the same number.
QByteArray Cadence() {
  QByteArray text;
  for (int i = 0; i < 30; ++i) {
    const double t = 3 + 0.1 * i + (i >= 20 ? 0.5 : 0);
    text += QByteArray::number(t, 'f', 1) + " " +
            (i % 7 == 3 ? QByteArray("r") : QByteArray::number(0.3 + 0.01 * (i % 5), 'f', 4)) +
            " " + QByteArray::number(0.2 + 0.001 * i, 'f', 4) + "\n";
  }
  return text;
}

class MeansFrontEndsTest : public WindowTest {
 protected:
  struct Case {
    const char* Name;
    std::function<void(const QString& file)> InWindow;  // writes `file`
    std::vector<std::string> Flags;                     // of `zet-batch means`, before -o
  };

  void RunningMeans(const QString& points, const QString& interval) {
    QTimer::singleShot(0, [=, this] {
      RunningMeanDialog& dialog = window_->Dialog().RunningMeanSettings;
      Field(dialog, "Number of points")->setText(points);
      Field(dialog, "Maximal interval")->setText(interval);
      Button(dialog, "OK")->click();
    });
    Trigger(ActionId::MeanHistogram);
  }
  void LineIntervals(const QString& count) {
    QTimer::singleShot(0, [=, this] {
      LineIntervalDialog& dialog = window_->Dialog().LineIntervalSettings;
      Field(dialog, "number of intervals")->setText(count);
      Button(dialog, "OK")->click();
    });
    Trigger(ActionId::LineInterval);
  }
};

TEST_F(MeansFrontEndsTest, TheWindowAndZetBatchWriteTheSameBytes) {
  Start();
  const QString input = Write("cadence.dat", Cadence());
  const std::vector<Case> cases = {
      {"running means on the cadence",
       [this](const QString& file) {
         RunningMeans("8", "0.1");
         prompter_.SaveAnswers.push_back(file);
         Trigger(ActionId::SaveHistogram);
       },
       {"--running", "8", "0.1"}},
      {"running means, decimal comma",
       [this](const QString& file) {
         RunningMeans("5", "0,2");
         prompter_.SaveAnswers.push_back(file);
         Trigger(ActionId::SaveHistogram);
       },
       {"--running", "5", "0,2"}},
      {"line intervals",
       [this](const QString& file) {
         LineIntervals("4");
         prompter_.SaveAnswers.push_back(file);
         Trigger(ActionId::SaveLine);
       },
       {"--lines", "4"}},
      {"geometric mean then the table",
       [this](const QString& file) {
         Trigger(ActionId::GeometricMean);
         prompter_.SaveAnswers.push_back(file);
         Trigger(ActionId::SaveDataAs);
       },
       {"--geometric"}},
  };
  for (const Case& c : cases) {
    OpenThroughMenu(input);
    // The overlays' switches outlive an Open: each case starts with them off.
    window_->Work().Binning = analysis::BinningSwitches();
    const QString window = Path(QString("window %1.dat").arg(c.Name));
    c.InWindow(window);
    const QString batch = Path(QString("batch %1.dat").arg(c.Name));
    std::vector<std::string> args{"means", input.toStdString()};
    args.insert(args.end(), c.Flags.begin(), c.Flags.end());
    args.insert(args.end(), {"-o", batch.toStdString()});
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunBatch(args, out, err), 0) << c.Name << ": " << err.str();
    const QByteArray written = Bytes(window);
    EXPECT_NE(written, "(missing)") << c.Name;
    EXPECT_GT(written.count("\r\n"), 0) << c.Name;
    EXPECT_EQ(written, Bytes(batch)) << c.Name;
  }
}

}  // namespace
}  // namespace zet::app::testing
