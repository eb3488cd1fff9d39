// The fit through the real window: the Polynomial dialog, the keys P and K, the reports, the
// approximation files, de-trending and the phase ranges.
#include <QFile>
#include <QTimer>
#include <cmath>

#include "analysis/fit_report.h"
#include "analysis/polynomial_fit.h"
#include "app/dialog_driver.h"
#include "app/dialogs/coefficients_window.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/key_test_support.h"
#include "support/near.h"
#include "table/settings_file.h"
#include "view/picture_layout.h"

namespace zet::app::testing {
namespace {

using zet::testing::Near;

// Fits polynomials with harmonics through the real window and checks the drawn picture, the stored
// settings and the report files. Most tests open a noisy wave of period 8, fit it through the
// dialog, and then use a key or menu command on the fit kept in the workspace. Drawing is judged
// by counting coloured pixels or by recomputing where a sigma band should lie. The polynomial
// command is a toggle: with a fit shown it hides the fit and opens no dialog, so the order of
// calls matters.
const QColor Red(255, 0, 0);
// Red is looked for at one sigma from the fit and green at two. The comparison is exact, so a
// blended pixel would not match.
const QColor Green(0, 128, 0);

class FitWindowTest : public KeyWindowTest {
 protected:
  // Twenty scattered points of one period of a sinusoid over t = 1..20 (period 8).
  void OpenWave() {
    // Point i is 10 + sin(2 pi i / 8) plus one of ten fixed offsets. For i = 1 that is 10 + 0.707
    // - 0.2 = 10.507. The offsets keep sigma above zero, so the bands stand apart from the curve,
    // and being fixed they make each run the same.
    std::vector<double> values;
    const double scatter[] = {0.3, -0.2, 0.1, -0.3, 0.25, 0.05, -0.25, 0.2, -0.1, 0.3};
    for (int i = 1; i <= 20; ++i)
      values.push_back(10 + std::sin(2 * M_PI * i / 8) + scatter[i % 10]);
    Start();
    OpenThroughMenu(WriteValues(values, "wave.dat"));
  }

  // Sets the model in the dialog and presses "Ok" once the menu shows it.
  void FitThroughDialog(const QString& degree, const QString& period, const QString& harmonics) {
    QTimer::singleShot(0, [=, this] {
      PolynomialDialog& dialog = window_->Dialog().PolynomialSettings;
      Field(dialog, "degree of the polynomial")->setText(degree);
      Field(dialog, "period 1")->setText(period);
      Field(dialog, "degree of the trigonometrical polynomial 1")->setText(harmonics);
      Button(dialog, "Ok")->click();
      if (dialog.isVisible()) dialog.reject();
    });
    Trigger(ActionId::Polynomial);
  }

  // Scans the stored CleanCopy between the plot's left and right edges, both included, and stops
  // four rows short of the second panel. Each match adds a bool, which counts as 1.
  int CountInFirstPanel(const QColor& colour) {
    const QImage& image = Work().Buffers.CleanCopy;
    const view::PictureLayout& layout = Work().Buffers.Layout;
    int n = 0;
    for (int y = layout.PanelTop[0]; y < layout.PanelTop[1] - 4; ++y)
      for (int x = layout.PlotLeft; x <= layout.PlotRight; ++x)
        n += QColor(image.pixel(x, y)) == colour;
    return n;
  }

