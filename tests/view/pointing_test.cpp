#include "view/pointing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/near.h"
#include "support/temp_dir.h"
#include "table/observation_table.h"
#include "view/key_moves.h"
#include "view/scaling.h"
#include "view/selection_renderer.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

using testing::Absent;
using testing::Fill;
using testing::LoadedView;
using zet::testing::Near;

// Rows at times 0..10 in two channels with a simple mapping: a 161-pixel picture puts the plot
// from x = 50 to 150, so x = 50 + 10 t; both panels span the values 0..5; the stack is
// proportioned 50 : 64, which 148 pixels high gives k = (148 - 34) / 114 = 1, channel 1 from
// y = 4, channel 2 from y = 58, and the stack ending at 126 leaves (126 - 4 - 14 - 8) / 10 = 10
// pixels per unit (reversed axes: y = top + 10 v).
struct Pointing : ::testing::Test {
  void Load(const std::vector<Real>& first, const std::vector<Real>& second) {
    std::vector<testing::Row> rows;
    for (std::size_t i = 0; i < first.size(); ++i) rows.push_back({Real(i), {first[i], second[i]}});
    Fill(table, rows);
    view = LoadedView(table);
    for (int c = 1; c <= 2; ++c) {
      view.ValueMin[c] = 0;
      view.ValueMax[c] = 5;
    }
    view.RangeSum = 10;
    view.PanelRange[1] = 50;
    view.PanelRange[2] = 64;
    Lay();
  }
  void LoadFlat() { Load(std::vector<Real>(11, 2), std::vector<Real>(11, 3)); }
  // The picture on screen after the view changed.
  void Lay(int height = Height) {
    layout = LayOut(view, table, Width, height, ScreenPictureKind(view));
  }
  static int X(Real t) { return static_cast<int>(50 + 10 * t); }
  static constexpr int Width = 161;
  static constexpr int Height = 148;
  table::ObservationTable table;
  ViewState view;
  PictureLayout layout;
};

TEST_F(Pointing, PixelsToChannelValueAndTime) {
  LoadFlat();
  ASSERT_EQ(layout.PixelsPerTime, 10);
  ASSERT_EQ(layout.PixelsPerValue, 10);
  EXPECT_EQ(ChannelAtPixel(layout, 0), 1);
  EXPECT_EQ(ChannelAtPixel(layout, 57), 1);
  EXPECT_EQ(ChannelAtPixel(layout, 58), 2);
  EXPECT_EQ(ChannelAtPixel(layout, 500), 2);  // below the last panel
  EXPECT_TRUE(Near(ValueAtPixel(layout, 2, 83), 2.5, 1e-18));
  view.NonReverseYAxis = true;
  Lay();
  EXPECT_TRUE(Near(ValueAtPixel(layout, 2, 83), 2.5, 1e-18));
  EXPECT_TRUE(Near(ValueAtPixel(layout, 1, 14), 4, 1e-18));
  EXPECT_TRUE(Near(TimeAtPixel(layout, 75), 2.5, 1e-18));
  view.AllInOne = true;
  Lay();
  EXPECT_EQ(ChannelAtPixel(layout, 100), 1);
}

TEST_F(Pointing, ReadOutUsesTheUserSeparator) {
  LoadFlat();
  auto out = ReadPointer(layout, table, 75, 83, ',');
  ASSERT_TRUE(out);
  EXPECT_EQ(out->TimeText, "2,50000");
  EXPECT_EQ(out->ValueText, "2,5000000");
  EXPECT_TRUE(Near(out->Value, 2.5, 1e-18));
  EXPECT_FALSE(ReadPointer(PictureLayout{}, table, 75, 83));  // no picture yet
}

