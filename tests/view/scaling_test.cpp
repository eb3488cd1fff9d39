#include "view/scaling.h"

#include <gtest/gtest.h>

#include "support/near.h"
#include "view/picture_layout.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

using testing::Absent;
using testing::Fill;
using zet::testing::Near;

class RescaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(table, {{1, {10, -1, Absent}},
                 {2, {12, 2, Absent}},
                 {3, {Absent, 0.5, Absent}},
                 {4, {11, Absent, Absent}}});
    view.TimeStart = 1;
    view.TimeEnd = 4;
  }
  table::ObservationTable table;
  ViewState view;
};

TEST_F(RescaleTest, RangesOfPresentValuesAndTheSharedFactor) {
  Rescale(view, table);
  EXPECT_EQ(view.ValueMin[1], 10);
  EXPECT_EQ(view.ValueMax[1], 12);
  EXPECT_EQ(view.ValueMin[2], -1);
  EXPECT_EQ(view.ValueMax[2], 2);
  // No present value: [0, 0] and a 4-pixel strip.
  EXPECT_EQ(view.ValueMin[3], 0);
  EXPECT_EQ(view.ValueMax[3], 0);
  EXPECT_EQ(view.RangeSum, 5);
  EXPECT_EQ(view.TimeWidth, 3);
  EXPECT_EQ(view.PanelRange[1], 2);
  EXPECT_EQ(view.PanelRange[2], 3);
  EXPECT_EQ(view.PanelRange[3], 0);
  // 330 high, 300 usable: k = (300 - 4 * 2) / 5 = 58.4, panels of trunc(116.8) and trunc(175.2)
  // pixels plus 4.
  const PictureLayout layout = LayOut(view, table, 400, 330, PictureKind::Stacked);
  EXPECT_EQ(layout.PanelTop[0], 4);
  EXPECT_EQ(layout.PanelTop[1], 4 + 116 + 4);
  EXPECT_EQ(layout.PanelTop[2], 124 + 175 + 4);
  EXPECT_EQ(layout.PanelTop[3], 303 + 4);
}

TEST_F(RescaleTest, ErrorValuesWidenTheRangeByTheirMagnitude) {
  table.ErrorPairsOn = true;
  table.ErrorValues.assign(4, std::vector<double>(5, 0.0));
  table.ErrorValues[1][2] = -0.5;  // the sign of an error does not narrow the range
  table.ErrorValues[1][1] = 0.25;
  Rescale(view, table);
  EXPECT_EQ(view.ValueMin[1], 9.75);
  EXPECT_EQ(view.ValueMax[1], 12.5);
}

TEST_F(RescaleTest, ScaleToWindowUsesTheVisibleRowsOnceAndWidensByTheSelection) {
  view.FirstRow = 2;
  view.LastRow = 3;
  view.ScaleToWindow = true;
  view.Selection.Valid = true;
  view.Selection.LowerEdgeValue = 13;
  view.Selection.UpperEdgeValue = 11;  // d = 0.2
  Rescale(view, table);
  EXPECT_FALSE(view.ScaleToWindow);
  EXPECT_TRUE(Near(view.ValueMax[1], 13.2L, 1e-15L));
  EXPECT_TRUE(Near(view.ValueMin[1], 10.8L, 1e-15L));
  EXPECT_EQ(view.ValueMin[2], 0.5);  // only channel 1 is widened
  EXPECT_EQ(view.ValueMax[2], 2);
  Rescale(view, table);  // the request lived for one Rescale
  EXPECT_EQ(view.ValueMin[2], -1);
}

