#include "view/channel_renderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <ostream>

#include "view/pictures_renderer.h"
#include "view/scaling.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

QColor PixelAt(const QImage& image, int x, int y) {
  return QColor(image.pixel(x, y));
}

class ChannelRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Fill(table, testing::TwoChannelRows());
    view = testing::LoadedView(table);
  }
  PicturesResult Draw() { return Pictures(buffers, view, table, inputs, QSize(400, 330)); }
  table::ObservationTable table;
  ViewState view;
  PictureBuffers buffers;
  PictureInputs inputs;
};

TEST_F(ChannelRenderer, GeometryFrameSeparatorsAndZeroLine) {
  const PicturesResult result = Draw();
  ASSERT_TRUE(result.Drawn);
  const QImage& image = buffers.Picture;
  EXPECT_EQ(image.size(), QSize(400, 330));
  const PictureLayout& layout = buffers.Layout;
  EXPECT_EQ(layout.PlotLeft, 50);
  EXPECT_EQ(layout.PlotRight, 389);
  const int middle = (layout.PanelTop[0] + layout.PanelTop[1]) / 2;
  EXPECT_EQ(PixelAt(image, 43, middle), BlackColour);
  EXPECT_EQ(PixelAt(image, 396, middle), BlackColour);
  EXPECT_EQ(PixelAt(image, 44, middle), WhiteColour);
  for (int i = 0; i <= 2; ++i)
    EXPECT_EQ(PixelAt(image, 392, layout.PanelTop[i] - 2), BlueColour) << i;
  // Channel 2 spans [-1, 2]: a yellow zero line; channel 1 has none.
  const int zero = YOfValue(buffers.Layout, 2, 0);
  EXPECT_EQ(PixelAt(image, 392, zero), YellowColour);
  for (int y = layout.PanelTop[0]; y < layout.PanelTop[1] - 4; ++y)
    EXPECT_NE(PixelAt(image, 392, y), YellowColour) << y;
  // The data scale leaves 14 + 4N pixels of the stack free.
  EXPECT_EQ(layout.PixelsPerValue, (layout.PanelTop[2] - layout.PanelTop[0] - 14 - 8) / Real(5));
}

TEST_F(ChannelRenderer, PointsWhereTheMappingSaysInTheirColours) {
  Draw();
  const int x = XOfTime(buffers.Layout, 2);
  const int y = YOfValue(buffers.Layout, 2, 1);  // row 3, channel 2: 2 % 4 - 1
  EXPECT_EQ(PixelAt(buffers.Picture, x, y), BlackColour);
  EXPECT_EQ(PixelAt(buffers.Picture, x + 2, y), BlackColour);  // radius 2
  EXPECT_EQ(PixelAt(buffers.Picture, x + 4, y), WhiteColour);
  // The cursor channel (1) is dark red while unmarked, red once marked; marked channels blue.
  const int x1 = XOfTime(buffers.Layout, 4);
  const int y1 = YOfValue(buffers.Layout, 1, 11);
  EXPECT_EQ(PixelAt(buffers.Picture, x1, y1), DarkRedColour);
  table.ChannelMark[1] = true;
  table.ChannelMark[2] = true;
  Draw();
  EXPECT_EQ(PixelAt(buffers.Picture, x1, y1), RedColour);
  EXPECT_EQ(PixelAt(buffers.Picture, x, y), BlueColour);
}

TEST_F(ChannelRenderer, RedCursorOverACleanCopy) {
  view.CursorRow = 6;  // t = 5, value 12
  Draw();
  const int x = XOfTime(buffers.Layout, 5);
  const int y = YOfValue(buffers.Layout, 1, 12);
  EXPECT_EQ(PixelAt(buffers.Picture, x, y), RedColour);
  EXPECT_EQ(PixelAt(buffers.Picture, x + 3, y), RedColour);  // twice the symbol radius
  EXPECT_EQ(PixelAt(buffers.CleanCopy, x, y), DarkRedColour);
  EXPECT_EQ(PixelAt(buffers.CleanCopy, x + 3, y), WhiteColour);

  // A black ring just outside the disc and a white one outside that, on every side.
  for (const QPoint& step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
    EXPECT_EQ(PixelAt(buffers.Picture, x + 4 * step.x(), y + 4 * step.y()), RedColour);
    EXPECT_EQ(PixelAt(buffers.Picture, x + 5 * step.x(), y + 5 * step.y()), BlackColour);
    EXPECT_EQ(PixelAt(buffers.Picture, x + 6 * step.x(), y + 6 * step.y()), WhiteColour);
  }
  EXPECT_EQ(PixelAt(buffers.CleanCopy, x + 5, y), WhiteColour);

  view.CursorRow = 9;  // t = 8, value 12
  RedrawCursor(buffers, view, table, inputs.Channel.Symbol);
  EXPECT_EQ(PixelAt(buffers.Picture, x + 3, y), WhiteColour);
  EXPECT_EQ(PixelAt(buffers.Picture, XOfTime(buffers.Layout, 8), y), RedColour);
}

