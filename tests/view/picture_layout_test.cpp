#include "view/picture_layout.h"

#include <gtest/gtest.h>

#include "support/near.h"
#include "view/scaling.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

using testing::Fill;
using testing::LoadedView;
using zet::testing::Near;

TEST(LayOut, StackedGeometryFromTheViewAndThePictureSize) {
  table::ObservationTable table;
  Fill(table, {{0, {10, -1}}, {2, {12, 2}}, {4, {11, 0}}});
  const ViewState view = LoadedView(table, 400, 330);
  const PictureLayout layout = LayOut(view, table, 400, 330, PictureKind::Stacked);
  EXPECT_EQ(layout.Width, 400);
  EXPECT_EQ(layout.Height, 330);
  EXPECT_EQ(layout.Shown, 2);
  EXPECT_EQ(layout.PlotLeft, 50);
  EXPECT_EQ(layout.PlotRight, 389);
  EXPECT_EQ(layout.LeftFrame, 43);
  EXPECT_EQ(layout.RightFrame, 396);
  EXPECT_EQ(layout.PlotTop, layout.PanelTop[0]);
  EXPECT_EQ(layout.PlotBottom, layout.PanelTop[2]);
  EXPECT_EQ(layout.PixelsPerTime, 339 / Real(4));
  // 14 pixels and 4 per panel of the stack stay free of data.
  EXPECT_EQ(layout.PixelsPerValue, (layout.PanelTop[2] - layout.PanelTop[0] - 14 - 8) / Real(5));
  // Each channel counts from its own panel's top and range.
  EXPECT_EQ(YOfValue(layout, 1, 10), layout.PanelTop[0]);
  EXPECT_EQ(ExactYOfValue(layout, 2, -1), layout.PanelTop[1]);
  EXPECT_EQ(XOfTime(layout, 4), 389);
}

TEST(LayOut, PanelWordAreaStandsAtTheTopRightInsideThePanel) {
  table::ObservationTable table;
  // Channel 2 has no range: a 4-pixel strip with no room for a word.
  Fill(table, {{0, {10, 5}}, {2, {12, 5}}, {4, {11, 5}}});
  const ViewState view = LoadedView(table, 400, 330);
  const PictureLayout layout = LayOut(view, table, 400, 330, PictureKind::Stacked);
  const PixelArea area = PanelWordArea(layout, 1, 20, 12);
  EXPECT_EQ(area.Right, layout.RightFrame - 9);
  EXPECT_EQ(area.Left, layout.RightFrame - 9 - 19);
  EXPECT_EQ(area.Top, layout.PanelTop[0] + 1);
  EXPECT_EQ(area.Bottom, layout.PanelTop[0] + 12);
  const PixelArea panel = PanelArea(layout, 1);
  EXPECT_GE(area.Left, panel.Left);
  EXPECT_LE(area.Bottom, panel.Bottom);
  auto empty = [](const PixelArea& a) { return a.Right < a.Left; };
  EXPECT_TRUE(empty(PanelWordArea(layout, 2, 20, 12)));   // the strip
  EXPECT_TRUE(empty(PanelWordArea(layout, 3, 20, 12)));   // no such panel
  EXPECT_TRUE(empty(PanelWordArea(layout, 1, 400, 12)));  // wider than the plot
  EXPECT_TRUE(empty(PanelWordArea(layout, 1, 20, 0)));
  EXPECT_TRUE(
      empty(PanelWordArea(LayOut(view, table, 400, 330, PictureKind::AllInOne), 1, 20, 12)));
}

TEST(LayOut, ZeroWidthAndZeroRangeAreReplaced) {
  table::ObservationTable table;
  Fill(table, {{3, {5}}});
  const ViewState view = LoadedView(table, 161, 100);
  ASSERT_EQ(view.TimeWidth, 0);
  ASSERT_EQ(view.RangeSum, 0);
  const PictureLayout layout = LayOut(view, table, 161, 100, PictureKind::Stacked);
  EXPECT_EQ(layout.PixelsPerTime, 100);  // a width of 1
  EXPECT_EQ(layout.PixelsPerValue,
            (layout.PanelTop[1] - layout.PanelTop[0] - 14 - 4) / Real(1e-30L));
}

TEST(LayOut, AllInOneCountsEveryChannelFromTheTopOnTheCommonRange) {
  table::ObservationTable table;
  Fill(table, {{0, {1, 4, 2}}, {1, {2, 6, 3}}});
  ViewState view = LoadedView(table, 200, 300);
  view.AllInOne = true;
  Rescale(view, table);
  const PictureLayout layout = LayOut(view, table, 200, 300, PictureKind::AllInOne);
  EXPECT_EQ(ScreenPictureKind(view), PictureKind::AllInOne);
  // One panel: 14 + 4 pixels free.
  const PictureLayout stack = LayOut(view, table, 200, 300, PictureKind::Stacked);
  EXPECT_EQ(layout.PlotBottom, stack.PlotBottom);  // where the stack would end
  EXPECT_EQ(layout.PixelsPerValue, (stack.PanelTop[3] - stack.PanelTop[0] - 14 - 4) / view.RangeSum);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(layout.AxisTop[c], layout.PanelTop[0]) << c;
    EXPECT_EQ(layout.AxisMin[c], 1) << c;
    EXPECT_EQ(layout.AxisMax[c], 6) << c;
  }
  // The same value lies on the same row in every channel, and every row is channel 1's.
  EXPECT_EQ(YOfValue(layout, 2, 3), YOfValue(layout, 3, 3));
  EXPECT_EQ(ChannelAtPixel(layout, stack.PanelTop[2] + 1), 1);
  EXPECT_EQ(ChannelAtPixel(stack, stack.PanelTop[2] + 1), 3);
  view.AllInOne = false;
  EXPECT_EQ(ScreenPictureKind(view), PictureKind::Stacked);
}