TEST_F(RescaleTest, AllInOneJoinsTheRangesIntoOnePanel) {
  table.ShownChannels = 2;
  table.Channels[1].Value[1] = 0;
  table.Channels[1].Value[2] = 1;
  table.Channels[1].Value[4] = 0.5;
  table.Channels[2].Value[2] = 3;  // channel 2 spans [-1, 3]
  view.AllInOne = true;
  Rescale(view, table);
  EXPECT_EQ(view.ValueMin[1], -1);
  EXPECT_EQ(view.ValueMax[1], 3);
  EXPECT_EQ(view.RangeSum, 4);
  // The stack keeps each channel's own range: the one panel ends where the stack of [0, 1] and
  // [-1, 3] would, k = (300 - 4) / 5 = 59.2, at 4 + 59 + 4 + 236 + 4.
  EXPECT_EQ(view.PanelRange[1], 1);
  EXPECT_EQ(view.PanelRange[2], 4);
  EXPECT_EQ(LayOut(view, table, 400, 330, PictureKind::AllInOne).PlotBottom, 307);
  // One channel alone: k = (300 - 4) / 4 = 74 exactly.
  table.ShownChannels = 1;
  table.Channels[1].Value[4] = 4;
  Rescale(view, table);
  EXPECT_EQ(view.PanelRange[1], 4);
  EXPECT_EQ(LayOut(view, table, 400, 330, PictureKind::AllInOne).PlotBottom, 296 + 4 + 4);
}

TEST(Rescale, ZeroRangeSumTakesFactorOne) {
  table::ObservationTable table;
  Fill(table, {{1, {5}}, {2, {5}}});
  ViewState view;
  Rescale(view, table);
  EXPECT_EQ(view.RangeSum, 0);
  EXPECT_EQ(LayOut(view, table, 400, 330, PictureKind::Stacked).PanelTop[1], 8);
}

class LocateTest : public ::testing::Test {
 protected:
  void SetUp() override { Fill(table, {{1, {1}}, {2, {2}}, {3, {3}}, {10, {4}}, {11, {5}}}); }
  void Window(Real start, Real end, bool forward) {
    view.TimeStart = start;
    view.TimeEnd = end;
    view.TimeWidth = end - start;
    view.LastShiftForward = forward;
  }
  table::ObservationTable table;
  ViewState view;
};

TEST_F(LocateTest, FindsTheRowsOfTheWindowAndWritesTheCount) {
  Window(1.5, 10, true);
  view.CursorRow = 5;
  LocateWindow(view, table);
  EXPECT_EQ(view.FirstRow, 2);
  EXPECT_EQ(view.LastRow, 4);
  EXPECT_EQ(view.CursorRow, 4);  // clamped into the window
  EXPECT_EQ(view.RowsText, "3 points 2 to 4");
}

struct EmptyWindowCase {
  const char* Name;
  Real Start, End;
  bool Forward;
  Real ExpectedStart, ExpectedEnd;
  int First, Last;
};

class EmptyWindow : public LocateTest, public ::testing::WithParamInterface<EmptyWindowCase> {};

TEST_P(EmptyWindow, MovesUntilItHoldsARow) {
  const EmptyWindowCase& c = GetParam();
  Window(c.Start, c.End, c.Forward);
  LocateWindow(view, table);
  EXPECT_EQ(view.FirstRow, c.First) << c.Name;
  EXPECT_EQ(view.LastRow, c.Last) << c.Name;
  EXPECT_EQ(view.TimeStart, c.ExpectedStart) << c.Name;
  EXPECT_EQ(view.TimeEnd, c.ExpectedEnd) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyWindow,
    ::testing::Values(
        // Forwards in a gap: the start runs past the data, then the first width of data.
        EmptyWindowCase{"forward gap", 5, 6, true, 1, 2, 1, 2},
        // Backwards in a gap: grows to the left until it meets row 3.
        EmptyWindowCase{"backward gap", 5, 6, false, 3, 6, 3, 3},
        // Wholly before the data, backwards: the last width of data.
        EmptyWindowCase{"before the data", -5, -4, false, 10, 11, 4, 5},
        // Zero width holding no row cannot move: the whole data.
        EmptyWindowCase{"zero width", 5, 5, true, 1, 11, 1, 5},
        EmptyWindowCase{"zero width backwards", 5, 5, false, 1, 11, 1, 5}));

TEST_F(LocateTest, NoDataChangesNothing) {
  table::ObservationTable empty;
  Window(5, 6, true);
  view.RowsText = "kept";
  LocateWindow(view, empty);
  EXPECT_EQ(view.RowsText, "kept");
}

}  // namespace
}  // namespace zet::view
