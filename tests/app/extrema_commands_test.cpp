// Period refinement and the extremum search through the real window: "period correction" with
// its dialog and message, the Polynomial dialog's correction boxes, "search extremum".
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

#include "app/dialog_driver.h"
#include "app/dialogs/local_fit_dialog.h"
#include "app/dialogs/period_correction_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/key_test_support.h"
#include "support/near.h"

namespace zet::app::testing {
namespace {

using zet::testing::Near;

constexpr double TwoPi = 6.283185307179586;

class ExtremaWindowTest : public KeyWindowTest {
 protected:
  // 400 points of a sinusoid of period 0.4 with nine decimals.
  void OpenSinusoid() {
    QByteArray text;
    for (int i = 0; i < 400; ++i) {
      // One period is 80 rows of 0.005, so the 400 rows cover five periods. 2455000 / 0.4 =
      // 6137500 whole cycles, which puts a maximum exactly on row 1.
      const double t = 2455000 + i * 0.005;
      text += QByteArray::number(t, 'f', 5) + " " +
              QByteArray::number(5 + 0.2 * std::cos(TwoPi / 0.4 * t), 'f', 9) + "\n";
    }
    Start();
    OpenThroughMenu(Write("wave.dat", text));
  }

  // Runs "period correction" with `fill` acting on the shown dialog, then "Ok".
  void RunCorrection(const std::function<void(PeriodCorrectionDialog&)>& fill) {
    QTimer::singleShot(0, [=, this] {
      PeriodCorrectionDialog& dialog = window_->Dialog().PeriodCorrectionSettings;
      fill(dialog);
      Button(dialog, "Ok")->click();
      if (dialog.isVisible()) dialog.reject();
    });
    Trigger(ActionId::PeriodCorrection);
  }
};

TEST_F(ExtremaWindowTest, PeriodCorrectionRefinesPeriodOneAndSaysSo) {
  OpenSinusoid();
  QString prefilled;
  RunCorrection([&](PeriodCorrectionDialog& dialog) {
    prefilled = Field(dialog, "period")->text();
    // A decimal comma is accepted. The start is off by 0.01, so a result of 0.4 can't be the typed
    // number coming back.
    Field(dialog, "period")->setText("0,41");
    Field(dialog, "degree of the trigonometrical polynomial")->setText("1");
  });
  EXPECT_EQ(prefilled, "1");  // the light elements' period
  const Asked* said = prompter_.Last("inform");
  ASSERT_TRUE(said);
  // 2 pi / 0.4 = 15.70796326..., while the typed 0.41 would give about 15.325.
  EXPECT_TRUE(said->Text.startsWith("w1 = 15.70796326")) << said->Text.toStdString();
  // The lines of the message are parted by a bare carriage return, so splitting on a line feed
  // would give one piece.
  const QStringList lines = said->Text.split('\r');
  ASSERT_EQ(lines.size(), 4) << said->Text.toStdString();
  EXPECT_TRUE(lines[1].startsWith("dw1="));
  EXPECT_TRUE(lines[2].startsWith("p1="));
  EXPECT_TRUE(Near(lines[2].mid(3).toDouble(), 0.4, 1e-10));
  EXPECT_TRUE(lines[3].startsWith("sig_p1="));
  // The refined result is held as an angular frequency, so the period has to be derived from it
  // before comparing.
  EXPECT_TRUE(Near(TwoPi / Work().Fit.AngularFrequency[0], 0.4L, 1e-10L));
  EXPECT_EQ(Work().Fit.TrigDegree, (std::array<int, 3>{1, 0, 0}));
  EXPECT_EQ(Work().Fit.Period[0], 1);  // the typed period stays

  // A trigonometric degree 0 keeps the dialog open: nothing is refined, nothing said.
  const int informs = prompter_.Count("inform");
  RunCorrection([&](PeriodCorrectionDialog& dialog) {
    Field(dialog, "degree of the trigonometrical polynomial")->setText("0");
  });
  // Counted rather than looked up: Last("inform") would still find the message of the first run.
  EXPECT_EQ(prompter_.Count("inform"), informs);
}

TEST_F(ExtremaWindowTest, CorrectionBoxesRefineBeforeTheFitAndShowTheRefinedPeriod) {
  OpenSinusoid();
  QString shownPeriod;
  QTimer::singleShot(0, [&] {
    PolynomialDialog& dialog = window_->Dialog().PolynomialSettings;
    EXPECT_TRUE(Box(dialog, "Period 1 corrections")->isEnabled());
    Box(dialog, "Period 1 corrections")->setChecked(true);
    Field(dialog, "period 1")->setText("0.405");
    Button(dialog, "Ok")->click();
  });
  Trigger(ActionId::Polynomial);
  ASSERT_TRUE(Work().FitShown.On);
  EXPECT_TRUE(Near(TwoPi / Work().Fit.AngularFrequency[0], 0.4L, 1e-10L));
  const QByteArray report = ReadAll(Path("periods_corrections.info"));
  EXPECT_TRUE(report.startsWith("\r\nperiods_corrections\r\nw1 = 15.70796")) << report.data();
  QTimer::singleShot(0, [&] {
    PolynomialDialog& dialog = window_->Dialog().PolynomialSettings;
    shownPeriod = Field(dialog, "period 1")->text();
    dialog.reject();
  });
  Trigger(ActionId::Polynomial);  // hides the fit
  Trigger(ActionId::Polynomial);
  EXPECT_TRUE(Near(shownPeriod.toDouble(), 0.4, 1e-10));
}

TEST_F(ExtremaWindowTest, SearchExtremumWritesItsFilesInTheWorkingFolder) {
  OpenSinusoid();
  Trigger(ActionId::SearchExtremum);
  for (const char* name : {"max3.dat", "min3.dat", "max3cline.dat", "min3cline.dat"})
    EXPECT_TRUE(QFile::exists(Path(name))) << name;
  EXPECT_TRUE(ReadAll(Path("max3cline.dat")).contains(" max\r\n"));
  EXPECT_TRUE(ReadAll(Path("min3cline.dat")).contains(" min\r\n"));
}

TEST_F(ExtremaWindowTest, ExtremaWithoutAnIntervalFileSaysSo) {
  OpenSinusoid();
  Trigger(ActionId::Extrema);
  const Asked* said = prompter_.Last("inform");
  ASSERT_TRUE(said);
  EXPECT_EQ(said->Text, "file with intervals for extrema " + Path("wave.da!") + " not found");
  EXPECT_FALSE(window_->Dialog().LocalFit.isVisible());
}

// Maxima of 5 + 0.2 cos(2 pi t / 0.4) at t = 2455000 + 0.4 k: rows 1 + 80 k.
TEST_F(ExtremaWindowTest, ChooseBestLocalFitStepsThroughTheIntervalsAndWritesTheExtFile) {
  OpenSinusoid();
  Write("wave.da!", "60 2455000.295 100 2455000.495\r\n140 2455000.695 180 2455000.895\r\n");
  Trigger(ActionId::Extrema);
  LocalFitDialog& dialog = window_->Dialog().LocalFit;
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(Field(dialog, "period")->text(), "1");
  EXPECT_TRUE(Work().ExtremumMarkOn);
  auto table = [&] { return dialog.findChild<QPlainTextEdit*>()->toPlainText(); };
  EXPECT_EQ(table(), LocalFitDialog::FirstLine);

  Button(dialog, "------>")->click();
  EXPECT_TRUE(table().contains("41 points from 60  to  100")) << table().toStdString();
  EXPECT_TRUE(table().contains("The best:"));
  EXPECT_TRUE(Near(Work().Extremum.T_ext, 2455000.4L, 1e-5L));
  EXPECT_EQ(Work().View.FirstRow, 60);
  EXPECT_EQ(Work().View.LastRow, 100);
  EXPECT_EQ(Work().Fit.TrigDegree, (std::array<int, 3>{0, 0, 0}));
  Button(dialog, "------>")->click();
  EXPECT_TRUE(table().startsWith(QString(LocalFitDialog::FirstLine) + "\n141 points") ||
              table().contains("41 points from 140  to  180"))
      << table().toStdString();
  EXPECT_TRUE(Near(Work().Extremum.T_ext, 2455000.8L, 1e-5L));
  Button(dialog, "------>")->click();  // wraps to the first
  EXPECT_EQ(Work().View.FirstRow, 60);
  Button(dialog, "<-----")->click();  // back past the start: the last
  EXPECT_EQ(Work().View.FirstRow, 140);

  // A fixed order fits that degree alone.
  ShownAs<QRadioButton>(dialog, "Fixed order")->click();
  EXPECT_EQ(Work().Fit.PolynomialDegree, 3);
  EXPECT_FALSE(table().contains("The best:\n2"));

  Field(dialog, "epoch")->setText("2454999.9");
  Field(dialog, "period")->setText("0,4");
  Box(dialog, "write to file")->setChecked(true);
  Box(dialog, "show phases")->setChecked(true);
  ShownAs<QRadioButton>(dialog, "Best accuracy")->click();
  EXPECT_EQ(Work().Settings.LightElements.Period, 0.4L);
  Button(dialog, "for all extrema")->click();
  EXPECT_TRUE(table().contains("Cycle=1 O-C=") && table().contains("Cycle=2 O-C="))
      << table().toStdString();
  const QByteArray ext = ReadAll(Path("wave.ext"));
  // The record of "Best accuracy", then the header and the two records of "for all extrema".
  EXPECT_EQ(ext.count("nP     t_extremum"), 1);
  EXPECT_EQ(ext.count("   err=none"), 3) << ext.data();

  Button(dialog, "OK")->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(Work().ExtremumMarkOn);
  EXPECT_TRUE(Work().FitShown.On);
}

}  // namespace
}  // namespace zet::app::testing
