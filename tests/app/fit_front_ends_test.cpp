// The fit, the local extremum fits, the search and the plot file through the real window and
// through zet-batch on the same input: the files they write are the same bytes. And a fit set on
// either path is the model zet-batch's "plot --fit" draws.
#include <QDir>
#include <QTimer>
#include <cmath>
#include <functional>
#include <sstream>

#include "app/dialog_driver.h"
#include "app/dialogs/local_fit_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/key_test_support.h"
#include "cli/commands.h"

namespace zet::app::testing {
namespace {

// Three cycles of a period of 0.8 with a slope and a little scatter; an error column.
QByteArray Curve() {
  QByteArray text;
  for (int i = 0; i < 240; ++i) {
    const double t = 2455000 + i * 0.01;
    const double y = 10 + 0.05 * (t - 2455000) - 0.3 * std::sin(2 * M_PI / 0.8 * (t - 2455000)) +
                     0.1 * std::cos(4 * M_PI / 0.8 * (t - 2455000)) + 0.002 * std::sin(97.0 * i);
    text += QByteArray::number(t, 'f', 5) + " " + QByteArray::number(y, 'f', 6) + " " +
            QByteArray::number(0.01 + 0.001 * (i % 3), 'f', 4) + "\n";
  }
  return text;
}

class FitFrontEndsTest : public KeyWindowTest {
 public:
  // For the table of operations below.
  using KeyWindowTest::Key;
  using WindowTest::Path;
  using WindowTest::prompter_;
  using WindowTest::Trigger;
  using WindowTest::window_;

  // The curve in `folder` (made fresh), the folder and its file named relative to the working
  // folder, which both front ends share.
  std::string Put(const QString& folder) {
    QDir(Path(".")).mkpath(folder);
    Write(folder + "/star.dat", Curve());
    return (folder + "/star.dat").toStdString();
  }

  void OpenInWindow(const std::string& file) {
    Start();
    OpenThroughMenu(Path(QString::fromStdString(file)));
  }

  void FitThroughDialog() {
    QTimer::singleShot(0, [this] {
      PolynomialDialog& dialog = window_->Dialog().PolynomialSettings;
      Field(dialog, "degree of the polynomial")->setText("2");
      Field(dialog, "period 1")->setText("0.8");
      Field(dialog, "degree of the trigonometrical polynomial 1")->setText("3");
      Button(dialog, "Ok")->click();
      if (dialog.isVisible()) dialog.reject();
    });
    Trigger(ActionId::Polynomial);
    ASSERT_TRUE(Work().FitShown.On);
  }

