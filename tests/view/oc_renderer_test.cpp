#include "view/oc_renderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <variant>

#include "view/channel_renderer.h"

namespace zet::view {
namespace {

analysis::Timing At(base::Real epoch, base::Real oc, analysis::TimingKind kind) {
  analysis::Timing t;
  t.Epoch = epoch;
  t.OMinusC = oc;
  t.Time = oc;  // the fit of the diagram is made on O-C
  t.Error = 0.0005L;
  t.Kind = kind;
  t.HasEpoch = true;
  return t;
}

// O-C on the line 0.002 + 1e-5 E with one timing 0.004 off, primaries and secondaries.
OcDiagram LineDiagram(bool fitted) {
  OcDiagram diagram;
  for (int k = 0; k < 8; ++k) {
    const base::Real e = k * 100 + (k % 2 ? 0.5L : 0);
    diagram.Timings.push_back(
        At(e, 0.002L + 1e-5L * e + (k == 5 ? 0.004L : 0),
           k % 2 ? analysis::TimingKind::Secondary : analysis::TimingKind::Primary));
  }
  if (fitted) {
    const auto fit =
        analysis::FitEphemeris(diagram.Timings, false, analysis::EphemerisWeights::Equal);
    diagram.Fit = std::get<analysis::EphemerisFit>(fit);
  }
  return diagram;
}

QImage Draw(const OcDiagram& diagram, const OcMapping& m, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawOcDiagram(painter, m, diagram, size.width(), size.height());
  return image;
}

// A primary is a filled disc, a secondary an open circle, each at its epoch and O-C, in both
// panels; the fitted line runs red through the O-C panel at its value, the residuals' zero line
// green.
TEST(OcPicture, SymbolsAtTheirEpochsTheFittedLineAndTheResiduals) {
  const OcDiagram diagram = LineDiagram(true);
  for (const QSize size : {QSize(800, 600), QSize(500, 360)}) {
    const OcMapping m = MapOcDiagram(diagram, size.width(), size.height());
    const QImage image = Draw(diagram, m, size);
    ASSERT_LT(m.Bottom, m.ResidualTop);
    for (std::size_t k = 0; k < diagram.Timings.size(); ++k) {
      const analysis::Timing& t = diagram.Timings[k];
      const int x = XOfEpoch(m, t.Epoch), y = YOfOc(m, t.OMinusC);
      const QColor centre = image.pixel(x, y);
      const bool primary = t.Kind == analysis::TimingKind::Primary;
      EXPECT_EQ(centre, primary ? BlackColour : WhiteColour) << k << " " << size.width();
      // The rim of an open circle is drawn.
      EXPECT_EQ(QColor(image.pixel(x + 4, y)), BlackColour) << k;
      const int r = YOfResidual(m, diagram.Fit->Residuals[k]);
      EXPECT_EQ(QColor(image.pixel(x, r)), primary ? BlackColour : WhiteColour) << k;
    }
    // Half-way between two timings, clear of their symbols: the line at the fitted O-C.
    const base::Real epoch = 250;
    const int x = XOfEpoch(m, epoch);
    const int y = YOfOc(m, diagram.Fit->T0 + diagram.Fit->P * epoch);
    bool red = false;
    for (int dy = -1; dy <= 1; ++dy) red = red || QColor(image.pixel(x, y + dy)) == RedColour;
    EXPECT_TRUE(red) << size.width();
    EXPECT_EQ(QColor(image.pixel(x, YOfResidual(m, 0))), GreenColour) << size.width();
    // The outlier stands out in the residuals: above every other one.
    for (std::size_t k = 0; k < diagram.Timings.size(); ++k) {
      if (k == 5) continue;
      EXPECT_LT(YOfResidual(m, diagram.Fit->Residuals[5]),
                YOfResidual(m, diagram.Fit->Residuals[k]));
    }
  }
}

// Without a fit: no line, no residual panel below the epochs' axis.
TEST(OcPicture, WithoutAFitNoLineAndNoResiduals) {
  const OcDiagram diagram = LineDiagram(false);
  const QSize size(600, 400);
  const OcMapping m = MapOcDiagram(diagram, size.width(), size.height());
  const QImage image = Draw(diagram, m, size);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      ASSERT_NE(QColor(image.pixel(x, y)), RedColour) << x << " " << y;
      ASSERT_NE(QColor(image.pixel(x, y)), GreenColour) << x << " " << y;
    }
  // Every timing lies inside the O-C panel with its error bar.
  for (const analysis::Timing& t : diagram.Timings) {
    EXPECT_GT(YOfOc(m, t.OMinusC + t.Error), m.Top);
    EXPECT_LT(YOfOc(m, t.OMinusC - t.Error), m.Bottom);
    EXPECT_GT(XOfEpoch(m, t.Epoch), m.Left);
    EXPECT_LT(XOfEpoch(m, t.Epoch), m.Right);
  }
}

}  // namespace
}  // namespace zet::view
