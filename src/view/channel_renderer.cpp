#include "view/channel_renderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>

#include "base/number_text.h"
#include "view/status_texts.h"
#include "view/value_axis_renderer.h"

namespace zet::view {
namespace {

using table::ObservationTable;

// The height of the panel words: small beside the range labels.
constexpr int PanelWordPixels = 10;

}  // namespace

void SetColour(QPainter& painter, const QColor& colour, int penWidth) {
  painter.setPen(QPen(colour, penWidth));
  painter.setBrush(colour);
}

void Line(QPainter& painter, int x1, int y1, int x2, int y2) {
  painter.drawLine(x1, y1, x2, y2);
}

void LabelText(QPainter& painter, int left, int top, const std::string& text, const QColor& pen) {
  const QString label = QString::fromStdString(text);
  const QFontMetrics metrics(painter.font());
  const QRect box(left, top, metrics.horizontalAdvance(label), metrics.height());
  painter.fillRect(box, WhiteColour);
  painter.setPen(QPen(pen, 1));
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, label);
}

int DrawTimeTicks(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                  const QColor& drawing, const TimeTickStyle& style) {
  const Real width = view.TimeWidth == 0 ? 1 : view.TimeWidth;
  if (!Drawable(view.TimeStart) || !Drawable(view.TimeEnd) || !(layout.PixelsPerTime > 0)) return 0;
  TickStep tick;
  if (!TimeTickStep(width, tick)) return 0;
  const Real step = tick.Step;
  const int n = tick.LabelEvery;
  const int d = static_cast<int>(std::trunc(std::log10((step + 0.01L) * n)));
  const int labelWidth = d >= 0 ? d : 3 - d;
  const Real ppt = layout.PixelsPerTime;
  const Real kFirst = std::trunc((view.TimeStart - 5 / ppt) / step + style.FirstIndexOffset);
  const Real kLast = std::trunc((view.TimeEnd + 5 / ppt) / step);
  // A window of any width holds some tens of ticks; anything else is not a usable axis.
  if (!(kLast - kFirst < 100000) || !(kLast >= kFirst)) return 0;
  const int top = layout.PanelTop[0] - 2;
  const int bottom = layout.PanelTop[layout.Shown] - 2;
  int lastLength = 0;
  bool first = true;
  // Counted, not stepped: beyond 2^64 adding 1 to k no longer changes it.
  const long count = static_cast<long>(kLast - kFirst);
  for (long i = 0; i <= count; ++i) {
    const Real k = kFirst + i;
    const Real t = k * step;
    if (t < view.TimeStart || t > view.TimeEnd) continue;
    const int x =
        static_cast<int>(std::trunc(ClampedPixel(layout.PlotLeft + (t - view.TimeStart) * ppt)));
    // k may lie far beyond any integer type (a narrow window at a large time).
    const bool labelled = std::fmod(k, static_cast<Real>(n)) == 0;
    const int length = labelled ? 7 : style.MinorLength;
    painter.setPen(QPen(first ? BlackColour : drawing, 1));
    first = false;
    Line(painter, x, top, x, top + length - 1);
    Line(painter, x, bottom, x, bottom - length + 1);
    lastLength = length;
    if (labelled) {
      const std::string text = base::WithDecimalSeparator(base::GeneralText(t), '.');
      LabelText(painter, x - (3 * labelWidth) / 2, layout.PanelTop[layout.Shown], text, drawing);
    }
  }
  return lastLength;
}

namespace {

// Each panel's word at its top right, small and in the drawing colour, within its panel; drawn
// before the points so that none is hidden. Without antialiasing every pixel is that colour.
void DrawPanelWords(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                    const ObservationTable& table, const QColor& drawing) {
  QFont font = painter.font();
  font.setPixelSize(PanelWordPixels);
  font.setStyleStrategy(QFont::NoAntialias);
  painter.save();
  painter.setFont(font);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setPen(QPen(drawing, 1));
  const QFontMetrics metrics(font);
  for (int c = 1; c <= layout.Shown; ++c) {
    const std::string word = PanelWord(view, table, c);
    if (word.empty()) continue;
    const QString text = QString::fromStdString(word);
    const PixelArea area =
        PanelWordArea(layout, c, metrics.horizontalAdvance(text), metrics.height());
    if (area.Right < area.Left) continue;
    const QRect box(QPoint(area.Left, area.Top), QPoint(area.Right, area.Bottom));
    painter.setClipRect(box);
    painter.drawText(box, Qt::AlignRight | Qt::AlignTop, text);
  }
  painter.restore();
}

}  // namespace

bool TimeTickStep(Real width, TickStep& out) {
  if (width == 0) width = 1;
  // Beyond the drawable magnitude the tick arithmetic would overflow; no axis is drawn.
  if (!(width > 0) || !Drawable(width)) return false;
  const Real l = std::log10(width) - 0.01L;
  Real e = std::trunc(l);
  Real f = l - e;
  if (f < 0) {
    f += 1;
    e -= 1;
  }
  const Real m = std::pow(10.0L, f);
  const Real p = std::pow(10.0L, e);
  if (m < 2.1L) {
    out = {p / 10, 5};
  } else if (m < 5.1L) {
    out = {p / 5, 5};
  } else {
    out = {p / 2, 4};
  }
  return true;
}

