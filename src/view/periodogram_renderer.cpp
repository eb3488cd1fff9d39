#include "view/periodogram_renderer.h"

#include <QFontMetrics>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "view/channel_renderer.h"
#include "view/value_axis_renderer.h"

namespace zet::view {

using base::Real;

namespace {

// Room for the value labels and the vertical title at the left, the frequency labels and the
// horizontal title below.
constexpr int LeftMargin = 70;
constexpr int RightMargin = 12;
constexpr int TopMargin = 12;
constexpr int BottomMargin = 44;

}  // namespace

PeriodogramMapping MapPeriodogram(const analysis::PeriodogramCurve& curve, int width, int height) {
  PeriodogramMapping m;
  m.Left = LeftMargin;
  m.Right = std::max(m.Left + 1, width - RightMargin);
  m.Top = TopMargin;
  m.Bottom = std::max(m.Top + 1, height - BottomMargin);
  if (!curve.Frequency.empty()) {
    const auto [fLow, fHigh] = std::minmax_element(curve.Frequency.begin(), curve.Frequency.end());
    m.FrequencyLow = *fLow;
    m.FrequencyHigh = *fHigh > *fLow ? *fHigh : *fLow + 1;
  }
  if (!curve.Theta.empty()) {
    const auto [tLow, tHigh] = std::minmax_element(curve.Theta.begin(), curve.Theta.end());
    m.ThetaLow = std::min<Real>(0, *tLow);
    const Real high = *tHigh > m.ThetaLow ? *tHigh : m.ThetaLow + 1;
    m.ThetaHigh = high + (high - m.ThetaLow) / 20;
  }
  return m;
}

int XOfFrequency(const PeriodogramMapping& m, Real frequency) {
  const Real x = m.Left + (frequency - m.FrequencyLow) / (m.FrequencyHigh - m.FrequencyLow) *
                              (m.Right - m.Left);
  return static_cast<int>(std::lround(ClampedPixel(x)));
}

int YOfTheta(const PeriodogramMapping& m, Real theta) {
  const Real y = m.Bottom - (theta - m.ThetaLow) / (m.ThetaHigh - m.ThetaLow) * (m.Bottom - m.Top);
  return static_cast<int>(std::lround(ClampedPixel(y)));
}

Real FrequencyAtPixel(const PeriodogramMapping& m, int x) {
  return m.FrequencyLow +
         static_cast<Real>(x - m.Left) / (m.Right - m.Left) * (m.FrequencyHigh - m.FrequencyLow);
}

void DrawPeriodogram(QPainter& painter, const PeriodogramMapping& m,
                     const analysis::PeriodogramCurve& curve,
                     const std::vector<analysis::PeriodogramPeak>& peaks, int width, int height,
                     const char* valueTitle) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(0, 0, width, height), WhiteColour);
  painter.setPen(QPen(BlackColour, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(m.Left - 1, m.Top - 1), QPoint(m.Right + 1, m.Bottom + 1)));
  const QFontMetrics metrics(painter.font());

  // theta: the panels' own value axis, upright.
  PictureLayout frame;
  frame.Width = width;
  frame.Height = height;
  frame.LeftFrame = m.Left - 1;
  frame.RightFrame = m.Right + 1;
  DrawValueAxis(painter, frame, ValueAxisSpan{m.Top, m.Bottom, m.ThetaHigh, m.ThetaLow},
                BlackColour);
  // Frequency: the same ticks laid along the bottom.
  const ValueAxisSpan along{m.Left, m.Right, m.FrequencyLow, m.FrequencyHigh};
  const std::vector<ValueTick> ticks =
      ValueTicks(along, metrics.horizontalAdvance(QStringLiteral("00.0000")) + 8);
  const Real step = ticks.size() > 1 ? ticks[1].Value - ticks[0].Value : 1;
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9L)), 0, 12);
  painter.setPen(QPen(BlackColour, 1));
  for (const ValueTick& tick : ticks) {
    painter.drawLine(tick.Row, m.Bottom + 1, tick.Row, m.Bottom - 3);
    const QString text = QString::fromStdString(
        base::WithDecimalSeparator(base::FixedPrecisionText(tick.Value, 9, decimals), '.'));
    const int w = metrics.horizontalAdvance(text);
    const int left = std::clamp(tick.Row - w / 2, 0, std::max(0, width - w));
    painter.drawText(QRect(left, m.Bottom + 3, w, metrics.height()), Qt::AlignLeft, text);
  }
  // Titles: frequency centred below, theta upright along the left edge.
  const QString horizontal = PeriodogramFrequencyTitle;
  painter.drawText(QRect(m.Left, height - metrics.height() - 2, m.Right - m.Left, metrics.height()),
                   Qt::AlignHCenter, horizontal);
  painter.save();
  painter.translate(2, (m.Top + m.Bottom) / 2);
  painter.rotate(-90);
  const QString vertical = valueTitle;
  const int tw = metrics.horizontalAdvance(vertical);
  painter.drawText(QRect(-tw / 2, 0, tw, metrics.height()), Qt::AlignLeft, vertical);
  painter.restore();

  // The curve, within the data area.
  painter.setClipRect(QRect(QPoint(m.Left, m.Top), QPoint(m.Right, m.Bottom)));
  painter.setPen(QPen(BlueColour, 1));
  const std::size_t n = std::min(curve.Frequency.size(), curve.Theta.size());
  for (std::size_t k = 1; k < n; ++k)
    painter.drawLine(XOfFrequency(m, curve.Frequency[k - 1]), YOfTheta(m, curve.Theta[k - 1]),
                     XOfFrequency(m, curve.Frequency[k]), YOfTheta(m, curve.Theta[k]));
  SetColour(painter, RedColour);
  for (const analysis::PeriodogramPeak& peak : peaks) {
    const int x = XOfFrequency(m, peak.Frequency);
    const int y = YOfTheta(m, peak.Theta);
    painter.drawEllipse(QRect(x - 3, y - 3, 6, 6));
  }
  painter.restore();
}

}  // namespace zet::view