  int Batch(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = cli::RunBatch(args, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return status;
  }

  QByteArray Read(const std::string& name) { return ReadAll(Path(QString::fromStdString(name))); }
};

// A window's run, the batch arguments of the same action, and the files to compare: those named
// with "@" are in the data file's folder, the others in the working folder.
struct Operation {
  const char* Name;
  std::function<void(FitFrontEndsTest&, const std::string& file)> Window;
  std::vector<std::string> Batch;  // "FILE" stands for the data file
  std::vector<std::string> Files;
};

TEST_F(FitFrontEndsTest, BothWriteTheSameFiles) {
  const Operation operations[] = {
      {"fit, its report, its approximation",
       [](FitFrontEndsTest& t, const std::string&) {
         t.FitThroughDialog();
         t.Key(Qt::Key_K);
         t.Trigger(ActionId::SaveApproximation);
       },
       {"fit", "FILE", "--degree", "2", "--period", "0.8", "--harmonics", "3", "--approximation",
        "aproxy.dat"},
       {"koef.info", "aproxy.dat", "@zet.ini"}},
      {"for all extrema",
       [](FitFrontEndsTest& t, const std::string&) {
         t.Trigger(ActionId::Extrema);
         LocalFitDialog& dialog = t.window_->Dialog().LocalFit;
         Field(dialog, "epoch")->setText("2455000");
         Field(dialog, "period")->setText("0.8");
         Box(dialog, "write to file")->setChecked(true);
         Box(dialog, "show phases")->setChecked(true);
         Button(dialog, "for all extrema")->click();
         Button(dialog, "OK")->click();
       },
       {"extrema", "FILE", "--epoch", "2455000", "--period", "0.8"},
       {"@star.ext"}},
      {"search extremum",
       [](FitFrontEndsTest& t, const std::string&) { t.Trigger(ActionId::SearchExtremum); },
       {"extrema", "FILE", "--search", "--threads", "3"},
       {"max3.dat", "min3.dat", "max3cline.dat", "min3cline.dat"}},
      {"plot file",
       [](FitFrontEndsTest& t, const std::string& file) {
         t.prompter_.SaveAnswers.push_back(t.Path(QString::fromStdString(file + ".plt")));
         t.Trigger(ActionId::SavePltFile);
       },
       {"plot", "FILE", "-o", "FILE.plt.dat"},
       {"@star.dat.plt.dat"}},
  };
  const QByteArray intervals =
      "40 2455000.395 80 2455000.795\r\n100 2455000.995 140 2455001.395\r\n";
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.Name);
    const std::string windowFile = Put("window"), batchFile = Put("batch");
    Write("window/star.da!", intervals);
    Write("batch/star.da!", intervals);
    OpenInWindow(windowFile);
    op.Window(*this, windowFile);
    window_.reset();
    auto where = [](const std::string& name, const std::string& file) {
      return name[0] == '@' ? file.substr(0, file.rfind('/') + 1) + name.substr(1) : name;
    };
    std::vector<QByteArray> written;
    for (const std::string& name : op.Files) written.push_back(Read(where(name, windowFile)));
    for (const std::string& name : op.Files)
      if (name[0] != '@') QFile::remove(Path(QString::fromStdString(name)));

    std::vector<std::string> args = op.Batch;
    for (std::string& arg : args)
      if (arg.starts_with("FILE")) arg = batchFile + arg.substr(4);
    Batch(args);
    for (std::size_t k = 0; k < op.Files.size(); ++k) {
      SCOPED_TRACE(op.Files[k]);
      EXPECT_GT(written[k].size(), 100);
      EXPECT_EQ(Read(where(op.Files[k], batchFile)).toStdString(), written[k].toStdString());
    }
    QDir(Path("window")).removeRecursively();
    QDir(Path("batch")).removeRecursively();
  }
}

// "fit" keeps its model in zet.ini as the dialog does, so "plot --fit" draws it; and "plot --fit"
// with the model options draws the same picture.
TEST_F(FitFrontEndsTest, PlotFitDrawsTheModelTheFitSet) {
  const std::vector<std::string> model = {"--degree", "2", "--period", "0.8", "--harmonics", "3"};
  auto plot = [&](const std::string& file, const std::string& out,
                  const std::vector<std::string>& options) {
    std::vector<std::string> args = {"plot", file, "--size", "400x300", "-o", out, "--fit"};
    args.insert(args.end(), options.begin(), options.end());
    Batch(args);
    return Read(out);
  };
  const std::string fresh = Put("fresh");
  const QByteArray given = plot(fresh, "given.jpg", model);
  const QByteArray unset = plot(fresh, "unset.jpg", {});
  EXPECT_FALSE(QFile::exists(Path("fresh/zet.ini")));  // a picture leaves zet.ini as it is
  EXPECT_NE(given, unset);

  const std::string batch = Put("batch");
  std::vector<std::string> fit = {"fit", batch};
  fit.insert(fit.end(), model.begin(), model.end());
  Batch(fit);
  EXPECT_EQ(plot(batch, "after-batch.jpg", {}), given);

  const std::string window = Put("window");
  OpenInWindow(window);
  FitThroughDialog();
  window_.reset();
  EXPECT_EQ(plot(window, "after-window.jpg", {}), given);
}

}  // namespace
}  // namespace zet::app::testing
