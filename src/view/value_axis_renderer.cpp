#include "view/value_axis_renderer.h"

#include <QFontMetrics>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "view/channel_renderer.h"

namespace zet::view {

using base::Real;

ValueAxisSpan PanelValueSpan(const PictureLayout& layout, int channel) {
  ValueAxisSpan span;
  const int panel = layout.PanelOf[std::clamp(channel, 1, MaxChannels)];
  if (panel < 1) return span;
  span.TopRow = layout.PanelTop[panel - 1];
  span.BottomRow = layout.PanelTop[panel] - 4;
  span.TopValue = ValueAtPixel(layout, channel, span.TopRow);
  span.BottomValue = ValueAtPixel(layout, channel, span.BottomRow);
  return span;
}

std::vector<ValueTick> ValueTicks(const ValueAxisSpan& span, int minSpacing) {
  std::vector<ValueTick> ticks;
  const int rows = span.BottomRow - span.TopRow;
  const Real extent = span.BottomValue - span.TopValue;
  if (rows < 1 || !std::isfinite(extent) || extent == 0 || !Drawable(span.TopValue) ||
      !Drawable(span.BottomValue))
    return ticks;
  const Real perRow = std::fabs(extent) / rows;
  const Real least = perRow * std::max(1, minSpacing);
  const Real power = std::pow(10.0L, std::floor(std::log10(least)));
  Real step = 0;
  for (Real m : {1.0L, 2.0L, 5.0L, 10.0L})
    if (m * power >= least) {
      step = m * power;
      break;
    }
  if (!(step > 0) || !std::isfinite(step)) return ticks;
  const Real low = std::min(span.TopValue, span.BottomValue);
  const Real high = std::max(span.TopValue, span.BottomValue);
  const Real kFirst = std::ceil(low / step);
  const Real kLast = std::floor(high / step);
  // A span holds at most rows / minSpacing ticks; anything else is rounding at a huge value.
  if (!(kLast - kFirst < 1000)) return ticks;
  for (Real k = kFirst; k <= kLast; ++k) {
    // Exact zero, not -0 or a rounding residue, where the tick is at zero.
    const Real v = k == 0 ? 0 : k * step;
    const Real row = span.TopRow + (v - span.TopValue) / extent * rows;
    ticks.push_back({v, static_cast<int>(std::lround(row))});
  }
  return ticks;
}

std::string ValueTickText(Real value, Real step) {
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9L)), 0, 12);
  return base::WithDecimalSeparator(base::FixedPrecisionText(value, 9, decimals), '.');
}

namespace {

// As short as the time axis's minor ticks, so the marks leave the zero line visible beside them.
constexpr int ValueTickLength = 4;

}  // namespace

void DrawValueAxis(QPainter& painter, const PictureLayout& layout, const ValueAxisSpan& span,
                   const QColor& colour) {
  const int tickLength = ValueTickLength;
  const QFontMetrics metrics(painter.font());
  const int height = metrics.height();
  const std::vector<ValueTick> ticks = ValueTicks(span, height + 2);
  if (ticks.empty()) return;
  const Real step = ticks.size() > 1 ? ticks[1].Value - ticks[0].Value
                                     : std::fabs(span.BottomValue - span.TopValue);
  painter.save();
  painter.setPen(QPen(colour, 1));
  for (const ValueTick& tick : ticks) {
    painter.drawLine(layout.LeftFrame, tick.Row, layout.LeftFrame + tickLength - 1, tick.Row);
    painter.drawLine(layout.RightFrame, tick.Row, layout.RightFrame - tickLength + 1, tick.Row);
    if (span.BottomRow - span.TopRow + 1 < height) continue;  // no room for a label
    const QString text = QString::fromStdString(ValueTickText(tick.Value, step));
    const int width = metrics.horizontalAdvance(text);
    const int left = std::max(0, layout.LeftFrame - 2 - width);
    const int top = std::clamp(tick.Row - height / 2, std::max(0, span.TopRow),
                               std::min(layout.Height, span.BottomRow + 1) - height);
    LabelText(painter, left, top, text.toStdString(), colour);
  }
  painter.restore();
}

}  // namespace zet::view