TEST_F(Pointing, AClickBetweenTwoPointsTakesTheEarlier) {
  LoadFlat();
  view.CursorRow = 1;
  // Channel 1 points at y = 24; halfway between t = 3 and t = 4.
  EXPECT_TRUE(PickNearestPoint(view, layout, table, 85, 24));
  EXPECT_EQ(view.CursorRow, 4);
  EXPECT_EQ(view.CursorChannel, 1);
  EXPECT_TRUE(PickNearestPoint(view, layout, table, 86, 24));
  EXPECT_EQ(view.CursorRow, 5);
}

TEST_F(Pointing, TheGapAndTheTopRowOfTheLowerPanelPickInTheUpperPanel) {
  LoadFlat();
  for (int y : {55, 57, 58}) {
    PickNearestPoint(view, layout, table, X(5), y);
    EXPECT_EQ(view.CursorChannel, 1) << y;
  }
  PickNearestPoint(view, layout, table, X(5), 59);
  EXPECT_EQ(view.CursorChannel, 2);
  EXPECT_EQ(view.CursorRow, 6);
}

TEST_F(Pointing, PickSkipsAbsentAndInvisiblePoints) {
  Load({2, 2, 2, Absent, 2, 2, 2, 2, 2, 2, 2}, std::vector<Real>(11, 3));
  view.TimeStart = 0;
  view.TimeEnd = 4;
  view.TimeWidth = 4;
  LocateWindow(view, table);  // rows 1..5
  PickNearestPoint(view, layout, table, X(3), 24);
  EXPECT_EQ(view.CursorRow, 3);  // equal distance: the earlier
  PickNearestPoint(view, layout, table, X(9), 24);
  EXPECT_EQ(view.CursorRow, 5);  // row 10 lies outside the window
}

TEST_F(Pointing, AllInOnePicksOverEveryChannelLowerChannelOnTies) {
  LoadFlat();
  view.AllInOne = true;
  // One panel over the common range 0..5 (as Rescale sums it) from y = 4, ending where a stack
  // of two equal panels 94 pixels high would, at 4 + 30 + 4 + 30 + 4 = 72: 10 pixels per unit.
  view.RangeSum = 5;
  view.PanelRange[1] = view.PanelRange[2] = 30;
  Lay(94);
  ASSERT_EQ(layout.PlotBottom, 72);
  ASSERT_EQ(layout.PixelsPerValue, 10);
  // The all-in-one mapping puts both channels on y = 4 + 10 (v - 0): 24 and 34.
  PickNearestPoint(view, layout, table, X(7), 33);
  EXPECT_EQ(view.CursorChannel, 2);
  EXPECT_EQ(view.CursorRow, 8);
  PickNearestPoint(view, layout, table, X(7), 29);  // halfway: channel 1
  EXPECT_EQ(view.CursorChannel, 1);
}

TEST_F(Pointing, ControlClickRightOfTheCursorStopsAtTheClickTime) {
  LoadFlat();
  view.CursorRow = 3;  // t = 2
  view.CursorChannel = 1;
  // A little left of the point at t = 6: that point is picked but the range ends at t = 5.8.
  RangeDeletion done = DeleteRangeByClick(view, layout, table, X(5.8), 24);
  EXPECT_EQ(done.PointsDeleted, 4);
  EXPECT_EQ(done.RowsDeleted, 0);
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(table.Present(r, 1), r < 3 || r > 6) << r;
  for (int r = 1; r <= 11; ++r) EXPECT_TRUE(table.Present(r, 2));
  EXPECT_EQ(view.CursorRow, 7);
  // Logged one point at a time: Ctrl+Z brings them back in reverse order.
  for (int expected : {6, 5, 4, 3}) {
    ASSERT_EQ(UndoLastDeletion(view, table), KeyEffect::Redraw);
    EXPECT_EQ(view.CursorRow, expected);
    EXPECT_TRUE(table.Present(expected, 1));
  }
}

