// The periodogram through the real window: its dialog and check, the scan of the document and of
// the nights of the list, cancelling, and "Open periodogram".
#include <QComboBox>
#include <QFile>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>

#include "app/dialog_driver.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/key_test_support.h"
#include "base/number_text.h"
#include "support/near.h"

namespace zet::app::testing {
namespace {

using zet::testing::Near;

class PeriodWindowTest : public KeyWindowTest {
 protected:
  PeriodogramDialog& Dialog() { return window_->Dialog().PeriodogramParameters; }

  // Runs "periodogram"; `fill` acts on the shown dialog, which is then confirmed when its "OK"
  // is enabled, else cancelled.
  void RunPeriodogram(const std::function<void(PeriodogramDialog&)>& fill) {
    // Queued before the trigger, because the trigger does not return while the dialog is open. The
    // lambda holds its own copy of `fill`, while the tests' own lambdas write to their locals by
    // reference.
    QTimer::singleShot(0, [=, this] {
      PeriodogramDialog& dialog = Dialog();
      fill(dialog);
      // `fill` may already have closed the dialog itself; clicking on would then confirm a run
      // that the test meant to cancel.
      if (!dialog.isVisible()) return;
      // A disabled button ignores click(), so the dialog would stay open and the trigger would not
      // return; rejecting it ends the wait.
      if (Button(dialog, "OK")->isEnabled())
        Button(dialog, "OK")->click();
      else
        dialog.reject();
    });
    Trigger(ActionId::Periodogram);
  }

  // Whether the Polynomial dialog, opened and cancelled, shows the check box checked.
  bool PolynomialShowsChecked(const QString& caption) {
    bool checked = false;
    QTimer::singleShot(0, [&] {
      PolynomialDialog& dialog = window_->Dialog().PolynomialSettings;
      checked = Box(dialog, caption)->isChecked();
      dialog.reject();
    });
    Trigger(ActionId::Polynomial);
    return checked;
  }

  // Counts CR LF pairs, so a line ended by a bare LF is not counted. A scan of N test frequencies
  // gives N + 1 lines, both ends of the range included.
  static int Lines(const QByteArray& text) { return static_cast<int>(text.count("\r\n")); }

