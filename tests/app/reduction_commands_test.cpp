#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QTimer>

#include "app/dialogs/comparison_dialog.h"
#include "dialog_driver.h"
#include "window_fixture.h"

namespace zet::app::testing {
namespace {

class ReductionTest : public WindowTest {
 protected:
  // Answers the next "Choose comparison star"; `shown` tells afterwards whether it came.
  void AnswerComparison(int channel, const QString& magnitude, bool reversed = false,
                        bool ok = true) {
    shown_ = false;
    // Bound to the window: a dialog that never came leaves no answer for the next test.
    QTimer::singleShot(0, window_.get(), [=, this] {
      ComparisonDialog& dialog = window_->Dialog().ComparisonStar;
      if (!dialog.isVisible()) return;
      shown_ = true;
      shownTitle_ = dialog.windowTitle();
      ShownAs<QSpinBox>(dialog, "Number of comparison star")->setValue(channel);
      Field(dialog, "Magnitude of the comparison star")->setText(magnitude);
      dialog.findChild<QComboBox*>()->setCurrentIndex(reversed ? 1 : 0);
      Button(dialog, ok ? "OK" : "Cancel")->click();
      if (dialog.isVisible()) dialog.reject();
    });
  }
  QString Caption() const { return window_->Action(ActionId::SetComparison)->text(); }
  bool Exists(const QString& name) const { return QFile::exists(Path(name)); }
  QByteArray Read(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  bool shown_ = false;
  QString shownTitle_;
};

TEST_F(ReductionTest, SetComparisonShowsTheStarInItsCaptionAndSavesIt) {
  Start();
  OpenThroughMenu(WriteStar());
  EXPECT_EQ(Caption(), "&Set Comparison (m_2=0.00)");
  // The decimal comma is accepted: "11,25" is read as 11.25, which binary floating point holds
  // exactly, so the test can compare for equality.
  AnswerComparison(2, "11,25");
  Trigger(ActionId::SetComparison);
  EXPECT_TRUE(shown_);
  EXPECT_EQ(shownTitle_, "Choose comparison star");
  EXPECT_EQ(Caption(), "&Set Comparison (m_2=11.25)");
  EXPECT_EQ(Work().Settings.Comparison.ComparisonMagnitude, 11.25L);
  EXPECT_EQ(Work().Comparison.Weight[2], 1);
  // The file starts with the channel and the magnitude: 1.125E+1 is 11.25.
  EXPECT_TRUE(Read("zet.ini").startsWith("2  1.12500000000000E+0001\r\n"))
      << Read("zet.ini").toStdString();

  // A bad magnitude closes the dialog but changes nothing; its caption says so next time.
  AnswerComparison(3, "eleven");
  Trigger(ActionId::SetComparison);
  EXPECT_EQ(Work().Settings.Comparison.ComparisonChannel, 2);
  EXPECT_EQ(Caption(), "&Set Comparison (m_2=11.25)");
  // Cancelled on purpose: this opening only serves to read the title, and channel 3 must not be
  // taken over.
  AnswerComparison(3, "12.5", false, false);
  Trigger(ActionId::SetComparison);
  EXPECT_EQ(shownTitle_, "!!! Bad magnitude !!!");
  EXPECT_EQ(Work().Settings.Comparison.ComparisonChannel, 2);
}

TEST_F(ReductionTest, RunWeighsReducesAndSetsTheZeroPoint) {
  Start();
  OpenThroughMenu(WriteStar());
  // Kept to show below that the run rewrites the comparison star's own column.
  const long double c1 = Work().Table.Channels[2].Value[4];
  AnswerComparison(2, "11.5");
  Trigger(ActionId::Run);
  ASSERT_TRUE(shown_);
  EXPECT_TRUE(Exists("star_lc.dat"));
  EXPECT_TRUE(Exists("star_stat.dat"));
  EXPECT_TRUE(Exists("starfin.dat"));
  EXPECT_TRUE(Read("zet.ini").startsWith("2  1.15000000000000E+0001\r\n"));
  // Two comparison stars weigh one half each.
  EXPECT_EQ(Work().Comparison.Weight[2], 0.5L);
  EXPECT_EQ(Work().Comparison.Weight[1], 0);
  // The comparison star ends near its magnitude: its deviation from the artificial star only.
  EXPECT_NEAR(static_cast<double>(Work().Table.Channels[2].Value[4]), 11.5, 0.05);
  EXPECT_NE(Work().Table.Channels[2].Value[4], c1);
  // RUN is not the menu item: no check mark.
  EXPECT_FALSE(window_->Checked(ActionId::WeightDetermination));
  Trigger(ActionId::WeightDetermination);
  EXPECT_TRUE(window_->Checked(ActionId::WeightDetermination));
}

TEST_F(ReductionTest, RunDoesNothingOutsideTheOriginalData) {
  Start();
  OpenThroughMenu(WriteStar());
  Trigger(ActionId::Differencies);
  AnswerComparison(2, "11.5");
  Trigger(ActionId::Run);
  // shown_ is false whether the timer found the dialog hidden or never fired.
  EXPECT_FALSE(shown_);
  EXPECT_FALSE(Exists("star_lc.dat"));
  EXPECT_EQ(Work().Settings.Comparison.ComparisonMagnitude, 0);
}

TEST_F(ReductionTest, MessagesOfTheWeightDetermination) {
  Start();
  OpenThroughMenu(WriteStar());
  // The table has three channels, so 5 names none of them; the blank after the 5 in the expected
  // text keeps a longer number from matching.
  Work().Settings.Comparison.ComparisonChannel = 5;
  Trigger(ActionId::WeightDetermination);
  ASSERT_NE(prompter_.Last("inform"), nullptr);
  EXPECT_TRUE(prompter_.Last("inform")->Text.contains("comparison star 5 "));
  // Back to an existing channel, so that the next run gets past this check to the following one.
  Work().Settings.Comparison.ComparisonChannel = 2;

  Trigger(ActionId::InvertMarkAll);  // channels 2 and 3 marked, 1 unmarked
  Trigger(ActionId::WeightDetermination);
  EXPECT_EQ(prompter_.Last("inform")->Text,
            "No multiple comparison stars.\n\rUse Reduction->Correct for Comparison");
  EXPECT_EQ(prompter_.Last("inform")->Title, "");

  // Every row without channel 3: no complete row.
  for (int r = 1; r <= Work().Table.RowCount; ++r) Work().Table.Channels[3].PointFlag[r] = 0;
  Trigger(ActionId::WeightDetermination);
  EXPECT_EQ(prompter_.Last("inform")->Text, "number of non-zero lines=0");
  EXPECT_FALSE(Exists("star_lc.dat"));
}

TEST_F(ReductionTest, TableCommandsOfTheMenu) {
  Start();
  OpenThroughMenu(WriteStar());
  const long double v = Work().Table.Channels[1].Value[3];
  Trigger(ActionId::InverseSign);
  EXPECT_EQ(Work().Table.Channels[1].Value[3], -v);
  // Inverting twice restores the table for the steps below.
  Trigger(ActionId::InverseSign);

  Work().Table.Channels[2].PointFlag[5] = 0;
  Work().Settings.Comparison.ComparisonMagnitude = 11;
  Trigger(ActionId::CorrectForComparison);
  EXPECT_EQ(prompter_.Last("inform")->Text,
            "1 rows without a value of channel 2 were left as they were.");
  // In a corrected row the comparison star's own value becomes the entered magnitude.
  EXPECT_EQ(Work().Table.Channels[2].Value[1], 11);

  Trigger(ActionId::RemoveLinesWithZero);
  // Only row 5 lacks a value, so one of ten rows goes.
  EXPECT_EQ(Work().Table.RowCount, 9);

  EXPECT_TRUE(window_->Checked(ActionId::UseAllSimultaneous));
  Trigger(ActionId::UseAllSimultaneous);
  EXPECT_FALSE(window_->Checked(ActionId::UseAllSimultaneous));

  // Three channels are not the six of the two-comparison run: no dialog.
  AnswerComparison(2, "1");
  Trigger(ActionId::RunDifferences);
  EXPECT_FALSE(shown_);
  EXPECT_TRUE(prompter_.Last("inform")->Text.startsWith("For this option, the data must have 6"));
}

TEST_F(ReductionTest, MultiStarRunRewritesTheTable) {
  QByteArray text;
  // Each row is a time and six channels. For i = 3 it reads "103 12.03 0.01 10.005 0.01 11 0.02":
  // the first star's value rises steadily while those of the other two vary by at most 0.01.
  for (int i = 0; i < 8; ++i)
    text += QByteArray::number(100 + i) + " " + QByteArray::number(12 + 0.01 * i) + " 0.01 " +
            QByteArray::number(10 + 0.005 * (i % 2)) + " 0.01 " +
            QByteArray::number(11 + 0.005 * (i % 3)) + " 0.02\n";
  Start();
  OpenThroughMenu(Write("pairs.dat", text));
  AnswerComparison(2, "10");
  Trigger(ActionId::RunMStar);
  ASSERT_TRUE(shown_);
  EXPECT_TRUE(Exists("pairs_stat2.dat"));
  // The six loaded channels become eight, and the seventh is marked.
  EXPECT_EQ(Work().Table.ShownChannels, 8);
  EXPECT_TRUE(Work().Table.ChannelMark[7]);
  EXPECT_EQ(Work().Table.RowCount, 8);
  EXPECT_TRUE(Read("pairs_stat2.dat").contains("Simultaneous \"comparison\" data only"));
}

}  // namespace
}  // namespace zet::app::testing