TEST_F(Pointing, ControlClickLeftOfTheCursorReachesTheCursorTime) {
  Load({2, 2, Absent, 2, 2, 2, 2, 2, 2, 2, 2}, std::vector<Real>(11, 3));
  view.CursorRow = 6;  // t = 5
  // The click at t = 2 (absent) is as near to t = 1 as to t = 3: the earlier, row 2, is picked.
  // The range runs from there to the cursor's time, over the absent row.
  RangeDeletion done = DeleteRangeByClick(view, layout, table, X(2), 24);
  EXPECT_EQ(done.PointsDeleted, 4);  // rows 2, 4, 5, 6
  for (int r : {2, 4, 5, 6}) EXPECT_FALSE(table.Present(r, 1)) << r;
  EXPECT_TRUE(table.Present(7, 1));
}

TEST_F(Pointing, ControlClickOnAnotherChannelRemovesWholeRows) {
  Load({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {3, 3, 3, Absent, 3, 3, 3, 3, 3, 3, 3});
  view.CursorRow = 3;  // t = 2, channel 1
  view.CursorChannel = 1;
  RangeDeletion done = DeleteRangeByClick(view, layout, table, X(5.8), 88);  // channel 2 near t = 6
  // The rows of t = 2, 4 and 5 go in every channel; the walk steps over t = 3, where the picked
  // channel is absent.
  EXPECT_EQ(done.RowsDeleted, 3);
  EXPECT_EQ(table.RowCount, 8);
  const std::vector<Real> times = {0, 1, 3, 6, 7, 8, 9, 10};
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(table.Time[r], times[r - 1]) << r;
  EXPECT_EQ(view.CursorChannel, 2);
}

TEST_F(Pointing, ControlClickWithNothingVisibleDeletesNothing) {
  Load(std::vector<Real>(11, Absent), std::vector<Real>(11, Absent));
  view.CursorRow = 3;
  RangeDeletion done = DeleteRangeByClick(view, layout, table, X(8), 24);
  EXPECT_EQ(done.PointsDeleted + done.RowsDeleted, 0);
  EXPECT_EQ(table.RowCount, 11);
}

TEST_F(Pointing, SelectionFromUpperLeftToLowerRight) {
  LoadFlat();
  // Reversed axis: the lower edge holds the larger value.
  StartSelection(view, layout, X(2.5), 14);
  EXPECT_FALSE(view.Selection.Valid);
  UpdateSelection(view, layout, X(2.5), 14, X(7.5), 40);
  const MouseSelection& s = view.Selection;
  EXPECT_TRUE(s.Valid);
  EXPECT_EQ(s.Time1, 2.5);
  EXPECT_EQ(s.Time2, 7.5);
  EXPECT_TRUE(Near(s.LowerEdgeValue, 3.6, 1e-15));
  EXPECT_TRUE(Near(s.UpperEdgeValue, 1, 1e-15));
  EXPECT_GT(s.LowerEdgeValue, s.UpperEdgeValue);
  EXPECT_EQ(SelectionReadout(s, 0), "x1=2.5 x2=7.5 y1=3.6 y2=1 1");
  // Non-reversed axis: the lower edge holds the smaller value.
  view.NonReverseYAxis = true;
  Lay();
  UpdateSelection(view, layout, X(2.5), 14, X(7.5), 40);
  EXPECT_TRUE(Near(s.LowerEdgeValue, 1.4, 1e-15));
  EXPECT_TRUE(Near(s.UpperEdgeValue, 4, 1e-15));
}

TEST_F(Pointing, ADragUpAndLeftKeepsTheAnchorCorner) {
  LoadFlat();
  UpdateSelection(view, layout, X(7.5), 40, X(2.5), 14);
  const MouseSelection& s = view.Selection;
  EXPECT_EQ(s.Left, X(2.5));
  EXPECT_EQ(s.Right, X(7.5));
  EXPECT_EQ(s.Top, 14);
  EXPECT_EQ(s.Bottom, 40);
  EXPECT_EQ(s.Time1, 2.5);
  EXPECT_EQ(s.Time2, 7.5);
  EXPECT_TRUE(Near(s.LowerEdgeValue, 3.6, 1e-15));
}

TEST_F(Pointing, ValuesAreCutTowardsZeroTimesKeepTheirFractions) {
  LoadFlat();
  view.TimeStart = -10;  // x = 50 + 10 (t + 10)
  view.ValueMin[1] = -3;
  Lay();
  UpdateSelection(view, layout, 50 + 10 * 5 + 5, 4 + 12, 50 + 10 * 12 + 5, 4 + 17);
  // Times -4.5 and 2.5, values -1.8 and -1.3.
  EXPECT_EQ(view.Selection.Time1, -4.5);
  EXPECT_EQ(view.Selection.Time2, 2.5);
  EXPECT_TRUE(Near(view.Selection.UpperEdgeValue, -1.8, 1e-15));
  EXPECT_TRUE(Near(view.Selection.LowerEdgeValue, -1.3, 1e-15));
}

TEST_F(Pointing, ASelectionInsideOneNightKeepsItsJulianDateFractionsAndZoomsToThem) {
  std::vector<testing::Row> rows;
  for (int i = 0; i <= 4; ++i) rows.push_back({2455000.3L + i * 0.1L, {Real(1)}});
  Fill(table, rows);
  view = LoadedView(table);  // 0.4 days over 200 pixels
  const PictureLayout night = LayOut(view, table, 261, 330, PictureKind::Stacked);
  ASSERT_TRUE(Near(night.PixelsPerTime, 500, 1e-9));
  UpdateSelection(view, night, 60, 10, 230, 20);
  // 10 and 180 pixels right of the plot's left edge.
  EXPECT_TRUE(Near(view.Selection.Time1, 2455000.32L, 1e-9));
  EXPECT_TRUE(Near(view.Selection.Time2, 2455000.66L, 1e-9));
  const std::string readout = SelectionReadout(view.Selection, 0);
  EXPECT_EQ(readout.rfind("x1=2455000.32 x2=2455000.66 ", 0), 0u) << readout;
  // Key 8 zooms to the rows of 0.4, 0.5 and 0.6 instead of a window of zero width.
  ASSERT_TRUE(ZoomToSelection(view, table));
  EXPECT_TRUE(Near(view.TimeStart, 2455000.32L, 1e-9));
  EXPECT_TRUE(Near(view.TimeEnd, 2455000.66L, 1e-9));
  EXPECT_EQ(view.FirstRow, 2);
  EXPECT_EQ(view.LastRow, 4);
}

TEST_F(Pointing, AltArrowsMoveOneBoundAndItsEdge) {
  LoadFlat();
  EXPECT_FALSE(MoveSelectionTime(view, layout, false, true));
  UpdateSelection(view, layout, X(2.5), 14, X(7.5), 40);
  ASSERT_TRUE(MoveSelectionTime(view, layout, false, true));
  EXPECT_EQ(view.Selection.Time2, 8.5);  // by one unit, the fraction kept
  EXPECT_EQ(view.Selection.Right, X(8.5));
  ASSERT_TRUE(MoveSelectionTime(view, layout, true, false));
  EXPECT_EQ(view.Selection.Time1, 1.5);
  EXPECT_EQ(view.Selection.Left, X(1.5));
  // Reversed axis: up on the screen subtracts.
  ASSERT_TRUE(MoveSelectionValue(view, layout, false, true));
  EXPECT_TRUE(Near(view.Selection.LowerEdgeValue, 3.599, 1e-15));
  EXPECT_EQ(view.Selection.Bottom, 39);  // 4 + 35.99, truncated
  view.NonReverseYAxis = true;
  Lay();
  ASSERT_TRUE(MoveSelectionValue(view, layout, true, true));
  EXPECT_TRUE(Near(view.Selection.UpperEdgeValue, 1.001, 1e-15));
  EXPECT_EQ(view.Selection.Top, 43);  // 4 + (5 - 1.001) * 10 = 43.99
}

TEST_F(Pointing, SelectionListEntriesBecomeTheSelectionAndWrap) {
  LoadFlat();
  table::KeyOnlyState keys;
  EXPECT_FALSE(StepSelectionList(view, table, keys, true));
  std::vector<table::SelectionEntry> entries = {{"a", "h,", 2, 6, 4, 1}, {"b", "h,", 8, 4, 3, 2}};
  UseSelectionList(view, table, keys, entries);
  EXPECT_EQ(keys.SelectionIndex, 0);
  EXPECT_TRUE(view.Selection.Valid);
  EXPECT_EQ(view.TimeStart, 1);
  EXPECT_EQ(view.TimeEnd, 7);
  ASSERT_TRUE(StepSelectionList(view, table, keys, false));  // wraps to the last
  EXPECT_EQ(keys.SelectionIndex, 1);
  EXPECT_EQ(view.Selection.Time1, 8);
  EXPECT_EQ(view.Selection.LowerEdgeValue, 3);
  EXPECT_EQ(view.TimeStart, 3);
  EXPECT_EQ(view.TimeEnd, 9);
  ASSERT_TRUE(StepSelectionList(view, table, keys, true));
  EXPECT_EQ(keys.SelectionIndex, 0);
  // The rectangle's pixels follow the bounds, on the picture of the window 0..10.
  view.TimeStart = 0;
  view.TimeWidth = 10;
  Lay();
  SelectionPixelsFromBounds(view, layout);
  EXPECT_EQ(view.Selection.Left, X(2));
  EXPECT_EQ(view.Selection.Right, X(6));
}

TEST_F(Pointing, AltSWritesTheMeasurementAndEndsTheSelection) {
  LoadFlat();
  zet::testing::TempDir temp;
  const std::string dir = temp.Path().string();
  table::KeyOnlyState keys;
  EXPECT_FALSE(MeasureSelectionWithList(view, keys, dir));  // no selection, no list
  keys.SelectionList = {{"Na D", "n,a,d,", 0, 0, 0, 0}};
  view.Selection = {true, 5889, 5897, 0.5, 0.875};
  ASSERT_TRUE(MeasureSelectionWithList(view, keys, dir));
  EXPECT_FALSE(view.Selection.Valid);
  EXPECT_FALSE(MeasureSelectionWithList(view, keys, dir));
  view.Selection = {true, 1, 2, 3, 4};
  ASSERT_TRUE(MeasureSelectionWithCatalogue(view, keys, "Ca II   3933.7 K", dir));
  EXPECT_EQ(keys.MeasurementCounter, 1);
  std::ifstream in(dir + "/ttt.dat", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "Na D\r\nn,a,d, 5889,  5897,  0.8750,  0.5,  0.5000\r\n"
            "01) Ca II ;\r\n3933.7,K,     1,     2,  4.0000,  3.0,  3.0000\r\n");
}

TEST(SelectionRectangle, NotXorTwiceErases) {
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(QColor(200, 100, 50));
  image.setPixelColor(30, 5, QColor(10, 20, 30));
  const QImage before = image.copy();
  MouseSelection s;
  s.Left = 30;
  s.Right = 10;  // corners in any order
  s.Top = 5;
  s.Bottom = 25;
  {
    QPainter painter(&image);
    DrawSelectionRectangle(painter, s);
  }
  // The outline is inverted, the inside and outside are not.
  EXPECT_EQ(image.pixelColor(10, 5), QColor(55, 155, 205));
  EXPECT_EQ(image.pixelColor(30, 25), QColor(55, 155, 205));
  EXPECT_EQ(image.pixelColor(30, 5), QColor(245, 235, 225));
  EXPECT_EQ(image.pixelColor(20, 15), QColor(200, 100, 50));
  EXPECT_EQ(image.pixelColor(31, 15), QColor(200, 100, 50));
  {
    QPainter painter(&image);
    DrawSelectionRectangle(painter, s);
  }
  EXPECT_EQ(image, before);
}

}  // namespace
}  // namespace zet::view
