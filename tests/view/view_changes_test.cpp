#include "view/view_changes.h"

#include <gtest/gtest.h>

#include "support/near.h"
#include "view/scaling.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

using testing::Fill;
using testing::LoadedView;

// Rows at times 0..10 with values 100 + t in channel 1 and -t in channel 2.
class ViewChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<testing::Row> rows;
    for (int t = 0; t <= 10; ++t) rows.push_back({Real(t), {Real(100 + t), Real(-t)}});
    Fill(table, rows);
    view = LoadedView(table);
  }
  void Window(Real start, Real end) {
    view.TimeStart = start;
    view.TimeEnd = end;
    view.TimeWidth = end - start;
  }
  void ExpectWindow(Real start, Real end) {
    EXPECT_EQ(view.TimeStart, start);
    EXPECT_EQ(view.TimeEnd, end);
  }
  table::ObservationTable table;
  ViewState view;
};

TEST_F(ViewChanges, AfterLoadTheWholeDataIsShown) {
  ExpectWindow(0, 10);
  EXPECT_EQ(table.ShownChannels, 2);
  EXPECT_EQ(view.ShownChannelLimit, 2);
  EXPECT_EQ(ModeName(view.Mode), "original data");
  EXPECT_EQ(view.ValueMin[1], 100);
  EXPECT_EQ(view.ValueMax[2], 0);
}

TEST_F(ViewChanges, ZoomAndUnzoomAroundTheCursor) {
  view.CursorRow = 6;  // t = 5
  Zoom(view, table);
  ExpectWindow(2.5, 7.5);
  EXPECT_EQ(view.TimeWidth, 5);
  Unzoom(view, table);
  ExpectWindow(0, 10);
  EXPECT_EQ(view.TimeWidth, 10);
  // Zoom leaves the value ranges of the last Rescale.
  EXPECT_EQ(view.ValueMin[1], 100);
}

TEST_F(ViewChanges, ZoomAtTheFirstOrLastPointKeepsItOnTheEdge) {
  view.CursorRow = 1;
  Zoom(view, table);
  ExpectWindow(0, 5);
  Window(0, 10);
  view.CursorRow = 11;
  Zoom(view, table);
  ExpectWindow(5, 10);
}

TEST_F(ViewChanges, ZoomToolButtonSearchesForwards) {
  view.LastShiftForward = false;
  view.RowsText = "old";
  Zoom(view, table, /*fromToolButton=*/true);
  EXPECT_TRUE(view.LastShiftForward);
  EXPECT_NE(view.RowsText, "old");
}

TEST_F(ViewChanges, ShiftRightStopsAtTheLastWidthOfData) {
  Window(8, 12);
  ShiftRight(view, table);
  ExpectWindow(10, 14);
  ShiftRight(view, table);
  ExpectWindow(6, 10);
  EXPECT_TRUE(view.LastShiftForward);
}

TEST_F(ViewChanges, ShiftLeftAtTheBeginningWrapsToTheEnd) {
  Window(0, 4);
  ShiftLeft(view, table);
  ExpectWindow(-2, 2);
  ShiftLeft(view, table);
  ExpectWindow(-4, 0);
  ShiftLeft(view, table);
  ExpectWindow(6, 10);
  EXPECT_FALSE(view.LastShiftForward);
}

TEST(ShiftRight, SkipsAGapInHalfWidthSteps) {
  table::ObservationTable table;
  Fill(table, {{0, {1}}, {1, {1}}, {2, {1}}, {20, {1}}, {21, {1}}});
  ViewState view = LoadedView(table);
  view.TimeStart = 2;
  view.TimeEnd = 4;
  view.TimeWidth = 2;
  ShiftRight(view, table);  // [3, 5], [4, 6], ... until [18, 20]
  EXPECT_EQ(view.TimeStart, 18);
  EXPECT_EQ(view.TimeEnd, 20);
  EXPECT_EQ(view.FirstRow, 4);
}

TEST(ShiftRight, ZeroWidthInAGapStillEnds) {
  table::ObservationTable table;
  Fill(table, {{0, {1}}, {10, {1}}});
  ViewState view = LoadedView(table);
  view.TimeStart = view.TimeEnd = 5;
  view.TimeWidth = 0;
  ShiftRight(view, table);
  EXPECT_LE(view.FirstRow, view.LastRow);
}