TEST_F(ChannelRenderer, ResultCarriesCaptionStatusAndRows) {
  const PicturesResult result = Draw();
  EXPECT_EQ(result.Caption, "ZET v1.231020 star1.dat  0 original data magnitude ");
  EXPECT_EQ(result.RowsText, "11 points 1 to 11");
  EXPECT_EQ(result.StatusLine.rfind("Current point = 1   1  x=0.0000000", 0), 0u)
      << result.StatusLine;
  EXPECT_TRUE(result.Drawn);

  table::ObservationTable empty;
  ViewState emptyView;
  PictureBuffers untouched;
  const PicturesResult nothing = Pictures(untouched, emptyView, empty, inputs, QSize(100, 100));
  EXPECT_FALSE(nothing.Drawn);
  EXPECT_TRUE(untouched.Picture.isNull());
}

// How many pixels of `colour` lie in channel c's panel, away from the frame and from the ticks at
// the top and the bottom of the stack.
int CountInPanel(const QImage& image, const PictureLayout& layout, int c, const QColor& colour) {
  const PixelArea area = PanelArea(layout, c);
  int n = 0;
  for (int y = std::max(area.Top, layout.PanelTop[0] + 8);
       y <= std::min(area.Bottom, layout.PanelTop[layout.Shown] - 10); ++y)
    for (int x = area.Left + 8; x <= area.Right - 8; ++x) n += PixelAt(image, x, y) == colour;
  return n;
}

TEST_F(ChannelRenderer, PointsAndCursorStayInTheirOwnPanel) {
  // Ranges that leave points beyond their panels, as Alt+K may set them: channel 1's values up
  // to 12 lie below its panel, channel 2's from -1 above its own.
  view.ValueMin[1] = 9;
  view.ValueMax[1] = 10.5L;
  view.ValueMin[2] = 2;
  view.ValueMax[2] = 3;
  view.CursorRow = 3;  // t = 2, channel 1's value 12: outside its panel
  Draw();
  const PictureLayout& layout = buffers.Layout;
  ASSERT_GT(YOfValue(layout, 1, 12), layout.PanelTop[1] + 8);  // would land in panel 2
  ASSERT_LT(YOfValue(layout, 2, 0), layout.PanelTop[1] - 20);  // would land in panel 1
  EXPECT_GT(CountInPanel(buffers.CleanCopy, layout, 1, DarkRedColour), 0);
  EXPECT_GT(CountInPanel(buffers.CleanCopy, layout, 2, BlackColour), 0);
  EXPECT_EQ(CountInPanel(buffers.CleanCopy, layout, 2, DarkRedColour), 0);
  EXPECT_EQ(CountInPanel(buffers.CleanCopy, layout, 1, BlackColour), 0);
  // The separators stay whole, and the cursor on the point below its panel is not drawn at all.
  for (int x = layout.PlotLeft; x <= layout.PlotRight; ++x)
    EXPECT_EQ(PixelAt(buffers.CleanCopy, x, layout.PanelTop[1] - 2), BlueColour) << x;
  EXPECT_TRUE(buffers.Picture == buffers.CleanCopy);
}