TEST(LayOut, TheInverseMappingsUndoTheForwardOnes) {
  table::ObservationTable table;
  Fill(table, {{2455000.3L, {10.5L, 3}}, {2455000.7L, {11.25L, 1}}});
  ViewState view = LoadedView(table, 640, 480);
  for (bool nonReverse : {false, true}) {
    view.NonReverseYAxis = nonReverse;
    const PictureLayout layout = LayOut(view, table, 640, 480, PictureKind::Stacked);
    for (int x : {50, 77, 589})
      EXPECT_TRUE(Near(ExactXOfTime(layout, TimeAtPixel(layout, x)), x, 1e-6)) << x;
    for (int c : {1, 2})
      for (int y : {layout.PanelTop[c - 1], layout.PanelTop[c - 1] + 17})
        EXPECT_TRUE(Near(ExactYOfValue(layout, c, ValueAtPixel(layout, c, y)), y, 1e-9))
            << c << " " << y << " " << nonReverse;
  }
}

TEST(LayOut, NothingLaidOutMapsNothing) {
  const PictureLayout none;
  EXPECT_EQ(none.PixelsPerValue, 0);
  EXPECT_EQ(TimeAtPixel(none, 120), none.TimeStart);
  EXPECT_EQ(ValueAtPixel(none, 1, 40), none.AxisMin[1]);
}

struct XCase {
  Real Time;
  int X;
};

TEST(Mapping, XRoundsHalvesToEven) {
  // x = 50 + t: a plot 100 pixels wide over a window 100 units wide from 0.
  table::ObservationTable table;
  ViewState view;
  view.TimeStart = 0;
  view.TimeWidth = 100;
  const PictureLayout layout = LayOut(view, table, 161, 100, PictureKind::Stacked);
  ASSERT_EQ(layout.PixelsPerTime, 1);
  const XCase cases[] = {{0.5L, 50},  {1.5L, 52},  {2.5L, 52}, {-0.5L, 50},
                         {0.49L, 50}, {0.51L, 51}, {3.25L, 53}};
  for (const XCase& c : cases)
    EXPECT_EQ(XOfTime(layout, c.Time), c.X) << static_cast<double>(c.Time);
}

TEST(Mapping, RoundingOfHalvesAndNearHalves) {
  const XCase cases[] = {{-0.5L, 0},         {-1.5L, -2},     {-2.5L, -2},
                         {0.5L, 0},          {1.5L, 2},       {1e6L + 0.5L, 1000000},
                         {-7.49999L, -7},    {3.5000001L, 4}, {0, 0},
                         {123456.5L, 123456}};
  for (const XCase& c : cases) EXPECT_EQ(RoundHalfEven(c.Time), c.X) << static_cast<double>(c.Time);
}

struct YCase {
  bool NonReverse;
  bool Invert;
  Real Value;
  int Y;
};

TEST(Mapping, YFollowsTheAxisDirectionOfEachChannel) {
  // One panel from y = 4 over the values 10..20; in a picture 64 high its stack ends at
  // 64 - 22 = 42, which leaves (42 - 4 - 14 - 4) / 10 = 2 pixels per value.
  table::ObservationTable table;
  table.ShownChannels = 1;
  ViewState view;
  view.PanelRange[1] = 10;
  view.ValueMin[1] = 10;
  view.ValueMax[1] = 20;
  view.RangeSum = 10;
  const YCase cases[] = {
      {false, false, 12, 8},      // reversed: larger values lower
      {true, false, 12, 20},      // non-reversed: from the top value
      {false, true, 12, 20},      // the channel's inversion alone
      {true, true, 12, 8},        // both cancel
      {false, false, 10.25L, 4},  // 4.5 -> 4
      {false, false, 10.75L, 6},  // 5.5 -> 6
  };
  for (const YCase& c : cases) {
    view.NonReverseYAxis = c.NonReverse;
    table.InvertY[1] = c.Invert;
    const PictureLayout layout = LayOut(view, table, 400, 64, PictureKind::Stacked);
    ASSERT_EQ(layout.PixelsPerValue, 2);
    EXPECT_EQ(YOfValue(layout, 1, c.Value), c.Y)
        << c.NonReverse << c.Invert << static_cast<double>(c.Value);
  }
}

}  // namespace
}  // namespace zet::view
