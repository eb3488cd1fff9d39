// The phase curve through the real window: "Phase Curve     (F)" with "Light elements", the key
// F, editing while folded, the phase corrections, "All in one" and the two settings dialogs.
#include <QComboBox>
#include <QTimer>

#include "analysis/ephemeris.h"
#include "app/dialog_driver.h"
#include "app/dialogs/all_in_one_settings_dialog.h"
#include "app/dialogs/light_elements_dialog.h"
#include "app/dialogs/phase_colour_dialog.h"
#include "app/key_test_support.h"
#include "support/near.h"

namespace zet::app::testing {
namespace {

using zet::testing::Near;

class PhaseWindowTest : public KeyWindowTest {
 protected:
  // Types the elements into "Light elements" once the menu shows it and presses "OK"; a dialog
  // that stays open is cancelled.
  void PhaseCurveThroughDialog(const QString& period, const QString& epoch,
                               const QString& quadratic = "0") {
    QTimer::singleShot(0, [=, this] {
      LightElementsDialog& dialog = window_->Dialog().LightElements;
      Field(dialog, LightElementsDialog::PeriodField)->setText(period);
      Field(dialog, LightElementsDialog::EpochField)->setText(epoch);
      Field(dialog, LightElementsDialog::QuadraticField)->setText(quadratic);
      Button(dialog, "OK")->click();
      stayedOpen_ = dialog.isVisible();
      if (stayedOpen_) Button(dialog, "Cancel")->click();
    });
    Trigger(ActionId::PhaseCurve);
  }
  // A column's rows 1..RowCount.
  std::vector<base::Real> Rows(const std::vector<base::Real>& column) const {
    return {column.begin() + 1, column.begin() + 1 + window_->Work().Table.RowCount};
  }
  std::vector<base::Real> Times() const { return Rows(window_->Work().Table.Time); }
  bool stayedOpen_ = false;
};

TEST_F(PhaseWindowTest, MenuFoldsWithTheTypedElementsAndUnfoldsToTheSameTable) {
  OpenStar();
  const std::vector<base::Real> times = Times();
  const std::vector<base::Real> values = Rows(Work().Table.Channels[2].Value);
  // Set apart from the phase fit's own degrees, so that unfolding has something to bring back.
  Work().Fit.TrigDegree = {0, 2, 0};
  Work().Fit.PolynomialDegree = 2;

  PhaseCurveThroughDialog("0,35", "2455000");
  ASSERT_FALSE(stayedOpen_);
  EXPECT_TRUE(Work().View.PhaseCurveOn);
  EXPECT_TRUE(window_->Checked(ActionId::PhaseCurve));
  EXPECT_EQ(Work().Table.RowCount, 20);
  // The literal is a double widened to Real, not 0.35L; the exact comparison therefore expects the
  // period with double rounding.
  EXPECT_EQ(Work().Settings.LightElements.Period, static_cast<base::Real>(0.35));
  EXPECT_EQ(Work().Settings.LightElements.InitialEpoch, 2455000);
  EXPECT_EQ(Work().View.TimeStart, -0.5L);
  EXPECT_EQ(Work().View.TimeEnd, 1.5L);
  // The phase fit: one harmonic of period 1 in phase, no trend, shown.
  EXPECT_TRUE(Work().FitShown.On);
  EXPECT_EQ(Work().Fit.TrigDegree, (std::array<int, 3>{1, 0, 0}));
  EXPECT_EQ(Work().Fit.PolynomialDegree, 0);
  EXPECT_EQ(Work().Fit.AngularFrequency[0], analysis::TwoPi);
  // SavedTime keeps each folded row's original time. The two copies of a point lie one cycle
  // apart: 0.1 after the epoch is phase 0.2857, shown there and at 1.2857, while 0.3 after it is
  // 0.857, shown there and at -0.143. Hence a difference of one cycle also counts as a match.
  for (int r = 1; r <= 20; ++r) {
    const base::Real phase =
        analysis::PhaseOf(analysis::MakePhaseElements(static_cast<double>(0.35), 2455000, 0),
                          Work().Table.SavedTime[r]);
    const base::Real shown = Work().Table.Time[r];
    EXPECT_TRUE(Near(shown, phase, 1e-12L) || Near(std::fabs(shown - phase), 1, 1e-12L)) << r;
  }
  EXPECT_NE(window_->StatusLineLabel()->text().indexOf(" T0=2455000 P=0.35"), -1)
      << window_->StatusLineLabel()->text().toStdString();

  Trigger(ActionId::PhaseCurve);
  EXPECT_FALSE(Work().View.PhaseCurveOn);
  EXPECT_FALSE(window_->Checked(ActionId::PhaseCurve));
  // Compared exactly: unfolding must return the original times in their original order, not
  // recompute them from phases.
  EXPECT_EQ(Times(), times);
  EXPECT_EQ(Rows(Work().Table.Channels[2].Value), values);
  EXPECT_EQ(Work().Fit.TrigDegree, (std::array<int, 3>{0, 2, 0}));
  EXPECT_EQ(Work().Fit.PolynomialDegree, 2);
  EXPECT_EQ(Work().View.TimeStart, times.front());
  EXPECT_EQ(Work().View.TimeEnd, times.back());
}

TEST_F(PhaseWindowTest, CancelOrARefusedPeriodChangesNothing) {
  OpenStar();
  QTimer::singleShot(0, [this] { Button(window_->Dialog().LightElements, "Cancel")->click(); });
  Trigger(ActionId::PhaseCurve);
  EXPECT_FALSE(Work().View.PhaseCurveOn);
  EXPECT_FALSE(window_->Checked(ActionId::PhaseCurve));
  EXPECT_EQ(Work().Table.RowCount, 10);

  PhaseCurveThroughDialog("0", "1");
  EXPECT_TRUE(stayedOpen_);
  EXPECT_FALSE(Work().View.PhaseCurveOn);
  EXPECT_EQ(Work().Table.RowCount, 10);
  EXPECT_EQ(Work().Settings.LightElements.Period, 1);
  EXPECT_EQ(Field(window_->Dialog().LightElements, LightElementsDialog::PeriodField)->text(), "0");
}

TEST_F(PhaseWindowTest, KeyFTogglesWithTheElementsInForceOnlyWithAPeriod) {
  OpenStar();
  const std::vector<base::Real> times = Times();
  // A period that is not positive makes the key do nothing, without asking for another.
  Work().Settings.LightElements.Period = -2;
  Key(Qt::Key_F);
  EXPECT_FALSE(Work().View.PhaseCurveOn);
  EXPECT_EQ(Work().Table.RowCount, 10);

  Work().Settings.LightElements.Period = 0.3L;
  Work().Settings.LightElements.InitialEpoch = 2455000;
  Key(Qt::Key_F);
  EXPECT_TRUE(Work().View.PhaseCurveOn);
  EXPECT_TRUE(window_->Checked(ActionId::PhaseCurve));
  EXPECT_EQ(Work().Table.RowCount, 20);
  // The key shows one cycle, 0 to 1, where the menu shows -0.5 to 1.5; the table is doubled either
  // way.
  EXPECT_EQ(Work().View.TimeStart, 0);
  EXPECT_EQ(Work().View.TimeEnd, 1);
  Key(Qt::Key_F);
  EXPECT_FALSE(Work().View.PhaseCurveOn);
  EXPECT_EQ(Times(), times);
}

TEST_F(PhaseWindowTest, OpeningAFileEndsThePhaseCurve) {
  OpenStar();
  Work().Settings.LightElements.Period = 0.3L;
  Key(Qt::Key_F);
  ASSERT_TRUE(Work().View.PhaseCurveOn);
  prompter_.QuestionAnswers = {Answer::No};  // the folded table is not the file
  OpenThroughMenu(WriteStar("other.dat"));
  EXPECT_FALSE(Work().View.PhaseCurveOn);
  EXPECT_FALSE(window_->Checked(ActionId::PhaseCurve));
  EXPECT_EQ(Work().Table.RowCount, 10);
  Work().Settings.LightElements.Period = 0.3L;
  Key(Qt::Key_F);  // folds the new table rather than halving it
  EXPECT_EQ(Work().Table.RowCount, 20);
}

TEST_F(PhaseWindowTest, APointDeletedWhileFoldedStaysDeletedWithItsTwin) {
  OpenStar();
  Work().Settings.LightElements.Period = 0.3L;
  Work().Settings.LightElements.InitialEpoch = 2455000;
  Key(Qt::Key_F);
  ASSERT_EQ(Work().Table.RowCount, 20);
  Work().View.CursorRow = 4;
  Work().View.CursorChannel = 1;
  // Row numbers differ between the folded and the unfolded table, so the point is remembered by
  // its original time.
  const base::Real deletedTime = Work().Table.SavedTime[4];
  Key(Qt::Key_Delete);
  EXPECT_FALSE(Present(4));
  // With ten points the twin of row r is row r + 10, here 4 + 10 = 14; both copies must go,
  // whichever one the cursor was on.
  EXPECT_FALSE(Present(14));
  Key(Qt::Key_F);
  ASSERT_EQ(Work().Table.RowCount, 10);
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(Present(r), Work().Table.Time[r] != deletedTime) << r;
}

TEST_F(PhaseWindowTest, ATableOverHalfTheCapacityCannotBeFolded) {
  OpenStar();
  // The fixture grows the loaded table past half the capacity, as a big file would.
  table::ObservationTable& table = Work().Table;
  table.ReserveRows(analysis::MaxFoldRows + 1);
  for (int r = 11; r <= analysis::MaxFoldRows + 1; ++r) table.Time[r] = table.Time[10] + r;
  table.RowCount = analysis::MaxFoldRows + 1;
  // Refused before the dialog: should it open, it is cancelled rather than left waiting.
  QTimer::singleShot(0, window_.get(), [this] {
    if (window_->Dialog().LightElements.isVisible())
      Button(window_->Dialog().LightElements, "Cancel")->click();
  });
  Trigger(ActionId::PhaseCurve);
  EXPECT_FALSE(Work().View.PhaseCurveOn);
  EXPECT_FALSE(window_->Checked(ActionId::PhaseCurve));
  EXPECT_EQ(table.RowCount, analysis::MaxFoldRows + 1);
  ASSERT_NE(prompter_.Last("inform"), nullptr);
  EXPECT_EQ(prompter_.Last("inform")->Text.toStdString(),
            analysis::TooManyRowsToFoldText(analysis::MaxFoldRows + 1));
  Key(Qt::Key_F);
  EXPECT_EQ(table.RowCount, analysis::MaxFoldRows + 1);
}

TEST_F(PhaseWindowTest, KeysQWZXAndTheShiftCorrectCycleCounts) {
  Start();
  OpenThroughMenu(WriteValues({0.1, 0.95, 2.05, 0.2}));
  Work().View.CursorRow = 2;
  Key(Qt::Key_Q);  // +1 to the start
  Key(Qt::Key_W);  // +1 to the end
  // The cursor row belongs to both halves: Q makes rows 1 and 2 into 1.1 and 1.95, then W makes
  // rows 2 to 4 into 2.95, 3.05 and 1.2.
  EXPECT_TRUE(Near(Value(1), 1.1, 1e-12));
  EXPECT_TRUE(Near(Value(2), 2.95, 1e-12));
  EXPECT_TRUE(Near(Value(3), 3.05, 1e-12));
  Work().View.CursorRow = 3;
  Key(Qt::Key_Z);  // -1 to the start
  Key(Qt::Key_X);  // -1 to the end
  // Z takes 1 from rows 1 to 3 and X from rows 3 and 4, so row 3 goes from 3.05 to 1.05 while row
  // 2 ends at 1.95.
  EXPECT_TRUE(Near(Value(1), 0.1, 1e-12));
  EXPECT_TRUE(Near(Value(3), 1.05, 1e-12));
  EXPECT_TRUE(Near(Value(4), 0.2, 1e-12));
  Work().View.CursorRow = 1;
  Trigger(ActionId::PhaseShiftDelta);
  // From the cursor's 0.1 on, whole cycles are removed until the values lie close together: 1.95 -
  // 2 = -0.05 and 1.05 - 1 = 0.05, while 0.2 is close enough to stay.
  EXPECT_TRUE(Near(Value(2), -0.05, 1e-12));
  EXPECT_TRUE(Near(Value(3), 0.05, 1e-12));
  EXPECT_TRUE(Near(Value(4), 0.2, 1e-12));
  // The ranges were rescaled to the corrected values.
  EXPECT_TRUE(Near(Work().View.ValueMin[1], -0.05, 1e-12));
}

class AllInOneWindowTest : public PhaseWindowTest {
 protected:
  // googletest runs this before the test body, so the flag is in place when OpenStar brings up the
  // window.
  void SetUp() override {
    PhaseWindowTest::SetUp();
    startAllInOne_ = true;
  }
};

TEST_F(AllInOneWindowTest, CheckedAtStartAndSwitchedWithTheMenu) {
  OpenStar();
  EXPECT_TRUE(window_->Checked(ActionId::AllInOne));
  EXPECT_EQ(Work().Buffers.Layout.Kind, view::PictureKind::AllInOne);
  Trigger(ActionId::AllInOne);
  EXPECT_FALSE(Work().View.AllInOne);
  EXPECT_FALSE(window_->Checked(ActionId::AllInOne));
  // The layout is checked besides the flag, which shows that the picture itself was laid out anew.
  EXPECT_EQ(Work().Buffers.Layout.Kind, view::PictureKind::Stacked);
}

TEST_F(AllInOneWindowTest, SettingsDialogsTakeEffectOnOk) {
  OpenStar();
  QTimer::singleShot(0, [this] {
    AllInOneSettingsDialog& dialog = window_->Dialog().AllInOneSettingsWindow;
    Box(dialog, AllInOneSettingsDialog::LinesBox)->setChecked(true);
    Button(dialog, "Ok")->click();
  });
  Trigger(ActionId::AllInOneSettings);
  EXPECT_TRUE(Work().AllInOneLines.LinesForNotVariable);

  auto colours = [this](int choice, const QString& period, const char* button) {
    QTimer::singleShot(0, [=, this] {
      PhaseColourDialog& dialog = window_->Dialog().PhaseColours;
      ShownAs<QComboBox>(dialog, PhaseColourDialog::ChoiceList)->setCurrentIndex(choice);
      Field(dialog, PhaseColourDialog::PeriodField)->setText(period);
      Button(dialog, button)->click();
      stayedOpen_ = dialog.isVisible();
      if (stayedOpen_) Button(dialog, "Cancel")->click();
    });
    Trigger(ActionId::PhaseColorSettings);
  };
  EXPECT_EQ(Work().PhaseColours.Choice, view::PhaseColourChoice::SeparateCycles);
  colours(4, "-0.25", "Ok");
  EXPECT_FALSE(stayedOpen_);
  EXPECT_EQ(Work().PhaseColours.Choice, view::PhaseColourChoice::AnotherPeriod);
  EXPECT_EQ(Work().PhaseColours.AnotherPeriod, 4);
  EXPECT_EQ(Field(window_->Dialog().PhaseColours, PhaseColourDialog::PeriodField)->text(), "4");
  colours(4, "abc", "Ok");
  EXPECT_TRUE(stayedOpen_);
  EXPECT_EQ(Work().PhaseColours.AnotherPeriod, 4);
  colours(0, "1", "Cancel");
  EXPECT_EQ(Work().PhaseColours.Choice, view::PhaseColourChoice::AnotherPeriod);
  colours(0, "abc", "Ok");  // the field is not read for the other choices
  EXPECT_EQ(Work().PhaseColours.Choice, view::PhaseColourChoice::OneColor);
  EXPECT_EQ(Work().PhaseColours.AnotherPeriod, 4);
}

}  // namespace
}  // namespace zet::app::testing