// The header words appear at the top right of their panels, in the drawing colour, and nowhere
// else: the picture differs from the one without words only there.
TEST_F(ChannelRenderer, HeaderWordsAtTheTopRightOfTheirPanels) {
  inputs.Channel.Symbol.DrawingColour = {0, 128, 128};
  const QColor drawing(0, 128, 128);
  Draw();
  const QImage without = buffers.CleanCopy;
  table.HeaderWord = {"V", ""};  // channel 2 has no word
  Draw();
  const QImage& with = buffers.CleanCopy;
  const PictureLayout& layout = buffers.Layout;
  int inPanel1 = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      EXPECT_EQ(PixelAt(with, x, y), drawing) << x << " " << y;
      // Within the top right corner of panel 1: right of the middle, below its top row, at most
      // 12 rows down, left of the range marks.
      EXPECT_GT(x, (layout.PlotLeft + layout.PlotRight) / 2) << x;
      EXPECT_LE(x, layout.RightFrame - 9) << x;
      EXPECT_GT(y, layout.PanelTop[0]) << y;
      EXPECT_LE(y, layout.PanelTop[0] + 12) << y;
      ++inPanel1;
    }
  EXPECT_GE(inPanel1, 5);  // a "V" of a 10-pixel font
}

TEST_F(ChannelRenderer, EachKindIsLaidOutAndDrawnByItsOwnStrategy) {
  inputs.AllInOne.Settings.LinesForNotVariable = true;  // reaches the all-in-one picture only
  std::vector<QImage> drawn;
  for (const bool allInOne : {false, true}) {
    view.AllInOne = allInOne;
    Rescale(view, table);
    ASSERT_TRUE(Draw().Drawn);
    const PictureKind kind = allInOne ? PictureKind::AllInOne : PictureKind::Stacked;
    EXPECT_EQ(buffers.Layout.Kind, kind);
    const PictureLayout layout = LayOut(view, table, 400, 330, kind);
    QImage direct(400, 330, QImage::Format_RGB32);
    {
      QPainter painter(&direct);
      if (allInOne)
        DrawAllInOnePicture(painter, layout, view, table, inputs.Channel, inputs.AllInOne);
      else
        DrawChannelPicture(painter, layout, view, table, inputs.Channel);
    }
    EXPECT_EQ(buffers.CleanCopy, direct) << allInOne;
    drawn.push_back(buffers.CleanCopy.copy());
  }
  EXPECT_NE(drawn[0], drawn[1]);
}

TEST_F(ChannelRenderer, OverlaysDrawBeforeTheCleanCopy) {
  QColor seen;
  inputs.Channel.Overlays.Fit = [&](OverlayContext& context) {
    seen = context.LastPointColour;
    context.Painter.setPen(GreenColour);
    context.Painter.drawLine(60, 100, 80, 100);
  };
  Draw();
  EXPECT_EQ(seen, BlackColour);  // channel 2 is drawn last, unmarked
  EXPECT_EQ(PixelAt(buffers.CleanCopy, 70, 100), GreenColour);
}

TEST_F(ChannelRenderer, AWindowBesideTheDataMovesBeforeDrawing) {
  view.TimeStart = 100;  // as "Scale axes" may leave it
  view.TimeEnd = 200;
  view.TimeWidth = 100;
  view.LastShiftForward = true;
  const PicturesResult result = Draw();
  ASSERT_TRUE(result.Drawn);
  EXPECT_EQ(view.TimeStart, 0);  // the first width of data
  EXPECT_EQ(view.TimeEnd, 100);
  EXPECT_EQ(result.RowsText, "11 points 1 to 11");
}

TEST(ChannelRendererTicks, WidthSevenLabelsEveryFourthHalfUnit) {
  table::ObservationTable table;
  testing::Fill(table, {{0.3L, {1}}, {6.7L, {2}}});
  ViewState view = testing::LoadedView(table);
  view.TimeStart = 0;
  view.TimeEnd = 7;
  PictureBuffers buffers;
  Pictures(buffers, view, table, {}, QSize(400, 330));
  const QImage& image = buffers.Picture;
  const int top = buffers.Layout.PanelTop[0] - 2;
  auto tickX = [&](Real t) { return static_cast<int>(50 + t * buffers.Layout.PixelsPerTime); };
  // t = 2 (k = 4) is labelled and 7 pixels long; t = 0.5 and 2.5 are 4 long.
  EXPECT_EQ(PixelAt(image, tickX(2), top + 6), BlackColour);
  EXPECT_EQ(PixelAt(image, tickX(2), top + 7), WhiteColour);
  for (Real t : {0.5L, 2.5L}) {
    EXPECT_EQ(PixelAt(image, tickX(t), top + 3), BlackColour) << static_cast<double>(t);
    EXPECT_EQ(PixelAt(image, tickX(t), top + 4), WhiteColour) << static_cast<double>(t);
  }
  EXPECT_EQ(PixelAt(image, tickX(1.25L), top + 3), WhiteColour);  // no tick between steps
}

