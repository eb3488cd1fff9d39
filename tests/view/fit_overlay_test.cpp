#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "analysis/polynomial_fit.h"
#include "view/fit_overlay_renderer.h"
#include "view/pictures_renderer.h"
#include "view/scaling.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

using analysis::FitSettings;
using analysis::NormalSystem;

QColor PixelAt(const QImage& image, int x, int y) {
  return QColor(image.pixel(x, y));
}

// Twelve scattered points of a sinusoid in two channels over t = 0..5.5, fitted with one
// harmonic of period 2: few noisy points give an error band tens of pixels wide.
class FitOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<testing::Row> rows;
    const Real scatter[] = {0.3, -0.25, 0.1, -0.35, 0.2, 0.05, -0.3, 0.25, -0.1, 0.35, -0.2, 0.0};
    for (int i = 0; i < 12; ++i) {
      const Real t = 0.5L * i;
      const Real wave = std::sin(3.14159265358979L * t);
      rows.push_back({t, {10 + wave + scatter[i], 5 + 0.5L * wave - scatter[11 - i]}});
    }
    testing::Fill(table, rows);
    view = testing::LoadedView(table);
    settings.Period = {2, 3, 7};
    settings.AngularFrequency = {analysis::TwoPi / 2, analysis::TwoPi / 3, analysis::TwoPi / 7};
    settings.TrigDegree = {1, 0, 0};
  }

  void Fit(int channels) {
    ASSERT_EQ(
        analysis::RunFit(table, {1, table.RowCount}, channels, settings, system).ChannelsFitted,
        channels);
  }

  const QImage& Draw(int overlayChannels) {
    PictureInputs inputs;
    if (overlayChannels > 0)
      inputs.Channel.Overlays.Fit = view::FitOverlay(settings, system, overlayChannels);
    Pictures(buffers, view, table, inputs, QSize(500, 400));
    return buffers.CleanCopy;  // without the red cursor disc
  }

  // The pixel of sample k of curve `band` (0 the fit, +-1 and +-2 the sigma lines) in channel c.
  QPoint SamplePixel(int c, int k, int band) const {
    const Real t = view.TimeStart + (view.TimeEnd - view.TimeStart) * k / 10000;
    const Real f = analysis::FitValue(settings, system, c, t);
    const Real s = analysis::FitSigma(settings, system, c, t);
    return {XOfTime(buffers.Layout, t), YOfValue(buffers.Layout, c, f + band * s)};
  }

  int Count(const QImage& image, int c, const QColor& colour) const {
    int n = 0;
    for (int y = buffers.Layout.PanelTop[c - 1]; y < buffers.Layout.PanelTop[c] - 4; ++y)
      for (int x = buffers.Layout.PlotLeft; x <= buffers.Layout.PlotRight; ++x)
        n += PixelAt(image, x, y) == colour;
    return n;
  }

  table::ObservationTable table;
  ViewState view;
  PictureBuffers buffers;
  FitSettings settings;
  NormalSystem system;
};

TEST_F(FitOverlay, CurveInTheDrawingColourOneSigmaRedTwoSigmaGreen) {
  Fit(1);
  const QImage& image = Draw(1);
  // Samples between the data points, so no symbol covers them.
  for (int k : {1364, 3182, 5909, 7727}) {
    const QPoint curve = SamplePixel(1, k, 0), up = SamplePixel(1, k, 1),
                 down = SamplePixel(1, k, -1), up2 = SamplePixel(1, k, 2),
                 down2 = SamplePixel(1, k, -2);
    ASSERT_GT(std::abs(up.y() - curve.y()), 4) << "the band must be wide enough to tell apart";
    EXPECT_EQ(PixelAt(image, curve.x(), curve.y()), BlackColour) << k;
    EXPECT_EQ(PixelAt(image, up.x(), up.y()), RedColour) << k;
    EXPECT_EQ(PixelAt(image, down.x(), down.y()), RedColour) << k;
    EXPECT_EQ(PixelAt(image, up2.x(), up2.y()), GreenColour) << k;
    EXPECT_EQ(PixelAt(image, down2.x(), down2.y()), GreenColour) << k;
  }
  // Between the curve and the 1 sigma line, away from every line, the picture stays white.
  const QPoint curve = SamplePixel(1, 5909, 0), up = SamplePixel(1, 5909, 1);
  EXPECT_EQ(PixelAt(image, curve.x(), (curve.y() + up.y()) / 2), WhiteColour);
}

