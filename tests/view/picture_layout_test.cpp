#include "view/picture_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/near.h"
#include "view/export_layout.h"
#include "view/key_moves.h"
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
  const ViewState view = LoadedView(table);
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
  const ViewState view = LoadedView(table);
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
  const ViewState view = LoadedView(table);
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
  ViewState view = LoadedView(table);
  view.AllInOne = true;
  Rescale(view, table);
  const PictureLayout layout = LayOut(view, table, 200, 300, PictureKind::AllInOne);
  EXPECT_EQ(ScreenPictureKind(view), PictureKind::AllInOne);
  // One panel: 14 + 4 pixels free.
  const PictureLayout stack = LayOut(view, table, 200, 300, PictureKind::Stacked);
  EXPECT_EQ(layout.PlotBottom, stack.PlotBottom);  // where the stack would end
  EXPECT_EQ(layout.PixelsPerValue,
            (stack.PanelTop[3] - stack.PanelTop[0] - 14 - 4) / view.RangeSum);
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
  ViewState view = LoadedView(table);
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

// Three channels over t = 0..10 with the ranges 2, 3 and 1 (sum 6, common range -1 .. 12).
void FillThreeChannels(table::ObservationTable& table) {
  std::vector<testing::Row> rows;
  for (int t = 0; t <= 10; ++t)
    rows.push_back({Real(t), {10 + Real(t % 3), Real(t % 4) - 1, 5 + Real(t % 5) / 4}});
  Fill(table, rows);
}

// A view rescaled once, with no picture size: every picture lays its own stack out.
ViewState RescaledView(table::ObservationTable& table, int shown, bool allInOne) {
  ViewState view;
  ViewAfterLoad(view, table);
  SetShownChannels(view, table, shown);
  view.AllInOne = allInOne;
  Rescale(view, table);
  return view;
}

// The picture kinds as the window and the export lay them out; the export with the margins of
// "800 * 600  (For Presentation1)".
struct LaidOutKind {
  const char* Name;
  PictureKind Kind;
  bool Export;
};

PictureLayout LayOutKind(const LaidOutKind& kind, const ViewState& view,
                         const table::ObservationTable& table, int width, int height) {
  if (!kind.Export) return LayOut(view, table, width, height, kind.Kind);
  ExportSettings settings;
  settings.ExportWidth = width;
  settings.ExportHeight = height;
  settings.ExportSymbolSize = 25;
  settings.ExportRadius = 2;
  return LayOutExport(view, table, settings, kind.Kind);
}

TEST(LayOut, TheStackFillsThePictureItIsGiven) {
  const LaidOutKind kinds[] = {{"stacked", PictureKind::Stacked, false},
                               {"all in one", PictureKind::AllInOne, false},
                               {"stacked export", PictureKind::Stacked, true},
                               {"all-in-one export", PictureKind::AllInOne, true}};
  // Heights in increasing order, each with two widths.
  const int heights[] = {100, 330, 481, 800};
  const int widths[] = {300, 1047};
  for (const LaidOutKind& kind : kinds)
    for (const int shown : {1, 3}) {
      table::ObservationTable table;
      FillThreeChannels(table);
      const ViewState view = RescaledView(table, shown, kind.Kind == PictureKind::AllInOne);
      for (const int width : widths) {
        int lastBottom = -1;
        for (const int height : heights) {
          const PictureLayout layout = LayOutKind(kind, view, table, width, height);
          SCOPED_TRACE(::testing::Message()
                       << kind.Name << ", " << shown << " shown, " << width << " x " << height);
          ASSERT_EQ(layout.Panels, kind.Kind == PictureKind::AllInOne ? 1 : shown);
          EXPECT_EQ(layout.Height, height);
          for (int p = 1; p <= layout.Panels; ++p)
            EXPECT_GT(layout.PanelTop[p], layout.PanelTop[p - 1]) << p;
          // The data and the last panel (in the all-in-one export the frame bands around the
          // data) end inside the picture, and lower in a higher one.
          const int bottom = layout.PanelTop[layout.Panels];
          EXPECT_LE(layout.PlotBottom, bottom);
          EXPECT_LT(bottom, height);
          EXPECT_GT(bottom, lastBottom);
          lastBottom = bottom;
          if (!kind.Export) {
            // The window's stack leaves 22 rows below it (26 for one channel in one panel),
            // less what each panel's truncation drops.
            const int free = kind.Kind == PictureKind::AllInOne && shown == 1 ? 26 : 22;
            EXPECT_LE(layout.PlotBottom, height - free);
            EXPECT_GT(layout.PlotBottom, height - free - shown);
          }
          // Every channel's range maps into its own panel. (The all-in-one picture of fewer
          // channels than are loaded spans all of them on the shown ones' scale.)
          if (kind.Kind == PictureKind::AllInOne && shown < table.ChannelCount) continue;
          for (int c = 1; c <= shown; ++c) {
            const PixelArea panel = PanelArea(layout, c);
            for (const Real v : {view.ValueMin[c], view.ValueMax[c]}) {
              EXPECT_GE(YOfValue(layout, c, v), panel.Top) << c;
              EXPECT_LE(YOfValue(layout, c, v), panel.Bottom) << c;
            }
          }
        }
      }
    }
}

