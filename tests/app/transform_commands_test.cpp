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

}  // namespace
}  // namespace zet::app::testing