PointPens ScreenPens(const SymbolSettings& symbol) {
  PointPens pens;
  pens.DiscRadius = std::clamp(symbol.Radius, 0, 1000);
  return pens;
}

bool DrawChannelPicture(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                        const ObservationTable& table, const ChannelPictureInputs& inputs) {
  if (table.RowCount < 1) return false;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(0, 0, layout.Width, layout.Height), WhiteColour);

  const int shown = layout.Shown;
  const QColor drawing = ToQColor(inputs.Symbol.DrawingColour);
  const int leftFrame = layout.LeftFrame;
  const int rightFrame = layout.RightFrame;

  SetColour(painter, BlackColour);
  Line(painter, leftFrame, layout.PlotTop - 2, leftFrame, layout.PlotBottom);
  Line(painter, rightFrame, layout.PlotTop - 2, rightFrame, layout.PlotBottom);

  int tickLength = DrawTimeTicks(painter, layout, view, drawing);
  if (tickLength == 0) tickLength = 4;

  // Separators, then the zero line of every channel whose range spans zero.
  painter.setPen(QPen(BlueColour, 1));
  for (int i = 0; i <= shown; ++i)
    Line(painter, leftFrame, layout.PanelTop[i] - 2, rightFrame, layout.PanelTop[i] - 2);
  painter.setPen(QPen(YellowColour, 1));
  for (int c = 1; c <= shown; ++c) {
    if (!(view.ValueMin[c] * view.ValueMax[c] < 0)) continue;
    const int y = YOfValue(layout, c, 0);
    Line(painter, leftFrame, y, rightFrame, y);
  }

  // Value ticks, or range marks and labels.
  for (int c = 1; c <= shown && inputs.Symbol.ValueTicks; ++c)
    DrawValueAxis(painter, layout, PanelValueSpan(layout, c), BlueColour);
  for (int c = 1; c <= shown && !inputs.Symbol.ValueTicks; ++c) {
    painter.setPen(QPen(BlueColour, 1));
    for (int y : {layout.PanelTop[c - 1], layout.PanelTop[c] - 4}) {
      Line(painter, leftFrame, y, leftFrame + tickLength - 1, y);
      Line(painter, rightFrame, y, rightFrame - tickLength + 1, y);
    }
    const bool nonReversed = layout.NonReversed[c];
    const Real bottomValue = nonReversed ? view.ValueMin[c] : view.ValueMax[c];
    const Real topValue = nonReversed ? view.ValueMax[c] : view.ValueMin[c];
    LabelText(painter, 0, layout.PanelTop[c] - 13,
              base::WithDecimalSeparator(base::FixedPrecisionText(bottomValue, 9, 4), '.'),
              BlueColour);
    LabelText(painter, 0, layout.PanelTop[c - 1],
              base::WithDecimalSeparator(base::FixedPrecisionText(topValue, 9, 4), '.'),
              BlueColour);
  }

  DrawPanelWords(painter, layout, view, table, drawing);

  const QColor lastColour =
      DrawPoints(painter, layout, view, table, inputs, ScreenPens(inputs.Symbol));

  OverlayContext context{painter, layout, view, table, lastColour, drawing};
  DrawOverlays(context, {&inputs.Overlays.Extremum, &inputs.Overlays.LineIntervals,
                         &inputs.Overlays.Fit, &inputs.Overlays.RunningMeans});
  painter.restore();
  return true;
}

void DrawOverlays(OverlayContext& context, std::initializer_list<const OverlayPainter*> overlays) {
  for (const OverlayPainter* overlay : overlays) {
    if (!*overlay) continue;
    context.Painter.save();
    SetColour(context.Painter, context.LastPointColour, context.PenWidth);
    (*overlay)(context);
    context.Painter.restore();
  }
}

void DrawCursor(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                const ObservationTable& table, const SymbolSettings& symbol) {
  if (table.RowCount < 1) return;
  const int row = std::clamp(view.CursorRow, 1, table.RowCount);
  const int channel = std::clamp(view.CursorChannel, 1, MaxChannels);
  const auto& values = table.Channels[channel].Value;
  const Real v = static_cast<std::size_t>(row) < values.size() ? values[row] : 0;
  const int x = XOfTime(layout, table.Time[row]);
  const int y = YOfValue(layout, channel, v);
  const int s = std::clamp(symbol.Radius, 0, 1000);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setClipRect(PanelClip(layout, channel));
  // A white and, inside it, a black ring, laid as discs under the red one so that they close
  // without gaps: the disc stands out on points of any colour.
  SetColour(painter, WhiteColour);
  painter.drawEllipse(QRect(x - 2 * s - 2, y - 2 * s - 2, 4 * s + 4, 4 * s + 4));
  SetColour(painter, BlackColour);
  painter.drawEllipse(QRect(x - 2 * s - 1, y - 2 * s - 1, 4 * s + 2, 4 * s + 2));
  SetColour(painter, RedColour);
  painter.drawEllipse(QRect(x - 2 * s, y - 2 * s, 4 * s, 4 * s));
  painter.drawEllipse(QRect(x - 2 * s + 1, y - 2 * s + 1, 4 * s - 2, 4 * s - 2));
  painter.restore();
}

}  // namespace zet::view
