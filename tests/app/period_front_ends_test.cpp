// The periodogram, its other methods and the period refinement through both front ends: the same
// input through the real window and through zet-batch writes the same files, byte for byte.
#include <QComboBox>
#include <QFile>
#include <QTimer>
#include <cmath>
#include <functional>
#include <sstream>

#include "app/dialog_driver.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/key_test_support.h"
#include "cli/commands.h"

namespace zet::app::testing {
namespace {

// Two periods in channel 1 (0.4 and 1.3 days), other curves in channels 2 and 3; uneven times.
QByteArray Curve() {
  QByteArray text;
  for (int i = 0; i < 300; ++i) {
    const double t = 2455000 + i * 0.013 + 0.004 * std::sin(i * 2.7);
    const double v1 = 5 + 0.2 * std::cos(2 * M_PI / 0.4 * t) + 0.1 * std::sin(2 * M_PI / 1.3 * t) +
                      0.01 * std::sin(i * 7.7);
    const double v2 = 7 + 0.05 * std::sin(2 * M_PI / 0.61 * t) + 0.01 * std::cos(i * 3.1);
    const double v3 = 9 + 0.01 * std::sin(i * 1.9);
    text += QByteArray::number(t, 'f', 5) + " " + QByteArray::number(v1, 'f', 6) + " " +
            QByteArray::number(v2, 'f', 6) + " " + QByteArray::number(v3, 'f', 6) + "\n";
  }
  return text;
}

// One night of 90 points with a 0.37-day period.
QByteArray Night(double start, double amplitude) {
  QByteArray text;
  for (int i = 0; i < 90; ++i) {
    const double t = start + i * 0.01;
    text += QByteArray::number(t, 'f', 5) + " " +
            QByteArray::number(12 + amplitude * std::sin(2 * M_PI * t / 0.37), 'f', 5) + "\n";
  }
  return text;
}

struct Case {
  const char* Name;
  // The dialog's fields: minimal and maximal period, trend, harmonics, frequencies.
  const char* Fields[5];
  bool AllChannels;
  bool Batch;
  std::vector<std::string> Files;  // written by both, compared
  // The method and its fields (the dialog's) or options (zet-batch's).
  const char* Method = "ls";
  const char* Bins = "10";
  const char* Covers = "1";
  const char* Durations = "";
};

class PeriodFrontEndsTest : public KeyWindowTest {
 protected:
  // "periodogram" in the window with these fields, confirmed.
  void WindowScan(const Case& c) {
    QTimer::singleShot(0, [&, this] {
      PeriodogramDialog& dialog = window_->Dialog().PeriodogramParameters;
      const char* names[5] = {"Minimal period", "Maximal period", "degree of the polynomial trend",
                              "degree of the trigonometric polynomial",
                              "Number of test frequences"};
      for (int f = 0; f < 5; ++f) Field(dialog, names[f])->setText(c.Fields[f]);
      Box(dialog, "for all channels")->setChecked(c.AllChannels);
      Box(dialog, "Batch mode")->setChecked(c.Batch);
      dialog.findChild<QComboBox*>()->setCurrentText(c.Method);
      Field(dialog, "PDM bins")->setText(c.Bins);
      Field(dialog, "PDM covers")->setText(c.Covers);
      Field(dialog, "BLS durations")->setText(c.Durations);
      if (Button(dialog, "OK")->isEnabled()) {
        Button(dialog, "OK")->click();
      } else {
        ADD_FAILURE() << "\"OK\" is not enabled";
        dialog.reject();
      }
    });
    Trigger(ActionId::Periodogram);
  }
  // zet-batch with `args`; its exit status.
  static int Batch(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    return cli::RunBatch(args, out, err);
  }
  // The bytes of the files, then the files removed for the other front end.
  std::vector<QByteArray> Take(const std::vector<std::string>& files) {
    std::vector<QByteArray> taken;
    for (const std::string& file : files) {
      const QString path = Path(QString::fromStdString(file));
      EXPECT_TRUE(QFile::exists(path)) << file;
      taken.push_back(ReadAll(path));
      QFile::remove(path);
    }
    return taken;
  }
};

TEST_F(PeriodFrontEndsTest, TheScansWriteTheSameFiles) {
  const Case cases[] = {
      {"one channel",
       {"0.2", "2", "0", "1", "3000"},
       false,
       false,
       {"curvep0t1.p", "curvep0t1.dat"}},
      {"every channel, a trend and harmonics",
       {"0,3", "1.5", "2", "3", "2500"},
       true,
       false,
       {"curvep2t3.p", "curvep2t3.dat"}},
      {"the nights of the list",
       {"0.1", "1", "0", "2", "800"},
       false,
       true,
       {"n1p0t2.p", "n1p0t2.dat", "n2p0t2.dat", "period.dat"}},
      {"phase dispersion minimisation",
       {"0.2", "2", "0", "1", "3000"},
       false,
       false,
       {"curvepdm8c2.dat"},
       "pdm",
       "8",
       "2"},
      {"box least squares",
       {"0.2", "2", "0", "1", "3000"},
       false,
       false,
       {"curvebls.dat"},
       "bls",
       "10",
       "1",
       "0.02,0.05"},
  };
  Write("n1.dat", Night(100, 0.3));
  Write("n2.dat", Night(101, 0.5));
  Write("table.obs", "n1 0.9\nn2 0.9\n");
  const QString curve = Write("curve.dat", Curve());
  Start();
  OpenThroughMenu(curve);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(Path("zet.ini"));
    WindowScan(c);
    const std::vector<QByteArray> window = Take(c.Files);
    QFile::remove(Path("zet.ini"));
    std::vector<std::string> args = {"periodogram"};
    if (c.Batch)
      args.insert(args.end(), {"--batch", "table.obs"});
    else
      args.push_back(curve.toStdString());
    const char* flags[5] = {"--pmin", "--pmax", "--trend", "--harmonics", "--frequencies"};
    for (int f = 0; f < 5; ++f) args.insert(args.end(), {flags[f], c.Fields[f]});
    if (c.AllChannels) args.push_back("--all-channels");
    args.insert(args.end(), {"--method", c.Method, "--bins", c.Bins, "--covers", c.Covers});
    if (*c.Durations) args.insert(args.end(), {"--durations", c.Durations});
    EXPECT_EQ(Batch(args), 0);
    const std::vector<QByteArray> batch = Take(c.Files);
    for (std::size_t f = 0; f < c.Files.size(); ++f) {
      EXPECT_FALSE(window[f].isEmpty()) << c.Files[f];
      EXPECT_EQ(window[f], batch[f]) << c.Files[f];
    }
  }
}

// The fit's boxes "Period N corrections" in the window, "refine" in the shell.
TEST_F(PeriodFrontEndsTest, TheRefinementWritesTheSameReport) {
  struct Refinement {
    const char* Name;
    const char* Degree;
    const char* Periods[2];
    const char* Harmonics[2];
    int Refined;  // periods checked
    int Status;   // of zet-batch: 1 when no period could be refined
    const char* Refits = "0";  // bootstrap refits of the corrections
  };
  const Refinement cases[] = {
      {"one period", "1", {"0.401", "3"}, {"2", "0"}, 1, 0},
      {"two periods", "0", {"0.399", "1.31"}, {"1", "1"}, 2, 0},
      {"two equal periods that cannot be refined", "0", {"0.4", "0.4"}, {"1", "1"}, 2, 1},
      {"one period with bootstrap errors", "1", {"0.401", "3"}, {"2", "0"}, 1, 0, "25"},
      {"two periods with bootstrap errors", "0", {"0.399", "1.31"}, {"1", "1"}, 2, 0, "25"},
  };
  const QString curve = Write("curve.dat", Curve());
  Start();
  OpenThroughMenu(curve);
  for (const Refinement& c : cases) {
    SCOPED_TRACE(c.Name);
    QTimer::singleShot(0, [&, this] {
      PolynomialDialog& dialog = window_->Dialog().PolynomialSettings;
      Field(dialog, "degree of the polynomial")->setText(c.Degree);
      for (int p = 0; p < 2; ++p) {
        const QString n = QString::number(p + 1);
        Field(dialog, "period " + n)->setText(c.Periods[p]);
        Field(dialog, "degree of the trigonometrical polynomial " + n)->setText(c.Harmonics[p]);
        Box(dialog, "Period " + n + " corrections")->setChecked(p < c.Refined);
      }
      Field(dialog, "bootstrap refits")->setText(c.Refits);
      Button(dialog, "Ok")->click();
    });
    Trigger(ActionId::Polynomial);
    // The next "Polynomial" opens the dialog again only with the fit hidden; two equal periods
    // leave no fit to hide.
    EXPECT_EQ(Work().FitShown.On, c.Status == 0);
    if (Work().FitShown.On) Trigger(ActionId::Polynomial);
    const std::vector<QByteArray> window = Take({"periods_corrections.info"});

    std::vector<std::string> args = {"refine", curve.toStdString(), "--degree",
                                     c.Degree, "--bootstrap",       c.Refits};
    for (int p = 0; p < c.Refined; ++p)
      args.insert(args.end(), {"--period", c.Periods[p], "--harmonics", c.Harmonics[p]});
    EXPECT_EQ(Batch(args), c.Status);
    const std::vector<QByteArray> batch = Take({"periods_corrections.info"});
    EXPECT_TRUE(window[0].startsWith("\r\nperiods_corrections\r\n")) << window[0].data();
    EXPECT_EQ(window[0], batch[0]);
    EXPECT_EQ(window[0].contains("\r\nbootstrap (the points drawn with replacement): 25 of 25"),
              std::string(c.Refits) != "0")
        << window[0].data();
  }
}

}  // namespace
}  // namespace zet::app::testing
