#include "view/all_in_one_renderer.h"

#include <gtest/gtest.h>

#include <QImage>

#include "view/pictures_renderer.h"
#include "view/scaling.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

using testing::Absent;

QColor PixelAt(const QImage& image, int x, int y) {
  return QColor(image.pixel(x, y));
}

class AllInOneRenderer : public ::testing::Test {
 protected:
  void Load(const std::vector<testing::Row>& rows) {
    testing::Fill(table, rows);
    view = testing::LoadedView(table, 400, 330);
    view.AllInOne = true;
    Rescale(view, table);
  }
  PicturesResult Draw() {
    inputs.AllInOne = allInOne;
    return Pictures(buffers, view, table, inputs);
  }
  QColor At(Real t, Real v) const {
    return PixelAt(buffers.CleanCopy, XOfTime(buffers.Layout, t), YOfValue(buffers.Layout, 1, v));
  }
  table::ObservationTable table;
  ViewState view;
  PictureBuffers buffers;
  PictureInputs inputs;
  AllInOneInputs allInOne;
};

TEST(AllInOneChannelOrder, TheCursorChannelChangesPlacesWithTheLast) {
  EXPECT_EQ(AllInOneChannelOrder(4, 2), (std::vector<int>{1, 4, 3, 2}));
  EXPECT_EQ(AllInOneChannelOrder(4, 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(AllInOneChannelOrder(4, 1), (std::vector<int>{4, 2, 3, 1}));
  EXPECT_EQ(AllInOneChannelOrder(1, 1), (std::vector<int>{1}));
  EXPECT_EQ(AllInOneChannelOrder(3, 7), (std::vector<int>{1, 2, 3}));
}

TEST_F(AllInOneRenderer, OnePanelFrameBordersAndZeroLine) {
  Load({{0, {-1, 3}}, {5, {2, 4}}, {10, {1, 0.5L}}});
  ASSERT_TRUE(Draw().Drawn);
  const PictureLayout& layout = buffers.Layout;
  EXPECT_EQ(layout.Kind, PictureKind::AllInOne);
  const QImage& image = buffers.CleanCopy;
  const int top = view.PanelTop[0], bottom = view.PanelTop[table.ShownChannels];
  EXPECT_EQ(PixelAt(image, 43, (top + bottom) / 2), BlackColour);
  EXPECT_EQ(PixelAt(image, 396, (top + bottom) / 2), BlackColour);
  // Borders in the drawing colour, no separator between the channels.
  EXPECT_EQ(PixelAt(image, 200, top - 2), BlackColour);
  EXPECT_EQ(PixelAt(image, 200, bottom - 2), BlackColour);
  EXPECT_NE(PixelAt(image, 200, view.PanelTop[1] - 2), BlueColour);
  // Both channels on the common range -1 .. 4; channel 1 spans zero.
  const int zero = top + RoundHalfEven((0 - Real(-1)) * layout.PixelsPerValue);
  EXPECT_EQ(PixelAt(image, 392, zero), YellowColour);
  EXPECT_EQ(YOfValue(layout, 2, 4), YOfValue(layout, 1, 4));
}

TEST_F(AllInOneRenderer, TheCursorChannelIsDrawnLastOverTheOthers) {
  // Four channels meet at t = 0; channels 3 and 4 alone at t = 10.
  Load({{0, {5, 5, 5, 5}}, {5, {6, 6, 6, 6}}, {10, {Absent, Absent, 7, 7}}});
  view.CursorChannel = 2;
  view.CursorRow = 2;
  table.ChannelMark[4] = true;  // blue
  Draw();
  EXPECT_EQ(At(0, 5), MagentaColour);  // the unmarked cursor channel, on top of 1, 4 and 3
  EXPECT_EQ(At(10, 7), BlackColour);   // 3 (unmarked) after 4 (blue): the order 1, 4, 3, 2
  table.ChannelMark[2] = true;
  Draw();
  EXPECT_EQ(At(0, 5), PurpleColour);
  view.CursorChannel = 4;
  Draw();
  EXPECT_EQ(At(10, 7), PurpleColour);
  EXPECT_EQ(At(0, 5), PurpleColour);
  view.CursorChannel = 1;
  table.ChannelMark[2] = false;
  Draw();
  EXPECT_EQ(At(10, 7), BlackColour);  // order 4, 2, 3, 1: 3 after 4 again
}

TEST_F(AllInOneRenderer, PhasePictureColoursConsecutiveCyclesInTurn) {
  // Phases in Time, the real times in SavedTime: cycles 0..4 after T0 = 0 with P = 1, and one
  // point before T0 whose negative index keeps the channel's colour.
  Load({{0.1L, {1}}, {0.3L, {1}}, {0.5L, {1}}, {0.7L, {1}}, {0.9L, {1}}, {0.95L, {2}}});
  const Real real[] = {0.1L, 1.3L, 2.2L, 3.4L, 4.1L, -3};
  for (int r = 1; r <= 6; ++r) table.SavedTime[r] = real[r - 1];
  view.PhaseCurveOn = true;
  allInOne.T0 = 0;
  allInOne.P = 1;
  Draw();
  const QColor expected[] = {BlueColour, RedColour, GreenColour, PurpleColour, BlackColour};
  const Real phases[] = {0.1L, 0.3L, 0.5L, 0.7L, 0.9L};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(phases[i], 1), expected[i]) << i;
  EXPECT_EQ(At(0.95L, 2), MagentaColour);

  allInOne.Colouring.Choice = PhaseColourChoice::OneColor;
  Draw();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(phases[i], 1), BlackColour) << i;
  EXPECT_EQ(At(0.95L, 2), BlackColour);

  // Separate dates with L = 1 counts the same cycles here; years put them all in cycle 0.
  allInOne.Colouring.Choice = PhaseColourChoice::SeparateYears;
  Draw();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(phases[i], 1), BlueColour) << i;
}

TEST_F(AllInOneRenderer, LinesForChannelsThatAreNotMarked) {
  Load({{0, {1, 2}}, {3.3L, {1, 2.2L}}, {10, {1, 3}}});
  table.ChannelMark[1] = false;
  table.ChannelMark[2] = true;
  view.CursorChannel = 2;
  Draw();
  EXPECT_EQ(At(5, 1), WhiteColour);
  allInOne.Settings.LinesForNotVariable = true;
  Draw();
  EXPECT_EQ(At(5, 1), BlackColour);     // channel 1 as a polyline
  EXPECT_EQ(At(5, 2.5L), WhiteColour);  // the marked channel keeps its circles
  const int x = XOfTime(buffers.Layout, 3.3L), y = YOfValue(buffers.Layout, 1, 1);
  EXPECT_EQ(PixelAt(buffers.CleanCopy, x, y + 2), WhiteColour);  // no disc around the point
  EXPECT_EQ(At(0, 2), PurpleColour);
}

}  // namespace
}  // namespace zet::view
