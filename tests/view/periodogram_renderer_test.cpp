#include "view/periodogram_renderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "view/channel_renderer.h"

namespace zet::view {
namespace {

// A curve on 0.5 .. 4.5 c/d with one sharp peak at 2 c/d above a low floor.
analysis::PeriodogramCurve PeakAtTwo() {
  analysis::PeriodogramCurve curve;
  for (int k = 0; k <= 400; ++k) {
    const base::Real f = 0.5L + k * 0.01L;
    curve.Frequency.push_back(f);
    curve.Theta.push_back(0.1L + 0.8L * std::exp(-std::pow((f - 2) / 0.05L, 2)));
  }
  return curve;
}

bool Ink(const QImage& image, int x, int y) {
  return QColor(image.pixel(x, y)) != WhiteColour;
}

// The peak stands upwards at its frequency: the highest pixel of the curve lies in its column,
// far above the floor; the axes carry their titles and values.
TEST(PeriodogramPicture, AKnownPeakDrawnUpwardAtItsFrequencyWithTitledAxes) {
  const analysis::PeriodogramCurve curve = PeakAtTwo();
  const auto peaks = analysis::HighestPeaks(curve, 3);
  ASSERT_FALSE(peaks.empty());
  for (const QSize size : {QSize(600, 300), QSize(360, 220)}) {
    QImage image(size, QImage::Format_RGB32);
    const PeriodogramMapping m = MapPeriodogram(curve, size.width(), size.height());
    {
      QPainter painter(&image);
      DrawPeriodogram(painter, m, curve, {}, size.width(), size.height());
    }
    int topY = size.height(), topX = -1;
    for (int y = m.Top; y <= m.Bottom && topX < 0; ++y)
      for (int x = m.Left; x <= m.Right; ++x)
        if (QColor(image.pixel(x, y)) == BlueColour) {
          topY = y;
          topX = x;
          break;
        }
    EXPECT_NEAR(topX, XOfFrequency(m, 2), 2) << size.width();
    EXPECT_LT(topY, m.Top + (m.Bottom - m.Top) / 5) << size.width();
    EXPECT_EQ(YOfTheta(m, 0.9L), topY) << size.width();
    EXPECT_GT(YOfTheta(m, 0.1L), m.Bottom - (m.Bottom - m.Top) / 5) << size.width();
    // Frequency values and title below the area, theta values and title left of it.
    int below = 0, left = 0;
    for (int y = m.Bottom + 3; y < size.height(); ++y)
      for (int x = m.Left; x <= m.Right; ++x) below += Ink(image, x, y);
    for (int y = m.Top; y <= m.Bottom; ++y)
      for (int x = 0; x < m.Left - 2; ++x) left += Ink(image, x, y);
    EXPECT_GT(below, 50) << size.width();
    EXPECT_GT(left, 50) << size.width();
  }
  EXPECT_NEAR(static_cast<double>(peaks[0].Frequency), 2, 1e-12);
  EXPECT_STREQ(PeriodogramValueTitle, "theta");
  EXPECT_STREQ(PeriodogramFrequencyTitle, "Frequency (c/d)");
}

TEST(PeriodogramPicture, ThePointerMapsBackToTheFrequency) {
  const PeriodogramMapping m = MapPeriodogram(PeakAtTwo(), 600, 300);
  for (const base::Real f : {0.5L, 2.0L, 4.5L})
    EXPECT_NEAR(static_cast<double>(FrequencyAtPixel(m, XOfFrequency(m, f))),
                static_cast<double>(f), 0.01);
}

}  // namespace
}  // namespace zet::view