TEST_F(ViewChanges, EdgesAndCentreOnTheCursor) {
  view.CursorRow = 6;  // t = 5
  EXPECT_TRUE(LeftEdgeOnCursor(view, table));
  ExpectWindow(5, 10);
  EXPECT_EQ(view.TimeWidth, 5);
  Window(0, 10);
  EXPECT_TRUE(RightEdgeOnCursor(view, table));
  ExpectWindow(0, 5);
  Window(4, 8);
  EXPECT_TRUE(CenterOnCursor(view, table));
  ExpectWindow(3, 7);
  Window(5, 9);  // the cursor on the left edge: nothing happens
  EXPECT_FALSE(CenterOnCursor(view, table));
  ExpectWindow(5, 9);
  EXPECT_FALSE(RightEdgeOnCursor(view, table));
  Window(0, 5);
  EXPECT_FALSE(LeftEdgeOnCursor(view, table));
}

TEST_F(ViewChanges, ScaleToWindowThenShowAll) {
  view.CursorRow = 6;
  Zoom(view, table);  // [2.5, 7.5]: rows of t = 3..7
  ScaleToWindowNow(view, table);
  EXPECT_EQ(view.ValueMin[1], 103);
  EXPECT_EQ(view.ValueMax[1], 107);
  EXPECT_EQ(view.ValueMin[2], -7);
  EXPECT_FALSE(view.ScaleToWindow);
  ShowAll(view, table);
  ExpectWindow(0, 10);
  EXPECT_EQ(view.ValueMin[1], 100);
  EXPECT_EQ(view.ValueMax[1], 110);
}

TEST_F(ViewChanges, ZoomToSelection) {
  EXPECT_FALSE(ZoomToSelection(view, table));
  view.Selection.Valid = true;
  view.Selection.Time1 = 7;
  view.Selection.Time2 = 3;
  view.Selection.LowerEdgeValue = 108;
  view.Selection.UpperEdgeValue = 104;  // d = 0.4
  EXPECT_TRUE(ZoomToSelection(view, table));
  ExpectWindow(3, 7);
  EXPECT_EQ(view.FirstRow, 4);
  EXPECT_EQ(view.LastRow, 8);
  EXPECT_EQ(view.ValueMin[1], 103);  // the rows reach below the widened selection
  EXPECT_TRUE(zet::testing::Near(view.ValueMax[1], 108.4L, 1e-15L));
  EXPECT_EQ(view.ValueMin[2], -7);
  EXPECT_FALSE(view.Selection.Valid);
}

TEST_F(ViewChanges, EqualScalesGivesOneUnitTheSamePixelsOnBothAxes) {
  // A 161 x 129 picture: plot x from 50 to 150; two panels of range 10 stacked down to y = 106
  // give (106 - 4 - 14 - 8) / 20 = 4 pixels per value.
  view = LoadedView(table);
  const PictureLayout layout = LayOut(view, table, 161, 129, PictureKind::Stacked);
  ASSERT_EQ(layout.PlotLeft, 50);
  ASSERT_EQ(layout.PlotRight, 150);
  ASSERT_EQ(layout.PixelsPerValue, 4);
  EqualScales(view, table, layout);
  EXPECT_EQ(LayOut(view, table, 161, 129, PictureKind::Stacked).PixelsPerTime, 4);
  EXPECT_EQ(view.TimeWidth, 25);
  ExpectWindow(0, 10);
  Rescale(view, table);
  EXPECT_EQ(view.TimeWidth, 10);
}

TEST_F(ViewChanges, SpinnerStaysWithinOneAndItsLimit) {
  EXPECT_FALSE(ShownChannelsUp(view, table));
  EXPECT_TRUE(ShownChannelsDown(view, table));
  EXPECT_EQ(table.ShownChannels, 1);
  // The one panel takes the height.
  EXPECT_EQ(LayOut(view, table, 400, 330, PictureKind::Stacked).PanelTop[1], 4 + 300 + 4);
  EXPECT_FALSE(ShownChannelsDown(view, table));
  EXPECT_TRUE(SetShownChannels(view, table, 9));
  EXPECT_EQ(table.ShownChannels, 2);
  table::ObservationTable empty;
  EXPECT_FALSE(SetShownChannels(view, empty, 1));
}

TEST_F(ViewChanges, OrientationSwitches) {
  view.CursorChannel = 2;
  ToggleInvertY(view, table);
  EXPECT_TRUE(table.InvertY[2]);
  EXPECT_FALSE(table.InvertY[1]);
  ToggleNonReverseYAxis(view, table);
  EXPECT_TRUE(view.NonReverseYAxis);
  EXPECT_TRUE(AxisNonReversed(view, table, 1));
  EXPECT_FALSE(AxisNonReversed(view, table, 2));
  ToggleAllInOne(view, table);
  EXPECT_TRUE(view.AllInOne);
  EXPECT_EQ(view.ValueMin[1], -10);  // one range for all channels
}

}  // namespace
}  // namespace zet::view