  // The pixel of the fit + band * sigma at time t, in channel 1.
  QPoint BandPixel(base::Real t, int band) {
    const Workspace& work = Work();
    const base::Real f = analysis::FitValue(work.Fit, work.Normal, 1, t);
    const base::Real s = analysis::FitSigma(work.Fit, work.Normal, 1, t);
    return {view::XOfTime(work.Buffers.Layout, t),
            view::YOfValue(work.Buffers.Layout, 1, f + band * s)};
  }
};

TEST_F(FitWindowTest, KeyPDrawsTheBandAndPAgainHidesIt) {
  OpenWave();
  // The dialog's defaults have period 1; this model has the data's period 8.
  FitThroughDialog("0", "8", "1");
  ASSERT_TRUE(Work().FitShown.On);
  Key(Qt::Key_P);  // hides
  EXPECT_FALSE(Work().FitShown.On);
  EXPECT_EQ(CountInFirstPanel(Green), 0);
  // The place where the upper one-sigma line would be must not be red once the fit is hidden.
  const QPoint hiddenUp = BandPixel(10.5, 1);
  EXPECT_NE(QColor(Work().Buffers.CleanCopy.pixel(hiddenUp)), Red);

  Key(Qt::Key_P);  // shows a fresh fit from the same settings
  ASSERT_TRUE(Work().FitShown.On);
  EXPECT_GT(CountInFirstPanel(Green), 300);
  // Half-way between the whole-number times of the points, to keep clear of their markers.
  for (base::Real t : {3.5L, 10.5L, 17.5L}) {
    EXPECT_EQ(QColor(Work().Buffers.CleanCopy.pixel(BandPixel(t, 1))), Red) << double(t);
    EXPECT_EQ(QColor(Work().Buffers.CleanCopy.pixel(BandPixel(t, -1))), Red) << double(t);
    EXPECT_EQ(QColor(Work().Buffers.CleanCopy.pixel(BandPixel(t, 2))), Green) << double(t);
  }
  // The window shows what was drawn.
  EXPECT_EQ(window_->Picture()->Image().pixelColor(BandPixel(10.5, 2)), Green);

  Key(Qt::Key_P);
  EXPECT_EQ(CountInFirstPanel(Green), 0);
}

TEST_F(FitWindowTest, ARefusedDialogStaysOpenAndShowsNoFit) {
  OpenWave();
  PolynomialDialog& dialog = window_->Dialog().PolynomialSettings;
  struct Case {
    const char* Degree;
    const char* Harmonics;
    const char* Caption;
  };
  const Case cases[] = {
      {"abc", "1", PolynomialDialog::Caption},  // unparsable: no message
      {"4", "24", "Decrease the number of parameters from 53 to <=52"},
  };
  for (const Case& c : cases) {
    bool stayedOpen = false;
    QString caption;
    QTimer::singleShot(0, [&] {
      Field(dialog, "degree of the polynomial")->setText(c.Degree);
      Field(dialog, "degree of the trigonometrical polynomial 1")->setText(c.Harmonics);
      Button(dialog, "Ok")->click();
      stayedOpen = dialog.isVisible();
      caption = dialog.windowTitle();
      dialog.reject();
    });
    Trigger(ActionId::Polynomial);
    EXPECT_TRUE(stayedOpen) << c.Degree;
    EXPECT_EQ(caption, c.Caption);
    EXPECT_FALSE(Work().FitShown.On);
    EXPECT_EQ(CountInFirstPanel(Green), 0);
    EXPECT_FALSE(QFile::exists(Path("zet.ini")));
  }
  // The next opening starts with the dialog's own caption and the typed fields.
  QString caption, degree;
  QTimer::singleShot(0, [&] {
    caption = dialog.windowTitle();
    degree = Field(dialog, "degree of the polynomial")->text();
    dialog.reject();
  });
  Trigger(ActionId::Polynomial);
  EXPECT_EQ(caption, PolynomialDialog::Caption);
  EXPECT_EQ(degree, "4");
}

TEST_F(FitWindowTest, OkFitsStoresTheSettingsAndKWritesTheReport) {
  OpenWave();
  FitThroughDialog("1", "-8,0", "1");
  ASSERT_TRUE(Work().FitShown.On);
  EXPECT_EQ(Field(window_->Dialog().PolynomialSettings, "period 1")->text(), "8.0");
  EXPECT_TRUE(Near(Work().Fit.Period[0], 8, 1e-15));
  EXPECT_EQ(Work().Fit.PolynomialDegree, 1);
  // The settings file beside the document holds the model at once.
  QFile ini(Path("zet.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  table::SessionSettings stored;
  table::loadini(LocalName(Path("zet.ini")), stored);
  EXPECT_EQ(stored.Fit.PolynomialDegree, 1);
  EXPECT_TRUE(Near(stored.Fit.Period[0], 8, 1e-12));

  EXPECT_FALSE(QFile::exists(Path("koef.info")));
  Key(Qt::Key_K);
  const QByteArray report = ReadAll(Path("koef.info"));
  ASSERT_FALSE(report.isEmpty());
  EXPECT_TRUE(report.startsWith(
      "      C           sigma C           function              C/(sigma C) \r\n"));
  EXPECT_TRUE(report.contains("number of parameters j1=4\r\n"));
  EXPECT_TRUE(report.contains("ns2=20\r\n"));
}

TEST_F(FitWindowTest, CoefficientsWindowShowsTheReportOrTheMessage) {
  OpenWave();
  Trigger(ActionId::PolynomialCoefficients);
  ASSERT_NE(prompter_.Last("inform"), nullptr);
  EXPECT_EQ(prompter_.Last("inform")->Text, analysis::PolynomialNotCalculated);
  EXPECT_FALSE(QFile::exists(Path("koef.info")));

  FitThroughDialog("0", "8", "1");
  CoefficientsWindow& coefficients = window_->Dialog().CoefficientsOfTheFit;
  QString shown;
  QTimer::singleShot(0, [&] {
    shown = coefficients.Text();
    coefficients.accept();
  });
  Trigger(ActionId::PolynomialCoefficients);
  EXPECT_EQ(coefficients.windowTitle(), "Coefficients of the fit");
  EXPECT_TRUE(shown.startsWith("      C           sigma C"));
  EXPECT_TRUE(shown.contains("T_mean  ="));
  EXPECT_TRUE(QFile::exists(Path("koef.info")));
}

TEST_F(FitWindowTest, TooFewPointsAreReportedAndNoFitIsShown) {
  Start();
  OpenThroughMenu(WriteValues({10.0, 10.5, 10.2}));
  // Three points cannot carry five parameters and an error estimate.
  FitThroughDialog("2", "8", "1");
  EXPECT_FALSE(Work().FitShown.On);
  ASSERT_NE(prompter_.Last("inform"), nullptr);
  EXPECT_TRUE(prompter_.Last("inform")->Text.startsWith("channel 1 not fitted"))
      << prompter_.Last("inform")->Text.toStdString();
  EXPECT_EQ(CountInFirstPanel(Green), 0);
  // Without a fit, K creates no report file either.
  Key(Qt::Key_K);
  EXPECT_FALSE(QFile::exists(Path("koef.info")));
}

TEST_F(FitWindowTest, ApproximationFilesDeTrendingAndPhaseRanges) {
  OpenWave();
  Trigger(ActionId::SaveApproximation);  // no fit: nothing written
  EXPECT_FALSE(QFile::exists(Path("aproxy.dat")));

  FitThroughDialog("0", "8", "1");
  Trigger(ActionId::SaveApproximation);
  EXPECT_EQ(ReadAll(Path("aproxy.dat")).count("\r\n"), 10001);
  // Goes to the same file name. The count of 20, one line per point, shows that the earlier 10001
  // lines were replaced and not added to.
  Trigger(ActionId::SaveOriginalAndApproximation);
  EXPECT_EQ(ReadAll(Path("aproxy.dat")).count("\r\n"), 20);

  // Both numbers have to be taken before the command, which overwrites the value in the table.
  const base::Real before = Value(5);
  const base::Real fitted = analysis::FitValue(Work().Fit, Work().Normal, 1, 5);
  Trigger(ActionId::DeTrending);
  EXPECT_TRUE(Near(Value(5), before - fitted, 1e-12));
  // The fit described the old values, so it is no longer shown after they change.
  EXPECT_FALSE(Work().FitShown.On);
  EXPECT_EQ(CountInFirstPanel(Green), 0);

  Trigger(ActionId::Phase0To2);
  EXPECT_TRUE(window_->Checked(ActionId::Phase0To2));
  EXPECT_TRUE(Near(Work().View.TimeStart, 0, 0));
  EXPECT_TRUE(Near(Work().View.TimeEnd, 2, 0));
  // A second trigger switches the phase range off and brings back the range of the data, 1 to 20.
  Trigger(ActionId::Phase0To2);
  EXPECT_FALSE(window_->Checked(ActionId::Phase0To2));
  EXPECT_TRUE(Near(Work().View.TimeStart, 1, 0));
  EXPECT_TRUE(Near(Work().View.TimeEnd, 20, 0));
  Trigger(ActionId::PhaseMinusHalf);
  EXPECT_TRUE(window_->Checked(ActionId::PhaseMinusHalf));
}

TEST_F(FitWindowTest, PolynomialMenuHidesAShownFitWithoutTheDialog) {
  OpenWave();
  FitThroughDialog("0", "8", "1");
  ASSERT_TRUE(Work().FitShown.On);
  bool dialogShown = false;
  QTimer::singleShot(0, [&] {
    dialogShown = window_->Dialog().PolynomialSettings.isVisible();
    window_->Dialog().PolynomialSettings.reject();
  });
  Trigger(ActionId::Polynomial);
  QApplication::processEvents();
  EXPECT_FALSE(dialogShown);
  EXPECT_FALSE(Work().FitShown.On);
  EXPECT_EQ(CountInFirstPanel(Green), 0);
}

TEST_F(FitWindowTest, ToolButtonFitsWithoutRedrawing) {
  OpenWave();
  FitThroughDialog("0", "8", "1");
  // With three parameters on twenty points, a shift of 5 in one point should lift the curve there
  // by very roughly 3/20 of it, about 0.75. The 0.1 asked for below leaves a wide margin.
  Work().Table.Channels[1].Value[3] += 5;  // an outlier the shown fit does not know yet
  const base::Real before = analysis::FitValue(Work().Fit, Work().Normal, 1, 3);
  const QImage picture = Work().Buffers.Picture.copy();
  Trigger(ActionId::ToolApproximation);
  EXPECT_GT(analysis::FitValue(Work().Fit, Work().Normal, 1, 3), before + 0.1);
  // Only the numbers of the fit change; the picture has to stay equal pixel for pixel.
  EXPECT_EQ(Work().Buffers.Picture, picture);
  EXPECT_FALSE(Work().PictureSaved);
}

TEST_F(FitWindowTest, TheDialogTakesZetIniAndThePeriodOfTheLightElements) {
  // A settings file beside the document: its fit numbers and its light elements.
  table::SessionSettings saved;
  saved.Fit.PolynomialDegree = 2;
  saved.Fit.Period = {0.5L, 3, 0};
  saved.Fit.TrigDegree = {2, 0, 0};
  saved.Fit.AngularFrequency = {analysis::TwoPi / 0.5L, analysis::TwoPi / 3, 1};
  saved.LightElements.Period = 0.123456789012345678L;
  table::saveini(LocalName(Path("zet.ini")), saved);
  OpenWave();
  PolynomialDialog& dialog = window_->Dialog().PolynomialSettings;
  QString degree, period, third, harmonics, copied;
  bool sigmaEnabled = true;
  QTimer::singleShot(0, [&] {
    degree = Field(dialog, "degree of the polynomial")->text();
    period = Field(dialog, "period 1")->text();
    third = Field(dialog, "period 3")->text();
    harmonics = Field(dialog, "degree of the trigonometrical polynomial 3")->text();
    sigmaEnabled = Box(dialog, "use sigma")->isEnabled();
    QTest::mouseDClick(Label(dialog, "2 period"), Qt::LeftButton);
    copied = Field(dialog, "period 2")->text();
    dialog.reject();
  });
  Trigger(ActionId::Polynomial);
  EXPECT_EQ(degree, "2");
  EXPECT_EQ(period, "0.5");
  // A period of exactly "0" is shown as 1 with no harmonics.
  EXPECT_EQ(third, "1");
  EXPECT_EQ(harmonics, "0");
  EXPECT_FALSE(sigmaEnabled);  // no error pairs
  EXPECT_EQ(copied, "0.123456789012346");
  EXPECT_FALSE(Work().FitShown.On);  // cancelled

  // "for all channels" checked here is held as the one switch both fit dialogs show, also
  // when the dialog is cancelled.
  QTimer::singleShot(0, [&] {
    Box(dialog, "for all channels")->setChecked(true);
    dialog.reject();
  });
  Trigger(ActionId::Polynomial);
  EXPECT_TRUE(Work().DialogSwitches.AllChannels);
  EXPECT_FALSE(Work().Fit.AllChannels);
  bool shownAgain = false;
  QTimer::singleShot(0, [&] {
    shownAgain = Box(dialog, "for all channels")->isChecked();
    dialog.reject();
  });
  Trigger(ActionId::Polynomial);
  EXPECT_TRUE(shownAgain);
}

TEST_F(FitWindowTest, AModelNoDialogAcceptsIsALoadNoteAndKeyPFitsTheDefault) {
  table::SessionSettings saved;
  saved.Fit.PolynomialDegree = 99;
  saved.Fit.Period = {8, 3, 0};
  saved.Fit.TrigDegree = {1, 0, 0};
  saved.Fit.AngularFrequency = {analysis::TwoPi / 8, analysis::TwoPi / 3, 1};
  table::saveini(LocalName(Path("zet.ini")), saved);
  OpenWave();
  // The load report tells it, before any command uses the numbers.
  int notes = 0;
  for (const Asked& asked : prompter_.Log)
    notes += asked.Text.contains(
        "zet.ini: the fit of degree 99 with harmonics 1, 0, 0 was not "
        "taken (Decrease the number of parameters from 102 to <=52)");
  EXPECT_EQ(notes, 1);
  Key(Qt::Key_P);  // ran the fit of the dialog's defaults instead of writing past its matrix
  EXPECT_EQ(Work().Fit.PolynomialDegree, 0);
  EXPECT_EQ(Work().Normal.ParameterCount, 3);
  notes = 0;
  for (const Asked& asked : prompter_.Log)
    notes += asked.Kind == "inform" &&
             asked.Text.startsWith(
                 "zet.ini: the fit of degree 99 with harmonics 1, 0, 0 was not "
                 "taken (Decrease the number of parameters from 102 to <=52)");
  EXPECT_EQ(notes, 1);
  Key(Qt::Key_P);
  Key(Qt::Key_P);  // the same settings again: no second note
  notes = 0;
  for (const Asked& asked : prompter_.Log) notes += asked.Text.contains("zet.ini: the fit");
  EXPECT_EQ(notes, 1);
}

}  // namespace
}  // namespace zet::app::testing
