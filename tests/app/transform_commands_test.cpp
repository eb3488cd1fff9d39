#include <QDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "dialog_driver.h"
#include "window_fixture.h"

namespace zet::app::testing {
namespace {

// The transforms act on the loaded table through the menu rows and end with the view following.
TEST_F(WindowTest, DataTransformItemsChangeTheTableAndTheWindow) {
  Start();
  OpenThroughMenu(WriteStar());
  Workspace& work = Work();
  const long double first = work.Table.Time[1];
  const long double last = work.Table.Time[10];

  Trigger(ActionId::XMinusX);
  EXPECT_EQ(work.Table.Time[1], -last);  // sorted again
  EXPECT_EQ(work.View.TimeStart, -last);
  EXPECT_EQ(work.View.TimeEnd, -first);
  Trigger(ActionId::XMinusX);
  EXPECT_EQ(work.Table.Time[1], first);

  work.FitShown.On = true;
  work.Table.Channels[1].Value[2] = 0;
  Trigger(ActionId::IntensityToMag);  // the cursor sits on channel 1
  EXPECT_FALSE(work.FitShown.On);
  EXPECT_FALSE(work.Table.Present(2, 1));
  EXPECT_EQ(prompter_.Last("inform")->Text, "1 cell has no result and became absent");

  Trigger(ActionId::TimeToFirstChannel);
  EXPECT_EQ(work.Table.ChannelCount, 4);
  EXPECT_EQ(work.View.ShownChannelLimit, 4);
  EXPECT_EQ(work.Table.Time[10], 10);
  EXPECT_EQ(work.View.TimeEnd, 10);
  Trigger(ActionId::FirstChannelToTime);
  EXPECT_EQ(work.Table.ChannelCount, 3);
  EXPECT_EQ(work.Table.Time[10], last);

  work.Table.Channels[3].Value[4] = 0;
  Trigger(ActionId::ZeroIsBadPoint);
  EXPECT_FALSE(work.Table.Present(4, 3));

  Trigger(ActionId::Nsvs);
  EXPECT_EQ(work.Table.Time[1], first + 50000.5L);

  // Cleaning fills the absent cell and leaves every cell present.
  work.Table.Channels[2].PointFlag[5] = 0;
  Trigger(ActionId::Cleaning);
  for (int r = 1; r <= work.Table.RowCount; ++r) EXPECT_TRUE(work.Table.Present(r, 2)) << r;
}

TEST_F(WindowTest, ColourItemsInterpolateAndFormColours) {
  Start();
  OpenThroughMenu(WriteStar());
  Workspace& work = Work();
  const long double v = work.Table.Channels[1].Value[4];
  const long double c1 = work.Table.Channels[2].Value[4];
  work.Table.Channels[1].PointFlag[5] = 0;
  Trigger(ActionId::InterpolationReplace);
  EXPECT_TRUE(work.Table.Present(5, 1));
  EXPECT_NEAR(static_cast<double>(work.Table.Channels[1].Value[5]), 12.2, 1e-9);  // on the line

  Trigger(ActionId::AddColors);
  EXPECT_EQ(work.Table.ShownChannels, 5);
  EXPECT_EQ(work.View.ShownChannelLimit, 5);
  EXPECT_EQ(window_->ChannelSpinner()->value(), 5);
  EXPECT_EQ(work.Table.Channels[4].Value[4], v - c1);

  Trigger(ActionId::ReplaceWithColors);
  EXPECT_EQ(work.Table.Channels[2].Value[4], v - c1);
  EXPECT_EQ(work.Table.Channels[1].Value[4], v);
}

TEST_F(WindowTest, LinearTransformStaysOpenOnABadBoxThenTransformsTheChannel) {
  Start();
  OpenThroughMenu(WriteStar());
  Workspace& work = Work();
  const long double v = work.Table.Channels[1].Value[3];
  const long double other = work.Table.Channels[2].Value[3];
  bool stayedOpen = false;
  QTimer::singleShot(0, window_.get(), [&] {
    for (QDialog* dialog : window_->findChildren<QDialog*>()) {
      if (!dialog->isVisible() || dialog->windowTitle() != "Linear Transform") continue;
      Field(*dialog, "a")->setText("1,5");
      Field(*dialog, "b")->setText("two");
      Button(*dialog, "Ok")->click();
      stayedOpen = dialog->isVisible();
      Field(*dialog, "b")->setText("2");
      Button(*dialog, "Ok")->click();
    }
  });
  Trigger(ActionId::YPlusConst);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(work.Table.Channels[1].Value[3], 2 * v + 1.5L);
  EXPECT_EQ(work.Table.Channels[2].Value[3], other);  // only the cursor channel
}

// The shown "ZET - Generate Random" dialog gets the counts and "Generate"; `then` answers the
// opening after this one.
void AnswerRandom(QWidget* window, QString points, QString channels, bool gaussian,
                  std::function<void()> then = {}) {
  QTimer::singleShot(0, window, [=] {
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
      if (!dialog->isVisible() || dialog->windowTitle() != "ZET - Generate Random") continue;
      if (then) then();
      Field(*dialog, "Number of points")->setText(points);
      Field(*dialog, "Number of channels")->setText(channels);
      ShownAs<QRadioButton>(*dialog, gaussian ? "Gaussian" : "Homogeneous")->setChecked(true);
      Button(*dialog, "Generate")->click();
    }
  });
}

TEST_F(WindowTest, GenerateRandomRepeatsItsDialogUntilTheCountsFitThenOpensTheTable) {
  Start();
  QWidget* window = window_.get();
  AnswerRandom(window, "53", "0", false, [window] { AnswerRandom(window, "7", "3", true); });
  Trigger(ActionId::GenerateRandom);
  ASSERT_GE(prompter_.Log.size(), 2u);
  EXPECT_EQ(prompter_.Log[0].Text, "Enter a valid integer number of channels from 1 to 52");
  EXPECT_EQ(prompter_.Last("inform")->Text, "Random array generated:7 points in 3 channels");
  EXPECT_TRUE(QFile::exists(Path("Random_1.dat")));
  EXPECT_EQ(Work().Table.RowCount, 7);
  EXPECT_EQ(Work().Table.ChannelCount, 3);
  EXPECT_EQ(Work().Table.Time[7], 7);
}

}  // namespace
}  // namespace zet::app::testing
