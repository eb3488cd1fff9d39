#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>

#include "analysis/binning.h"
#include "view/binning_overlay_renderer.h"
#include "view/pictures_renderer.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

QColor PixelAt(const QImage& image, int x, int y) {
  return QColor(image.pixel(x, y));
}

class BinningOverlay : public ::testing::Test {
 protected:
  const QImage& Draw(ChannelOverlays overlays) {
    PictureInputs inputs;
    inputs.Channel.Overlays = std::move(overlays);
    Pictures(buffers, view, table, inputs, QSize(500, 400));
    return buffers.CleanCopy;  // without the cursor disc
  }
  int Count(const QImage& image, int c, const QColor& colour) const {
    const PixelArea area = PanelArea(buffers.Layout, c);
    int n = 0;
    // Inside the data area: the range marks at the frames are blue too.
    for (int y = area.Top; y <= area.Bottom; ++y)
      for (int x = buffers.Layout.PlotLeft; x <= buffers.Layout.PlotRight; ++x)
        n += PixelAt(image, x, y) == colour;
    return n;
  }
  QPoint At(int c, Real t, Real v) const {
    return {XOfTime(buffers.Layout, t), YOfValue(buffers.Layout, c, v)};
  }

  table::ObservationTable table;
  ViewState view;
  PictureBuffers buffers;
};

// Two groups of eight in each of two channels, a gap of 1.2 between them; the point after the
// gap, at t = 1.9, belongs to no group.
class RunningMeans : public BinningOverlay {
 protected:
  void SetUp() override {
    std::vector<testing::Row> rows;
    for (int i = 0; i < 16; ++i) {
      const Real t = i < 8 ? 0.1L * i : 2 + 0.1L * (i - 8);
      const Real wiggle = i % 2 ? 1 : -1;
      if (i == 8) rows.push_back({1.9L, {15, 3}});
      rows.push_back({t, {(i < 8 ? 11 : 15) + wiggle, (i < 8 ? 5 : 3) + 0.5L * wiggle}});
    }
    testing::Fill(table, rows);
    view = testing::LoadedView(table);
  }
};

TEST_F(RunningMeans, EachGroupsMeanInBlueWithItsErrorInYellow) {
  ChannelOverlays overlays;
  overlays.RunningMeans = RunningMeanOverlay(8, 0.5L);
  const QImage& image = Draw(overlays);
  // Indexed by the 1-based channel, so entry 0 is a filler; the same holds for errors.
  const Real means[3][2] = {{}, {11, 15}, {5, 3}};
  // sqrt((sum v^2/n - M^2)/(n - 1)): the wiggle of 1 (channel 1) and 0.5 (channel 2) over 7.
  const Real errors[3] = {0, std::sqrt(1.0L / 7), 0.5L * std::sqrt(1.0L / 7)};
  for (int c = 1; c <= 2; ++c)
    for (int group = 0; group < 2; ++group) {
      // Away from the points, so their discs cannot cover the pixels that are read.
      const Real t = group == 0 ? 0.35L : 2.35L;  // between two points
      const QPoint mean = At(c, t, means[c][group]);
      // The offset is rounded by itself and then added to the mean's pixel. Rounding the position
      // of mean plus error instead could differ by one pixel.
      const int d = RoundHalfEven(errors[c] * buffers.Layout.PixelsPerValue);
      ASSERT_GT(d, 3) << "the error lines must stand apart";
      EXPECT_EQ(PixelAt(image, mean.x(), mean.y()), BlueColour) << c << group;
      EXPECT_EQ(PixelAt(image, mean.x(), mean.y() + d), YellowColour) << c << group;
      EXPECT_EQ(PixelAt(image, mean.x(), mean.y() - d), YellowColour) << c << group;
      EXPECT_EQ(PixelAt(image, mean.x(), mean.y() + d / 2), WhiteColour) << c << group;
      // The lines span the group's first to last point.
      const QPoint first = At(c, group == 0 ? 0 : 2, means[c][group]);
      const QPoint last = At(c, group == 0 ? 0.7L : 2.7L, means[c][group]);
      EXPECT_EQ(PixelAt(image, first.x(), first.y() - d), YellowColour);
      EXPECT_EQ(PixelAt(image, last.x(), last.y() + d), YellowColour);
      // Three pixels past the last point the line must have ended.
      EXPECT_NE(PixelAt(image, last.x() + 3, last.y()), BlueColour);
    }
  // Nothing over the gap between the groups, nor at the point after it.
  for (Real t : {1.3L, 1.85L}) {
    const int x = XOfTime(buffers.Layout, t);
    for (int c = 1; c <= 2; ++c)
      for (int y = PanelArea(buffers.Layout, c).Top; y <= PanelArea(buffers.Layout, c).Bottom;
           ++y) {
        EXPECT_NE(PixelAt(image, x, y), BlueColour) << y;
        EXPECT_NE(PixelAt(image, x, y), YellowColour) << y;
      }
  }
}