// The skipping of repeated centres must give the picture of drawing every point.
struct IdentityCase {
  const char* Symbol;
  int Radius;
  bool MarkFirst;
  bool LinesForUnmark;
  bool NarrowRanges;  // points beyond the panels and the picture's edges
  int Rows = 6000;    // a big table maps its channels on several cores
};

void PrintTo(const IdentityCase& c, std::ostream* out) {
  *out << c.Symbol << " radius " << c.Radius << (c.MarkFirst ? " marked" : "")
       << (c.LinesForUnmark ? " lines for unmarked" : "") << (c.NarrowRanges ? " beyond edges" : "")
       << " " << c.Rows << " rows";
}

class SkipIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(SkipIdentity, SameImageAsDrawingEveryPoint) {
  const IdentityCase& c = GetParam();
  table::ObservationTable table;
  std::vector<testing::Row> rows;
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return Real(seed >> 8) / Real(1 << 24);
  };
  for (int r = 0; r < c.Rows; ++r) {
    const Real a = next();
    const Real b = next();
    rows.push_back({Real(r) / 100, {10 + a * a, b < 0.1L ? testing::Absent : b - 0.5L, a + b}});
  }
  testing::Fill(table, rows);
  table.ChannelMark[1] = c.MarkFirst;
  ViewState view = testing::LoadedView(table);
  view.LinesForUnmarkChannel = c.LinesForUnmark;
  view.CursorChannel = 2;
  if (c.NarrowRanges) {
    view.TimeStart = -3;
    view.TimeEnd = 62;
    view.TimeWidth = 65;
    view.ValueMin[1] = 10.4L;
    view.ValueMax[1] = 10.6L;
    view.ValueMin[3] = 0.9L;
  }
  PictureInputs inputs;
  inputs.Channel.Symbol.Name = c.Symbol;
  inputs.Channel.Symbol.Radius = c.Radius;
  inputs.Channel.Symbol.DrawingColour = {0, 90, 0};
  PictureBuffers fast;
  ViewState fastView = view;
  Pictures(fast, fastView, table, inputs, QSize(300, 200));
  inputs.Channel.SkipRepeatedCentres = false;
  PictureBuffers every;
  ViewState everyView = view;
  Pictures(every, everyView, table, inputs, QSize(300, 200));
  ASSERT_EQ(fast.Picture.size(), every.Picture.size());
  int differing = 0;
  for (int y = 0; y < every.Picture.height(); ++y)
    for (int x = 0; x < every.Picture.width(); ++x)
      if (fast.Picture.pixel(x, y) != every.Picture.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(fast.Picture == every.Picture);
}

INSTANTIATE_TEST_SUITE_P(Symbols, SkipIdentity,
                         ::testing::Values(IdentityCase{"circle", 2, false, false, false},
                                           IdentityCase{"circle", 2, true, false, true},
                                           IdentityCase{"circle", 5, true, false, false},
                                           IdentityCase{"circle", 15, false, false, true},
                                           IdentityCase{"circle and line", 2, true, false, false},
                                           IdentityCase{"circle", 3, true, true, true},
                                           IdentityCase{"line", 2, false, false, true},
                                           IdentityCase{"point", 2, false, false, false},
                                           IdentityCase{"point", 2, true, true, true},
                                           IdentityCase{"circle", 2, true, false, false, 80000},
                                           IdentityCase{"point", 2, false, false, false, 80000}));

}  // namespace
}  // namespace zet::view

namespace zet::view {
namespace {

// One channel of two points at the same value, for symbols, lines and error bars.
class PointStyles : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Fill(table, {{0, {5}}, {1, {5}}, {2, {6}}, {10, {7}}});
    view = testing::LoadedView(table);
    view.CursorChannel = 2;  // no cursor channel among the drawn ones
    view.TimeStart = 0;
    view.TimeEnd = 2;
    view.TimeWidth = 2;
  }
  const QImage& Draw() {
    Pictures(buffers, view, table, inputs, QSize(400, 330));
    return buffers.CleanCopy;
  }
  table::ObservationTable table;
  ViewState view;
  PictureBuffers buffers;
  PictureInputs inputs;
};

