// The comparison star and the astronomy commands through the real window and through zet-batch
// on the same input: the files each writes must be the same bytes.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <array>
#include <functional>
#include <sstream>

#include "app/dialog_driver.h"
#include "app/dialogs/air_mass_dialog.h"
#include "app/dialogs/barycentric_dialog.h"
#include "app/dialogs/comparison_dialog.h"
#include "app/dialogs/prediction_dialog.h"
#include "cli/commands.h"
#include "window_fixture.h"

namespace zet::app::testing {
namespace {

// A variable and two comparison stars, and three (value, error) pairs.
QByteArray Night() {
  QByteArray text;
  for (int i = 0; i < 12; ++i) {
    const double common = 0.05 * ((i * 7) % 11 - 5);
    text += QByteArray::number(55785.30 + 0.03 * i, 'f', 5) + " " +
            QByteArray::number(12 + common + 0.01 * ((i * 3) % 5 - 2), 'f', 4) + " " +
            QByteArray::number(10 + common + 0.01 * ((i * 5) % 7 - 3), 'f', 4) + " " +
            QByteArray::number(11 + common + 0.02 * ((i * 2) % 3 - 1), 'f', 4) + "\n";
  }
  return text;
}

QByteArray Pairs() {
  QByteArray text;
  for (int i = 0; i < 10; ++i)
    text += QByteArray::number(2455000 + i) + " " + QByteArray::number(1.5 + 0.01 * (i % 7)) +
            " 0.01 " + QByteArray::number(2.25 - 0.02 * (i % 5)) + " 0.02 " +
            QByteArray::number(0.75 - 0.01 * (i % 7) - 0.02 * (i % 5) + 0.001 * (i % 3)) +
            " 0.015\n";
  return text;
}

class AstroFrontEndsTest : public WindowTest {
 protected:
  // The next "Choose comparison star" answered with a channel and a magnitude.
  void AnswerComparison(int channel, const QString& magnitude) {
    QTimer::singleShot(0, window_.get(), [=, this] {
      ComparisonDialog& dialog = window_->Dialog().ComparisonStar;
      ShownAs<QSpinBox>(dialog, "Number of comparison star")->setValue(channel);
      Field(dialog, "Magnitude of the comparison star")->setText(magnitude);
      Button(dialog, "OK")->click();
    });
  }
  // Runs a command whose modal dialog `act` works and closes.
  template <class Dialog>
  void WithDialog(Dialog& dialog, ActionId id, const std::function<void(Dialog&)>& act) {
    QTimer::singleShot(0, window_.get(), [&dialog, act] {
      act(dialog);
      if (dialog.isVisible()) dialog.reject();
    });
    Trigger(id);
  }
  void AirMass(const std::array<QString, 4>& texts = {"19.2318", "12,3006", "0.19772",
                                                      "39.64388"}) {
    WithDialog<AirMassDialog>(
        window_->Dialog().AirMassSettings, ActionId::ZOfM, [texts](AirMassDialog& dialog) {
          const char* names[4] = {"right ascension", "declination", "longitude", "latitude"};
          for (int i = 0; i < 4; ++i) Field(dialog, names[i])->setText(texts[i]);
          Button(dialog, "OK")->click();
        });
  }
  // "Compute ephemeris" from day 2455785 to 2455788 with P = 0.37 and what `fill` types; the
  // listing goes to DIR/listing.txt.
  void Predict(const QString& dir, const std::function<void(PredictionDialog&)>& fill) {
    PredictionDialog& dialog = window_->Dialog().Prediction;
    QTimer::singleShot(0, window_.get(), [&dialog, dir, fill] {
      Field(dialog, "P")->setText("0.37");
      for (const auto& [box, day] : {std::pair{"JD start", "2455785"}, {"JD end", "2455788"}}) {
        Field(dialog, box)->setText(day);
        emit Field(dialog, box)->textEdited(day);
      }
      fill(dialog);
      Button(dialog, "Ok")->click();
      QFile listing(dir + "/listing.txt");
      if (listing.open(QIODevice::WriteOnly))
        listing.write(ShownAs<QPlainTextEdit>(dialog, "output")->toPlainText().toUtf8() + "\n");
      dialog.reject();
    });
    Trigger(ActionId::ComputeEphemeris);
  }
  void SaveTable(const QString& name) {
    prompter_.SaveAnswers.push_back(name);
    Trigger(ActionId::SaveDataAs);
  }
  static QByteArray Bytes(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(missing)");
  }
};

struct Case {
  const char* Name;
  QByteArray (*Data)();
  // Works the window on the data file of the folder `dir`.
  std::function<void(const QString& dir)> Window;
  // zet-batch's arguments; "DATA" and "DIR/" stand for the data file and its folder.
  std::vector<std::string> Batch;
  std::vector<const char*> Files;  // compared in the two folders
  bool CompareOutput = false;      // the window's listing against zet-batch's standard output
};

TEST_F(AstroFrontEndsTest, TheWindowAndZetBatchWriteTheSameBytes) {
  const Case cases[] = {
      {"RUN with the table saved",
       Night,
       [this](const QString& dir) {
         AnswerComparison(2, "10,5");
         Trigger(ActionId::Run);
         SaveTable(dir + "/out.dat");
       },
       {"comparison", "DATA", "--comparison", "2", "--magnitude", "10,5", "--run", "--output",
        "DIR/out.dat"},
       {"star_lc.dat", "star_stat.dat", "starfin.dat", "zet.ini", "out.dat", "out.dat.log"}},
      {"weight determination",
       Night,
       [this](const QString&) { Trigger(ActionId::WeightDetermination); },
       {"comparison", "DATA", "--weights"},
       {"star_lc.dat", "star_stat.dat"}},
      {"correction by the comparison star",
       Night,
       [this](const QString& dir) {
         Trigger(ActionId::CorrectForComparison);
         SaveTable(dir + "/corrected");
       },
       {"comparison", "DATA", "--correct", "--output", "DIR/corrected"},
       {"corrected.dat", "corrected.dat.lov"}},
      {"the two-comparison statistics",
       Pairs,
       [this](const QString&) {
         AnswerComparison(1, "9.25");
         Trigger(ActionId::RunDifferences);
       },
       {"comparison", "DATA", "--comparison", "1", "--magnitude", "9.25", "--run2"},
       {"star_Run2.txt", "star_.dat"}},
      {"the multi-star statistics",
       Pairs,
       [this](const QString& dir) {
         AnswerComparison(2, "10");
         Trigger(ActionId::RunMStar);
         SaveTable(dir + "/stars.dat");
       },
       {"comparison", "DATA", "--comparison", "2", "--magnitude", "10", "--run-stars",
        "--all-simultaneous", "--output", "DIR/stars.dat"},
       {"star_stat2.dat", "zet.ini", "stars.dat"}},
      {"barycentric correction",
       Night,
       [this](const QString& dir) {
         WithDialog<BarycentricDialog>(
             window_->Dialog().BarycentricSettings, ActionId::BarycentricCorrection,
             [](BarycentricDialog& dialog) {
               const char* names[6] = {"R.A. hours",   "R.A. minutes", "R.A. seconds",
                                       "Dec. degrees", "Dec. minutes", "Dec. seconds"};
               const char* values[6] = {"19", "13", "54,6", "-12", "18", "02.3"};
               for (int i = 0; i < 6; ++i) Field(dialog, names[i])->setText(values[i]);
               Box(dialog, "precise (BJD_TDB)")->setChecked(true);
               Button(dialog, "OK")->click();
             });
         SaveTable(dir + "/bary.dat");
       },
       {"barycentric", "DATA", "--ra", "19:13:54,6", "--dec", "-12:18:02.3", "--precise", "-o",
        "DIR/bary.dat"},
       {"bary.dat", "bary.dat.lov"}},
      {"air mass",
       Night,
       [this](const QString& dir) {
         AirMass();
         SaveTable(dir + "/mass.dat");
       },
       {"airmass", "DATA", "--ra", "19.2318", "--dec", "12,3006", "--longitude", "0.19772",
        "--latitude", "39.64388", "-o", "DIR/mass.dat"},
       {"mass.dat"}},
      {"extinction",
       Night,
       [this](const QString& dir) {
         AirMass();
         prompter_.OpenAnswers.push_back({dir + "/cat.ini"});
         prompter_.SaveAnswers.push_back(dir + "/ext");
         Trigger(ActionId::Ex1);
       },
       {"extinction", "DATA", "--ra", "19.2318", "--dec", "12,3006", "--longitude", "0.19772",
        "--latitude", "39.64388", "--catalogue", "DIR/cat.ini", "-o", "DIR/ext"},
       {"ext.dat"}},
      {"prediction of extrema",
       Night,
       [this](const QString& dir) {
         Predict(dir, [](PredictionDialog& dialog) { Field(dialog, "T0")->setText("2455785.3"); });
       },
       {"predict", "--epoch", "2455785.3", "--period", "0.37", "--from", "2455785", "--to",
        "2455788"},
       {"listing.txt"},
       true},
      {"air mass in hh:mm:ss, a blank before the sign",
       Night,
       [this](const QString& dir) {
         AirMass({"19:13:54.6", " -12 18 02.3", "0 11 51.8", "39:38:38"});
         SaveTable(dir + "/mass.dat");
       },
       {"airmass", "DATA", "--ra", "19:13:54.6", "--dec", " -12 18 02.3", "--longitude",
        "0 11 51.8", "--latitude", "39:38:38", "-o", "DIR/mass.dat"},
       {"mass.dat"}},
      {"barycentric correction, a blank before the sign",
       Night,
       [this](const QString& dir) {
         WithDialog<BarycentricDialog>(
             window_->Dialog().BarycentricSettings, ActionId::BarycentricCorrection,
             [](BarycentricDialog& dialog) {
               const char* names[6] = {"R.A. hours",   "R.A. minutes", "R.A. seconds",
                                       "Dec. degrees", "Dec. minutes", "Dec. seconds"};
               const char* values[6] = {"19", "13", "54,6", " -12", "18", "02.3"};
               for (int i = 0; i < 6; ++i) Field(dialog, names[i])->setText(values[i]);
               Button(dialog, "OK")->click();
             });
         SaveTable(dir + "/bary.dat");
       },
       {"barycentric", "DATA", "--ra", "19 13 54,6", "--dec", " -12:18:02.3", "-o", "DIR/bary.dat"},
       {"bary.dat", "bary.dat.lov"}},
      {"precise prediction from a reduced epoch, coordinates in hh:mm:ss",
       Night,
       [this](const QString& dir) {
         Predict(dir, [](PredictionDialog& dialog) {
           Field(dialog, "T0")->setText("55785.3");
           Box(dialog, "Geocentric correction")->click();
           Field(dialog, "R.A. hhmmss")->setText("19:13:54.6");
           ShownAs<QComboBox>(dialog, "sign of the declination")->setCurrentIndex(1);
           Field(dialog, "Dec ddmmss")->setText("12:18:02.3");
           Box(dialog, "precise (BJD_TDB)")->click();
         });
       },
       {"predict", "--epoch", "55785.3", "--period", "0.37", "--from", "2455785", "--to", "2455788",
        "--ra", "19:13:54.6", "--dec", "-12:18:02.3", "--precise"},
       {"listing.txt"},
       true},
  };
  Start();
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    const QString windowName = QString("window%1").arg(n), batchName = QString("batch%1").arg(n);
    const QString windowDir = Path(windowName), batchDir = Path(batchName);
    for (const QString& name : {windowName, batchName}) {
      ASSERT_TRUE(QDir().mkpath(Path(name)));
      Write(name + "/star.dat", c.Data());
      Write(name + "/cat.ini", "3\n11.5 0.5\n10.0 0.2\n11.0 -0.1\n");
    }
    window_.reset();
    Start();
    OpenThroughMenu(windowDir + "/star.dat");
    c.Window(windowDir);

    std::vector<std::string> args;
    for (std::string arg : c.Batch) {
      if (arg == "DATA") arg = (batchDir + "/star.dat").toStdString();
      if (arg.rfind("DIR/", 0) == 0) arg = (batchDir + arg.substr(3).c_str()).toStdString();
      args.push_back(arg);
    }
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunBatch(args, out, err), 0) << c.Name << ": " << err.str();
    if (c.CompareOutput) Write(batchName + "/listing.txt", out.str().c_str());