// The window's picture at its default size (1047 x 481), computed once by the code that kept the
// panel tops in the view: the same stack and scale.
TEST(LayOut, AtTheWindowsDefaultSizeTheStackIsTheOneTheWindowDrew) {
  struct Case {
    PictureKind Kind;
    int Shown;
    std::vector<int> Tops;  // PanelTop[0 .. Panels]
    Real PixelsPerValue;
  };
  const Case cases[] = {
      {PictureKind::Stacked, 3, {4, 155, 380, 457}, 427 / Real(6)},
      {PictureKind::AllInOne, 3, {4, 457}, 435 / Real(13)},
      {PictureKind::Stacked, 1, {4, 459}, 437 / Real(2)},
      {PictureKind::AllInOne, 1, {4, 455}, 433 / Real(2)},
  };
  for (const Case& c : cases) {
    table::ObservationTable table;
    FillThreeChannels(table);
    const ViewState view = RescaledView(table, c.Shown, c.Kind == PictureKind::AllInOne);
    const PictureLayout layout = LayOut(view, table, 1047, 481, c.Kind);
    const std::vector<int> tops(layout.PanelTop.begin(),
                                layout.PanelTop.begin() + layout.Panels + 1);
    EXPECT_EQ(tops, c.Tops) << c.Shown;
    EXPECT_EQ(layout.PlotTop, c.Tops.front()) << c.Shown;
    EXPECT_EQ(layout.PlotBottom, c.Tops.back()) << c.Shown;
    EXPECT_EQ(layout.PixelsPerValue, c.PixelsPerValue) << c.Shown;
    for (int ch = 1; ch <= c.Shown; ++ch)
      EXPECT_EQ(layout.AxisTop[ch], c.Kind == PictureKind::AllInOne ? 4 : c.Tops[ch - 1]) << ch;
  }
}

TEST(LayOut, AZoomToTheSelectionRescalesInsideThePanelsNotTheStack) {
  table::ObservationTable table;
  FillThreeChannels(table);
  ViewState view = RescaledView(table, 3, false);
  const PictureLayout before = LayOut(view, table, 400, 330, PictureKind::Stacked);
  view.Selection = {true, 2, 6, 10.5L, 11.5L, 0, 0, 0, 0};
  ASSERT_EQ(ZoomToSelectionRectangle(view, table), KeyEffect::Redraw);
  ASSERT_EQ(view.ValueMin[3], 10.5);
  const PictureLayout after = LayOut(view, table, 400, 330, PictureKind::Stacked);
  EXPECT_EQ(after.PanelTop, before.PanelTop);
  // Each panel's own range now spans the stack's scale: 1 unit over the stack less 14 + 4N.
  EXPECT_EQ(after.PixelsPerValue, (before.PlotBottom - before.PlotTop - 14 - 12) / Real(1));
}

TEST(LayOut, NothingLaidOutMapsNothing) {
  const PictureLayout none;
  EXPECT_EQ(none.PixelsPerValue, 0);
  // With a scale of zero there is nothing to divide by, so the inverse mappings give back the
  // start of the axis whatever the pixel.
  EXPECT_EQ(TimeAtPixel(none, 120), none.TimeStart);
  EXPECT_EQ(ValueAtPixel(none, 1, 40), none.AxisMin[1]);
}

// A number and the pixel it must become; the plain rounding test uses it too, without a layout.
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
  // The table is empty, as the horizontal scale needs just the view's window. The plot ends at 161
  // - 11 = 150, so 150 - 50 = 100 pixels cover 100 units.
  const PictureLayout layout = LayOut(view, table, 161, 100, PictureKind::Stacked);
  ASSERT_EQ(layout.PixelsPerTime, 1);
  // 0.5 lands on 50.5 and goes down to 50, while 1.5 lands on 51.5 and goes up to 52: the even
  // neighbour both times.
  const XCase cases[] = {{0.5L, 50},  {1.5L, 52},  {2.5L, 52}, {-0.5L, 50},
                         {0.49L, 50}, {0.51L, 51}, {3.25L, 53}};
  for (const XCase& c : cases)
    EXPECT_EQ(XOfTime(layout, c.Time), c.X) << static_cast<double>(c.Time);
}

TEST(Mapping, RoundingOfHalvesAndNearHalves) {
  // -1.5 and -2.5 both go to -2, so the sign does not change the rule. -7.49999 is short of a half
  // and goes to the nearer -7.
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