TEST_F(PointStyles, LinesForUnmarkedChannelsReplaceTheCircles) {
  view.LinesForUnmarkChannel = true;
  const QImage& image = Draw();
  const int x0 = XOfTime(buffers.Layout, 0);
  const int x1 = XOfTime(buffers.Layout, 1);
  const int y = YOfValue(buffers.Layout, 1, 5);
  EXPECT_EQ(PixelAt(image, (x0 + x1) / 2, y), BlackColour);  // the polyline
  EXPECT_EQ(PixelAt(image, x1, y + 2), WhiteColour);         // no circle
  table.ChannelMark[1] = true;                               // marked: circles, no line
  const QImage& marked = Draw();
  EXPECT_EQ(PixelAt(marked, x1, y + 2), BlueColour);
  EXPECT_EQ(PixelAt(marked, (x0 + x1) / 2, y), WhiteColour);
}

TEST_F(PointStyles, LineOfPointsOnOnePixelMatchesDrawingEverySegment) {
  inputs.Channel.Symbol.Name = "line";
  table.Channels[1].Value[1] = 6;  // rows 1..3 on one value, away from the ticks
  table.Channels[1].Value[2] = 6;
  view.TimeWidth = 1e6;  // and on one pixel column
  PictureBuffers every;
  PictureInputs everyInputs = inputs;
  everyInputs.Channel.SkipRepeatedCentres = false;
  ViewState everyView = view;
  Pictures(every, everyView, table, everyInputs, QSize(400, 330));
  const QImage& fast = Draw();
  EXPECT_TRUE(fast == every.CleanCopy);
  EXPECT_EQ(PixelAt(fast, XOfTime(buffers.Layout, 0), YOfValue(buffers.Layout, 1, 6)), BlackColour);
}

TEST_F(PointStyles, PointSymbolIsOnePixelInTheDrawingColour) {
  inputs.Channel.Symbol.Name = "point";
  inputs.Channel.Symbol.DrawingColour = {0, 90, 0};
  table.ChannelMark[1] = true;
  const QImage& image = Draw();
  const int x = XOfTime(buffers.Layout, 1);
  const int y = YOfValue(buffers.Layout, 1, 5);
  EXPECT_EQ(PixelAt(image, x, y), QColor(0, 90, 0));
  EXPECT_EQ(PixelAt(image, x + 1, y), WhiteColour);
}

TEST_F(PointStyles, ErrorBarsAsLinesOrEndPixels) {
  table.ErrorPairsOn = true;
  table.ErrorValues.assign(2, std::vector<double>(5, 0.0));
  table.ErrorValues[1][2] = 0.5;  // the point at t = 1
  inputs.Channel.Symbol.DrawingColour = {0, 90, 0};
  table.ChannelMark[1] = true;  // blue points, so the two colours differ
  Rescale(view, table);
  const QImage& bars = Draw();
  const int x = XOfTime(buffers.Layout, 1);
  const int low = YOfValue(buffers.Layout, 1, 4.5L);
  const int high = YOfValue(buffers.Layout, 1, 5.5L);
  ASSERT_GT(high - low, 8);
  EXPECT_EQ(PixelAt(bars, x, low), BlueColour);
  EXPECT_EQ(PixelAt(bars, x, (low + YOfValue(buffers.Layout, 1, 5)) / 2 - 2), BlueColour);
  EXPECT_EQ(PixelAt(bars, x, high), BlueColour);
  view.ErrorBarElsePoint = false;
  const QImage& ends = Draw();
  EXPECT_EQ(PixelAt(ends, x, low), QColor(0, 90, 0));
  EXPECT_EQ(PixelAt(ends, x, high), QColor(0, 90, 0));
  EXPECT_EQ(PixelAt(ends, x, low + 1), WhiteColour);
}

// With the value ticks switched off, the two range labels of old.
TEST_F(PointStyles, RangeLabelsOnWhiteAtThePanelEdges) {
  inputs.Channel.Symbol.ValueTicks = false;
  const QImage& image = Draw();
  auto hasBlue = [&](int top) {
    for (int y = top; y < top + 10; ++y)
      for (int x = 0; x < 40; ++x)
        if (PixelAt(image, x, y) == BlueColour) return true;
    return false;
  };
  EXPECT_TRUE(hasBlue(buffers.Layout.PanelTop[0]));       // the top value
  EXPECT_TRUE(hasBlue(buffers.Layout.PanelTop[1] - 13));  // the bottom value
  EXPECT_EQ(PixelAt(image, 2, buffers.Layout.PanelTop[0] + 40), WhiteColour);
}

}  // namespace
}  // namespace zet::view