TEST_F(FitOverlay, WithoutTheHookNoBandIsDrawn) {
  Fit(1);
  const QImage& plain = Draw(0);
  EXPECT_EQ(Count(plain, 1, RedColour), 0);
  EXPECT_EQ(Count(plain, 1, GreenColour), 0);
  const QImage& fitted = Draw(1);
  EXPECT_GT(Count(fitted, 1, RedColour), 500);
  EXPECT_GT(Count(fitted, 1, GreenColour), 500);
}

TEST_F(FitOverlay, OnlyTheFittedChannelsAsAskedAreDrawn) {
  Fit(2);
  const QImage& first = Draw(1);
  EXPECT_EQ(Count(first, 2, GreenColour), 0);
  const QImage& both = Draw(2);
  EXPECT_GT(Count(both, 2, GreenColour), 500);
  const QPoint up2 = SamplePixel(2, 3182, 2);
  EXPECT_EQ(PixelAt(both, up2.x(), up2.y()), GreenColour);

  // A channel whose last fit failed is not drawn from coefficients of another model.
  settings.Status[2] = analysis::ChannelFitStatus::NoDegreesOfFreedom;
  const QImage& failed = Draw(2);
  EXPECT_EQ(Count(failed, 2, GreenColour), 0);
  EXPECT_GT(Count(failed, 1, GreenColour), 500);
}

TEST_F(FitOverlay, TheCurveStaysInItsChannelsPanel) {
  Fit(1);
  // Channel 1's panel now shows the values 7..8: its curve near 10 would run through panel 2.
  view.ValueMin[1] = 7;
  view.ValueMax[1] = 8;
  const QImage& image = Draw(1);
  ASSERT_GT(SamplePixel(1, 5000, 0).y(), buffers.Layout.PanelTop[1] + 10);
  ASSERT_LT(SamplePixel(1, 5000, 0).y(), buffers.Layout.PanelTop[2] - 10);
  EXPECT_EQ(Count(image, 2, RedColour), 0);
  EXPECT_EQ(Count(image, 2, GreenColour), 0);
  // Where the fitted values fall inside panel 1, the bands are drawn there.
  view.ValueMax[1] = 10.2L;
  const QImage& partly = Draw(1);
  EXPECT_GT(Count(partly, 1, RedColour), 100);
  EXPECT_EQ(Count(partly, 2, RedColour), 0);
}

TEST_F(FitOverlay, SamplesSpanTheWindowNotTheData) {
  Fit(1);
  // A window wider than the data: the curve reaches both plot edges.
  view.TimeStart = -3;
  view.TimeEnd = 9;
  view.TimeWidth = 12;
  const QImage& image = Draw(1);
  for (int k : {0, 10000}) {
    const QPoint curve = SamplePixel(1, k, 0);
    ASSERT_GE(curve.y(), buffers.Layout.PanelTop[0]);
    EXPECT_NE(PixelAt(image, curve.x(), curve.y()), WhiteColour) << k;
  }
}

TEST_F(FitOverlay, TheAllInOnePictureLeavesOutTheWindowsEnds) {
  Fit(1);
  view.TimeStart = -3;  // no point at the window's ends
  view.TimeEnd = 9;
  // 20000 pixels over the window put the samples two pixels apart: the stack's curve starts on
  // the plot's first column, the all-in-one picture's a sample later.
  for (const bool allInOne : {false, true}) {
    view.AllInOne = allInOne;
    Rescale(view, table);
    PictureInputs inputs;
    inputs.Channel.Overlays.Fit = view::FitOverlay(settings, system, 1);
    Pictures(buffers, view, table, inputs, QSize(20061, 200));
    ASSERT_EQ(buffers.Layout.PlotRight - buffers.Layout.PlotLeft, 20000);
    const QPoint start = SamplePixel(1, 0, 0);
    ASSERT_EQ(start.x(), buffers.Layout.PlotLeft);
    EXPECT_EQ(PixelAt(buffers.CleanCopy, start.x(), start.y()) == WhiteColour, allInOne);
    const QPoint second = SamplePixel(1, 1, 0);
    EXPECT_NE(PixelAt(buffers.CleanCopy, second.x(), second.y()), WhiteColour) << allInOne;
  }
}

}  // namespace
}  // namespace zet::view