    for (const char* file : c.Files) {
      // A report that begins with its own name names its own folder.
      const QByteArray fromWindow =
          Bytes(windowDir + "/" + file).replace(windowDir.toUtf8(), batchDir.toUtf8());
      EXPECT_NE(fromWindow, "(missing)") << c.Name << ": " << file;
      EXPECT_EQ(fromWindow.toStdString(), Bytes(batchDir + "/" + file).toStdString())
          << c.Name << ": " << file;
    }
  }
}

// A position no star can have keeps each dialog open with the reason; the table is not touched.
TEST_F(AstroFrontEndsTest, EveryDialogRefusesAnImpossiblePositionWithTheReason) {
  Start();
  OpenThroughMenu(Write("star.dat", Night()));
  const base::Real firstTime = Work().Table.Time[1];
  const char* const names[6] = {"R.A. hours",   "R.A. minutes", "R.A. seconds",
                                "Dec. degrees", "Dec. minutes", "Dec. seconds"};
  struct Case {
    const char *Ra, *Dec;  // "h m s" and "d m s"
    const char* Reason;
  };
  const Case cases[] = {
      {"25 12 34.5", "+10 00 00", "outside 0 h to 24 h"},
      {"12 00 00", "+95 00 00", "beyond 90 degrees"},
      {"12 60 00", "+10 00 00", "below 60"},
      {"12 00 00", "-10 00 75", "below 60"},
  };
  for (const Case& c : cases) {
    const QStringList ra = QString(c.Ra).split(' '), dec = QString(c.Dec).split(' ');
    bool openAfterOk = false;
    // The barycentric dialog: six fields, the reason in a message box.
    WithDialog<BarycentricDialog>(window_->Dialog().BarycentricSettings, ActionId::BarycentricCorrection,
                                  [&](BarycentricDialog& dialog) {
                                    for (int i = 0; i < 3; ++i) {
                                      Field(dialog, names[i])->setText(ra[i]);
                                      Field(dialog, names[i + 3])->setText(dec[i]);
                                    }
                                    Button(dialog, "OK")->click();
                                    openAfterOk = dialog.isVisible();
                                  });
    EXPECT_TRUE(openAfterOk) << c.Ra << " " << c.Dec;
    ASSERT_NE(prompter_.Last("inform"), nullptr);
    EXPECT_TRUE(prompter_.Last("inform")->Text.contains(c.Reason))
        << prompter_.Last("inform")->Text.toStdString();
    // The air-mass dialog: one field each, the reason in its status line.
    QString status;
    WithDialog<AirMassDialog>(window_->Dialog().AirMassSettings, ActionId::ZOfM,
                              [&](AirMassDialog& dialog) {
                                Field(dialog, "right ascension")->setText(ra.join(':'));
                                Field(dialog, "declination")->setText(dec.join(' '));
                                Button(dialog, "OK")->click();
                                openAfterOk = dialog.isVisible();
                                status = ShownAs<QLabel>(dialog, "status")->text();
                              });
    EXPECT_TRUE(openAfterOk) << c.Ra << " " << c.Dec;
    EXPECT_TRUE(status.contains(c.Reason)) << status.toStdString();
    // The prediction dialog: "hh:mm:ss" texts, the reason after " input error".
    PredictionDialog& prediction = window_->Dialog().Prediction;
    QTimer::singleShot(0, window_.get(), [&] {
      if (!Box(prediction, "Geocentric correction")->isChecked())
        Box(prediction, "Geocentric correction")->click();
      Field(prediction, "R.A. hhmmss")->setText(ra.join(':'));
      Field(prediction, "Dec ddmmss")->setText(dec.join(':'));
      Button(prediction, "Ok")->click();
      prediction.reject();
    });
    Trigger(ActionId::ComputeEphemeris);
    ASSERT_NE(prompter_.Last("inform"), nullptr);
    const QString said = prompter_.Last("inform")->Text;
    EXPECT_TRUE(said.startsWith(" input error: ") && said.contains(c.Reason)) << said.toStdString();
  }
  EXPECT_EQ(Work().Table.ShownChannels, 3);
  EXPECT_EQ(Work().Table.Time[1], firstTime);
}

}  // namespace
}  // namespace zet::app::testing