TEST_F(RunningMeans, WithoutTheHookOrWithSinglePointGroupsNothingIsDrawn) {
  EXPECT_EQ(Count(Draw({}), 1, BlueColour), 0);
  EXPECT_EQ(Count(Draw({}), 1, YellowColour), 0);
  ChannelOverlays tight;
  // The points of a group are 0.1 apart, more than the 0.05 allowed here. A single point has no
  // error either, as the formula divides by n - 1.
  tight.RunningMeans = RunningMeanOverlay(8, 0.05L);  // every step ends a group
  EXPECT_EQ(Count(Draw(tight), 1, BlueColour), 0);
  ChannelOverlays overlays;
  overlays.RunningMeans = RunningMeanOverlay(8, 0.5L);
  // The same count on a real overlay shows that the zeros above do not come from a counter that
  // finds nothing.
  EXPECT_GT(Count(Draw(overlays), 1, BlueColour), 100);
}

TEST_F(RunningMeans, TheAllInOneLayoutDrawsOnTheCommonAxis) {
  view.AllInOne = true;
  LocateWindow(view, table);
  // The overlay is drawn without Pictures here, so the window has to be located before the layout
  // is made from it.
  const PictureLayout layout = LayOut(view, table, 500, 400, PictureKind::AllInOne);
  QImage image(500, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&image);
    OverlayContext context{painter, layout, view, table, BlackColour, BlackColour};
    DrawRunningMeanOverlay(context, 8, 0.5L);
  }
  // Channel 2's first group, at its mean 5 on the axis that all channels share.
  const QPoint mean(XOfTime(layout, 0.35L), YOfValue(layout, 2, 5));
  EXPECT_EQ(YOfValue(layout, 2, 5), YOfValue(layout, 1, 5));
  EXPECT_EQ(PixelAt(image, mean.x(), mean.y()), BlueColour);
}

TEST(RunningMeanPixels, TheSameAsEachGroupsLinesDrawnOneByOne) {
  // Three thousand scattered points in two channels: groups crowd into the same pixels.
  std::vector<testing::Row> rows;
  std::uint64_t seed = 5;
  auto noise = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return Real(seed >> 11) / Real(1ULL << 53) - 0.5L;
  };
  for (int i = 0; i < 3000; ++i) {
    const Real t = i / 300 + (i % 300) * 1e-3L;
    rows.push_back({t, {12 + std::sin(t) + 0.3L * noise(), 5 + 0.2L * noise()}});
  }
  table::ObservationTable table;
  testing::Fill(table, rows);
  ViewState view = testing::LoadedView(table);
  LocateWindow(view, table);
  const PictureLayout layout = LayOut(view, table, 700, 500, PictureKind::Stacked);
  QImage drawn(700, 500, QImage::Format_RGB32), reference(700, 500, QImage::Format_RGB32);
  drawn.fill(Qt::white);
  reference.fill(Qt::white);
  {
    QPainter painter(&drawn);
    OverlayContext context{painter, layout, view, table, BlackColour, BlackColour};
    DrawRunningMeanOverlay(context, 8, 0.5L);
  }
  int groups = 0;
  {
    QPainter painter(&reference);
    for (int c = 1; c <= 2; ++c) {
      painter.setClipRect(PanelClip(layout, c));
      for (const auto& g : analysis::RunningMeanGroups(table, c, 8, 0.5L)) {
        ++groups;
        const int x1 = XOfTime(layout, table.Time[g.FirstRow]);
        const int x2 = XOfTime(layout, table.Time[g.LastRow]);
        const int y = YOfValue(layout, c, g.Mean());
        const int d = RoundHalfEven(g.MeanError() * layout.PixelsPerValue);
        painter.setPen(QPen(BlueColour, 1));
        painter.drawLine(x1, y, x2, y);
        painter.setPen(QPen(YellowColour, 1));
        painter.drawLine(x1, y + d, x2, y + d);
        painter.drawLine(x1, y - d, x2, y - d);
      }
    }
  }
  ASSERT_GT(groups, 500);
  int differing = 0, coloured = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 700; ++x) {
      differing += drawn.pixel(x, y) != reference.pixel(x, y);
      coloured += QColor(reference.pixel(x, y)) != WhiteColour;
    }
  EXPECT_GT(coloured, 1000);
  EXPECT_EQ(differing, 0);
}