  // Looks at the latest "inform" message only and demands four decimals, as in "0.0123 seconds
  // passed"; with no such message logged it returns false.
  bool TimingShown() const {
    static const QRegularExpression timing("^[0-9]+\\.[0-9]{4} seconds passed$");
    const Asked* last = prompter_.Last("inform");
    return last && timing.match(last->Text).hasMatch();
  }
};

TEST_F(PeriodWindowTest, TheCheckShowsTheSpanAndHoldsOkBackWhileDPhiIsTooLarge) {
  OpenStar();
  bool okAtFirst = false, okWithFewFrequencies = true;
  QString deltaT, dPhi, hint, hintAfter;
  RunPeriodogram([&](PeriodogramDialog& dialog) {
    okAtFirst = Button(dialog, "OK")->isEnabled();
    deltaT = Label(dialog, "Delta t")->text();
    Field(dialog, "Number of test frequences")->setText("10");  // D_phi = 0.9 * 9 / 10
    okWithFewFrequencies = Button(dialog, "OK")->isEnabled();
    dPhi = Label(dialog, "D_phi")->text();
    hint = Label(dialog, "hint")->text();
    // 0.9 * 9 / 90 = 0.09 is below the limit of 0.1, so the hint empties and "OK" comes back.
    Field(dialog, "Number of test frequences")->setText("90");
    hintAfter = Label(dialog, "hint")->text();
    // "OK" is enabled at this point, so without this the helper would confirm the dialog and start
    // the scan.
    dialog.reject();
  });
  EXPECT_TRUE(okAtFirst);
  // Rows count from 1, so the ten rows 0.1 apart span 0.9. The expected text is formatted from the
  // same difference, rounding included.
  const base::Real span = Work().Table.Time[10] - Work().Table.Time[1];
  EXPECT_EQ(deltaT, QString::fromStdString("Delta t=" + base::GeneralText(span)));
  EXPECT_FALSE(okWithFewFrequencies);
  EXPECT_EQ(dPhi,
            QString::fromStdString("D_phi=" + base::GeneralText(span * 9 / 10) + "  must be <0.1"));
  EXPECT_EQ(hint, "Increase number of points or decrease period interval");
  EXPECT_EQ(Label(Dialog(), "hint")->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(hintAfter, "");
  EXPECT_TRUE(Button(Dialog(), "OK")->isEnabled());
  // Cancelled: nothing written, the settings and the shown fields as they were.
  EXPECT_FALSE(QFile::exists(Path("starp0t1.dat")));
  EXPECT_EQ(Work().Periodogram.FrequencyCount, 1000);
  EXPECT_EQ(Field(Dialog(), "Number of test frequences")->text(), "1000");
}

TEST_F(PeriodWindowTest, AScanWritesItsFilesShowsItsTimeAndOpensAsATable) {
  OpenStar();
  RunPeriodogram([](PeriodogramDialog& dialog) {
    Field(dialog, "Minimal period")->setText("0,2");
    // Typed with a decimal comma; after the run the field shows it with a point.
    Field(dialog, "Number of test frequences")->setText("200");
  });
  EXPECT_EQ(prompter_.Count("error"), 0);
  EXPECT_TRUE(TimingShown())
      << (prompter_.Last("inform") ? prompter_.Last("inform")->Text : QString()).toStdString();
  EXPECT_EQ(Lines(ReadAll(Path("starp0t1.p"))), 1);
  const QByteArray periodogram = ReadAll(Path("starp0t1.dat"));
  // 200 steps from frequency 1 to 1 / 0.2 = 5, each 0.02 wide, make 201 lines.
  ASSERT_EQ(Lines(periodogram), 201);
  EXPECT_TRUE(periodogram.startsWith(" 1.00000000000000E+0000 "));  // 1 / P_max first
  // 0.2 rounded to double is off by about 1.1e-17, so this tolerance asks for a period read at the
  // wider precision.
  EXPECT_TRUE(Near(Work().Periodogram.MinPeriod, 0.2L, 1e-18));
  EXPECT_EQ(Field(Dialog(), "Minimal period")->text(), "0.2");
  // Reads the ini file back into fresh settings, so the count can only come from what the scan
  // stored.
  table::SessionSettings stored;
  table::loadini(LocalName(Path("zet.ini")), stored);
  EXPECT_EQ(stored.Periodogram.FrequencyCount, 200);
  EXPECT_FALSE(Work().FitShown.On);

  // The frequencies become the time column, hence 1 in the first row and 5 in the last, with the
  // single scanned channel beside them.
  Trigger(ActionId::OpenPeriodogram);
  EXPECT_EQ(Work().Table.RowCount, 201);
  EXPECT_EQ(Work().Table.ChannelCount, 1);
  EXPECT_TRUE(Near(Work().Table.Time[1], 1, 1e-12));
  EXPECT_TRUE(Near(Work().Table.Time[201], 5, 1e-12));
}

// Another method writes its own file, which opens as the least-squares one does; its fields
// hold "OK" back while they do not fit.
TEST_F(PeriodWindowTest, AnotherMethodWritesItsOwnFileAndOpensAsATable) {
  OpenStar();
  bool heldBack = false;
  RunPeriodogram([&](PeriodogramDialog& dialog) {
    Field(dialog, "Minimal period")->setText("0,2");
    Field(dialog, "Number of test frequences")->setText("200");
    dialog.findChild<QComboBox*>()->setCurrentText("bls");
    heldBack = !Button(dialog, "OK")->isEnabled();  // no durations yet
    Field(dialog, "BLS durations")->setText("0.02,0.05");
  });
  EXPECT_TRUE(heldBack);
  EXPECT_EQ(prompter_.Count("error"), 0);
  ASSERT_TRUE(prompter_.Last("inform"));
  EXPECT_TRUE(prompter_.Last("inform")->Text.startsWith("best period "))
      << prompter_.Last("inform")->Text.toStdString();
  const QByteArray boxes = ReadAll(Path("starbls.dat"));
  ASSERT_EQ(Lines(boxes), 201);
  EXPECT_FALSE(QFile::exists(Path("starp0t1.dat")));
  Trigger(ActionId::OpenPeriodogram);
  EXPECT_EQ(Work().Table.RowCount, 201);
  EXPECT_EQ(Work().Table.ChannelCount, 6);
}

TEST_F(PeriodWindowTest, ACancelledScanWritesNothingAndKeepsTheSettings) {
  OpenStar();
  Key(Qt::Key_P);  // a fit is shown and must stay shown
  ASSERT_TRUE(Work().FitShown.On);
  int progressShown = 0;
  // The hook receives the progress window once the scan shows it and cancels there, which places
  // the cancellation after the dialog was confirmed. Its counter proves that the hook ran at all.
  window_->LongWork().SetProgressShown([&](QProgressDialog& progress) {
    ++progressShown;
    EXPECT_EQ(progress.labelText(), "periodogram");
    progress.cancel();
  });
  RunPeriodogram([](PeriodogramDialog& dialog) {
    Field(dialog, "Number of test frequences")->setText("300");
    // A switch shared with the fit settings, so cancelling has to take it back as well as the
    // frequency count.
    Box(dialog, "for all channels")->setChecked(true);
  });
  EXPECT_EQ(progressShown, 1);
  EXPECT_FALSE(QFile::exists(Path("starp0t1.dat")));
  EXPECT_FALSE(QFile::exists(Path("starp0t1.p")));
  EXPECT_FALSE(QFile::exists(Path("zet.ini")));
  EXPECT_FALSE(TimingShown());
  EXPECT_EQ(Work().Periodogram.FrequencyCount, 1000);
  EXPECT_FALSE(Work().Fit.AllChannels);
  EXPECT_TRUE(Work().FitShown.On);
  EXPECT_EQ(Field(Dialog(), "Number of test frequences")->text(), "1000");

  // The next scan runs to its end.
  window_->LongWork().SetProgressShown({});
  RunPeriodogram([](PeriodogramDialog&) {});
  EXPECT_TRUE(QFile::exists(Path("starp0t1.dat")));
  EXPECT_TRUE(TimingShown());
}

TEST_F(PeriodWindowTest, BatchModeScansTheNightsOfTheListAndKeepsTheDocument) {
  // Writes 30 rows 0.03 apart, so a night spans 29 * 0.03 = 0.87, with a sine of period 0.4 and
  // amplitude 0.3 around 12.
  auto night = [this](const QString& name, double start) {
    QByteArray text;
    for (int i = 0; i < 30; ++i)
      text += QByteArray::number(start + 0.03 * i, 'f', 5) + " " +
              QByteArray::number(12 + 0.3 * std::sin(2 * M_PI * 0.03 * i / 0.4), 'f', 5) + "\n";
    Write(name, text);
  };
  night("n1.dat", 100);
  night("n2.dat", 101);
  // The names stand without their extension, and the second line carries an extra word that must
  // not keep it out of the list.
  Write("table.obs", "n1 0.87\nn2 0.9 extra\n");
  OpenStar();
  int listed = 0;
  QString deltaT;
  RunPeriodogram([&](PeriodogramDialog& dialog) {
    listed = dialog.findChild<QListWidget*>()->count();
    Field(dialog, "Number of test frequences")->setText("400");
    Box(dialog, "Batch mode")->setChecked(true);
    deltaT = Label(dialog, "Delta t")->text();
  });
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(deltaT, "Delta t=0.9");
  EXPECT_EQ(prompter_.Count("error"), 0);
  EXPECT_TRUE(TimingShown());
  // 400 test frequencies give 401 lines for each night and for the common file.
  EXPECT_EQ(Lines(ReadAll(Path("n1p0t1.dat"))), 401);
  EXPECT_EQ(Lines(ReadAll(Path("n2p0t1.dat"))), 401);
  EXPECT_EQ(Lines(ReadAll(Path("period.dat"))), 401);
  // The document is as it was.
  EXPECT_EQ(Work().Table.RowCount, 10);
  EXPECT_EQ(Work().Table.ChannelCount, 3);
  EXPECT_TRUE(Work().Periodogram.BatchMode);
  Trigger(ActionId::OpenPeriodogram);  // the last night's periodogram
  EXPECT_EQ(Work().Table.RowCount, 401);
}

TEST_F(PeriodWindowTest, SharedSwitchesAndLaflerKinmanKholopov) {
  OpenStar();
  bool sigmaEnabled = true;
  RunPeriodogram([&](PeriodogramDialog& dialog) {
    sigmaEnabled = Box(dialog, "used sigma")->isEnabled();
    Box(dialog, "for all channels")->setChecked(true);
    // click() emits clicked as well as toggled, as a user's press does, where setChecked would
    // emit toggled alone. The first click reports "true", the second "false".
    Box(dialog, "Lafler-Kinman-Kholopov")->click();
    Box(dialog, "Lafler-Kinman-Kholopov")->click();
    dialog.reject();
  });
  EXPECT_FALSE(sigmaEnabled);
  // The dialog was rejected, yet the other dialog must show the tick.
  EXPECT_TRUE(PolynomialShowsChecked("for all channels"));
  ASSERT_EQ(prompter_.Count("inform"), 2);
  // The assertion above guarantees at least two log entries, so this index is valid.
  EXPECT_EQ(prompter_.Log[prompter_.Log.size() - 2].Text, "true");
  EXPECT_EQ(prompter_.Last("inform")->Text, "false");
}

TEST_F(PeriodWindowTest, ForAllChannelsEveryLineHasAThetaPerShownChannel) {
  OpenStar();
  RunPeriodogram(
      [](PeriodogramDialog& dialog) { Box(dialog, "for all channels")->setChecked(true); });
  // Splitting at LF leaves the CR on each line and an empty piece at the end; simplified() strips
  // the CR and collapses runs of blanks, so the words can be counted.
  const QList<QByteArray> lines = ReadAll(Path("starp0t1.dat")).split('\n');
  ASSERT_GE(lines.size(), 1001);
  for (int k : {0, 500, 1000})
    EXPECT_EQ(lines[k].simplified().split(' ').size(), 4) << k;  // frequency and 3 channels
  EXPECT_TRUE(Work().Fit.AllChannels);
  EXPECT_TRUE(PolynomialShowsChecked("for all channels"));
}

TEST_F(PeriodWindowTest, UsedSigmaFollowsTheErrorPairs) {
  Start();
  QByteArray text;
  // Time, value and an error from 0.01 to 0.04; the second channel becomes the error of the first
  // once the pairs are switched on.
  for (int i = 0; i < 12; ++i)
    text += QByteArray::number(1 + 0.1 * i, 'f', 3) + " " +
            QByteArray::number(12 + 0.2 * (i % 3), 'f', 3) + " " +
            QByteArray::number(0.01 * (1 + i % 4), 'f', 3) + "\n";
  OpenThroughMenu(Write("pairs.dat", text));
  Trigger(ActionId::EvenChannelIsError);
  ASSERT_TRUE(Work().Table.ErrorPairsOn);
  bool enabled = false, checked = false, polynomialChecked = false;
  RunPeriodogram([&](PeriodogramDialog& dialog) {
    enabled = Box(dialog, "used sigma")->isEnabled();
    checked = Box(dialog, "used sigma")->isChecked();
  });
  polynomialChecked = PolynomialShowsChecked("use sigma");
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(polynomialChecked);
  EXPECT_TRUE(Work().Fit.UseSigma);
  EXPECT_TRUE(QFile::exists(Path("pairsp0t1.dat")));
}

TEST_F(PeriodWindowTest, NothingBeforeADocumentIsOpened) {
  Start();
  bool shown = false;
  QTimer::singleShot(0, [&] {
    shown = Dialog().isVisible();
    Dialog().reject();
  });
  Trigger(ActionId::Periodogram);
  // With no dialog opened the trigger returns without having run the timer, so the queued check
  // has to be run here. Should the dialog open after all, the timer rejects it and the test fails
  // instead of hanging.
  QApplication::processEvents();
  EXPECT_FALSE(shown);
  Trigger(ActionId::OpenPeriodogram);
  EXPECT_EQ(Work().Table.RowCount, 0);
}

}  // namespace
}  // namespace zet::app::testing