// v = 10 + t with an alternating scatter of 0.6 over t = 0..3.9; two intervals.
class LineIntervals : public BinningOverlay {
 protected:
  void SetUp() override {
    std::vector<testing::Row> rows;
    for (int i = 0; i < 40; ++i) {
      const Real t = 0.1L * i;
      rows.push_back({t, {10 + t + (i % 2 ? 0.6L : -0.6L)}});
    }
    testing::Fill(table, rows);
    view = testing::LoadedView(table);
  }
};

TEST_F(LineIntervals, TheFittedLinesAndTheirErrorBarsInRed) {
  ChannelOverlays overlays;
  overlays.LineIntervals = LineIntervalOverlay(2);
  const QImage& image = Draw(overlays);
  // The same fits are computed apart from the drawing and give the positions where red is
  // expected.
  const auto fits = analysis::LineIntervalFits(table, 1, 2, false);
  ASSERT_EQ(fits.size(), 2u);
  for (const analysis::LineInterval& f : fits) {
    ASSERT_GT(f.Slope, 0.5L) << "the line stands";
    // On the line, between points: red within a pixel of the line's own y.
    for (Real share : {0.23L, 0.64L}) {
      // The shares 0.23 and 0.64 keep clear of the centre, where the error bar is red as well and
      // would hide a missing line.
      const Real t = f.Left + (f.Right - f.Left) * share;
      const QPoint on = At(1, t, f.ValueAt(t));
      bool red = false;
      // A sloping line may be rasterised one pixel off the rounded position of its value.
      for (int dy = -1; dy <= 1; ++dy) red |= PixelAt(image, on.x(), on.y() + dy) == RedColour;
      EXPECT_TRUE(red) << static_cast<double>(t);
    }
    // The bar at the centre spans the plain mean +- sigma.
    const int x = XOfTime(buffers.Layout, f.Centre);
    // The bar is centred on the plain mean of the interval's values, not on the fitted line.
    const int top = YOfValue(buffers.Layout, 1, f.PlainMean() + f.Sigma);
    const int bottom = YOfValue(buffers.Layout, 1, f.PlainMean() - f.Sigma);
    ASSERT_GT(std::abs(bottom - top), 6) << "the bar must be long enough to see";
    // min and max make the loop independent of whether values grow up or down the screen.
    for (int y = std::min(top, bottom); y <= std::max(top, bottom); ++y)
      EXPECT_EQ(PixelAt(image, x, y), RedColour) << y;
    EXPECT_NE(PixelAt(image, x, std::min(top, bottom) - 3), RedColour);
  }
}

TEST_F(LineIntervals, WithoutTheHookNoRed) {
  EXPECT_EQ(Count(Draw({}), 1, RedColour), 0);
  ChannelOverlays overlays;
  overlays.LineIntervals = LineIntervalOverlay(2);
  // The two lines and bars together must cover more than 300 pixels, so a stray red dot does not
  // pass for an overlay.
  EXPECT_GT(Count(Draw(overlays), 1, RedColour), 300);
}

}  // namespace
}  // namespace zet::view
