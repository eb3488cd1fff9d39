#include "view/oc_renderer.h"

#include <QFontMetrics>
#include <QImage>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "view/channel_renderer.h"
#include "view/export_renderer.h"
#include "view/value_axis_renderer.h"

namespace zet::view {

using base::Real;

namespace {

constexpr int LeftMargin = 80;
constexpr int RightMargin = 14;
constexpr int TopMargin = 12;
constexpr int BottomMargin = 44;
constexpr int PanelGap = 16;
constexpr int SymbolRadius = 4;

// The range with a twentieth to spare, never empty.
void Widen(Real& low, Real& high) {
  if (!(high > low)) {
    const Real half = low != 0 ? std::fabs(low) / 10 : 1;
    low -= half;
    high += half;
  }
  const Real spare = (high - low) / 20;
  low -= spare;
  high += spare;
}

Real FittedOc(const OcDiagram& diagram, Real epoch) {
  return diagram.Fit ? analysis::EphemerisTimeAt(*diagram.Fit, epoch) : 0;
}

int Row(Real value, Real low, Real high, int top, int bottom) {
  const Real y = bottom - (value - low) / (high - low) * (bottom - top);
  return static_cast<int>(std::lround(ClampedPixel(y)));
}

void DrawPanelFrame(QPainter& painter, int left, int right, int top, int bottom) {
  painter.setPen(QPen(BlackColour, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1)));
}

void DrawUprightTitle(QPainter& painter, const QString& title, int top, int bottom) {
  const QFontMetrics metrics(painter.font());
  painter.save();
  painter.translate(2, (top + bottom) / 2);
  painter.rotate(-90);
  const int w = metrics.horizontalAdvance(title);
  painter.drawText(QRect(-w / 2, 0, w, metrics.height()), Qt::AlignLeft, title);
  painter.restore();
}

// A timing's symbol: a filled disc for a primary, an open circle for a secondary, a square for a
// maximum.
void DrawSymbol(QPainter& painter, analysis::TimingKind kind, int x, int y) {
  const QRect box(x - SymbolRadius, y - SymbolRadius, 2 * SymbolRadius, 2 * SymbolRadius);
  painter.setPen(QPen(BlackColour, 1));
  switch (kind) {
    case analysis::TimingKind::Primary:
      painter.setBrush(BlackColour);
      painter.drawEllipse(box);
      break;
    case analysis::TimingKind::Secondary:
      painter.setBrush(WhiteColour);
      painter.drawEllipse(box);
      break;
    case analysis::TimingKind::Maximum:
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box);
      break;
  }
}

}  // namespace

OcMapping MapOcDiagram(const OcDiagram& diagram, int width, int height) {
  OcMapping m;
  m.Left = LeftMargin;
  m.Right = std::max(m.Left + 1, width - RightMargin);
  m.Top = TopMargin;
  const int bottom = std::max(m.Top + 4, height - BottomMargin);
  // Two thirds for the O-C, one third for the residuals.
  m.Bottom = m.Top + (bottom - m.Top - PanelGap) * 2 / 3;
  m.ResidualTop = m.Bottom + PanelGap;
  m.ResidualBottom = std::max(m.ResidualTop + 1, bottom);
  bool first = true;
  Real residual = 0;
  for (std::size_t k = 0; k < diagram.Timings.size(); ++k) {
    const analysis::Timing& t = diagram.Timings[k];
    if (first) {
      m.EpochLow = m.EpochHigh = t.Epoch;
      m.OcLow = m.OcHigh = t.OMinusC;
      first = false;
    }
    m.EpochLow = std::min(m.EpochLow, t.Epoch);
    m.EpochHigh = std::max(m.EpochHigh, t.Epoch);
    m.OcLow = std::min(m.OcLow, t.OMinusC - t.Error);
    m.OcHigh = std::max(m.OcHigh, t.OMinusC + t.Error);
    if (diagram.Fit && k < diagram.Fit->Residuals.size())
      residual = std::max(residual, std::fabs(diagram.Fit->Residuals[k]) + t.Error);
  }
  Widen(m.EpochLow, m.EpochHigh);
  if (diagram.Fit)
    for (const Real e : {m.EpochLow, m.EpochHigh, (m.EpochLow + m.EpochHigh) / 2}) {
      m.OcLow = std::min(m.OcLow, FittedOc(diagram, e));
      m.OcHigh = std::max(m.OcHigh, FittedOc(diagram, e));
    }
  Widen(m.OcLow, m.OcHigh);
  m.ResidualHigh = residual > 0 ? residual * 1.1L : 1;
  m.ResidualLow = -m.ResidualHigh;
  return m;
}

int XOfEpoch(const OcMapping& m, Real epoch) {
  const Real x = m.Left + (epoch - m.EpochLow) / (m.EpochHigh - m.EpochLow) * (m.Right - m.Left);
  return static_cast<int>(std::lround(ClampedPixel(x)));
}

int YOfOc(const OcMapping& m, Real oc) {
  return Row(oc, m.OcLow, m.OcHigh, m.Top, m.Bottom);
}

int YOfResidual(const OcMapping& m, Real residual) {
  return Row(residual, m.ResidualLow, m.ResidualHigh, m.ResidualTop, m.ResidualBottom);
}

void DrawOcDiagram(QPainter& painter, const OcMapping& m, const OcDiagram& diagram, int width,
                   int height) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(0, 0, width, height), WhiteColour);
  const QFontMetrics metrics(painter.font());
  PictureLayout frame;
  frame.Width = width;
  frame.Height = height;
  frame.LeftFrame = m.Left - 1;
  frame.RightFrame = m.Right + 1;
  DrawPanelFrame(painter, m.Left, m.Right, m.Top, m.Bottom);
  DrawValueAxis(painter, frame, ValueAxisSpan{m.Top, m.Bottom, m.OcHigh, m.OcLow}, BlackColour);
  const bool residuals = diagram.Fit.has_value();
  if (residuals) {
    DrawPanelFrame(painter, m.Left, m.Right, m.ResidualTop, m.ResidualBottom);
    DrawValueAxis(painter, frame,
                  ValueAxisSpan{m.ResidualTop, m.ResidualBottom, m.ResidualHigh, m.ResidualLow},
                  BlackColour);
  }
  // Epochs along the bottom of the lowest panel.
  const int axisRow = residuals ? m.ResidualBottom : m.Bottom;
  const ValueAxisSpan along{m.Left, m.Right, m.EpochLow, m.EpochHigh};
  const std::vector<ValueTick> ticks =
      ValueTicks(along, metrics.horizontalAdvance(QStringLiteral("-000000.0")) + 8);
  const Real step = ticks.size() > 1 ? ticks[1].Value - ticks[0].Value : 1;
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9L)), 0, 6);
  painter.setPen(QPen(BlackColour, 1));
  for (const ValueTick& tick : ticks) {
    painter.drawLine(tick.Row, axisRow + 1, tick.Row, axisRow - 3);
    const QString text = QString::fromStdString(base::FixedPrecisionText(tick.Value, 12, decimals));
    const int w = metrics.horizontalAdvance(text);
    const int left = std::clamp(tick.Row - w / 2, 0, std::max(0, width - w));
    painter.drawText(QRect(left, axisRow + 3, w, metrics.height()), Qt::AlignLeft, text);
  }
  painter.drawText(
      QRect(m.Left, axisRow + 3 + metrics.height(), m.Right - m.Left, metrics.height()),
      Qt::AlignHCenter, QString(OcEpochTitle));
  DrawUprightTitle(painter, OcValueTitle, m.Top, m.Bottom);
  if (residuals) DrawUprightTitle(painter, OcResidualTitle, m.ResidualTop, m.ResidualBottom);

  // The fitted ephemeris as a line through the O-C panel, and the zero line of the residuals.
  if (diagram.Fit) {
    painter.save();
    painter.setClipRect(QRect(QPoint(m.Left, m.Top), QPoint(m.Right, m.Bottom)));
    painter.setPen(QPen(RedColour, 1));
    int lastX = m.Left, lastY = 0;
    for (int x = m.Left; x <= m.Right; ++x) {
      const Real epoch = m.EpochLow + static_cast<Real>(x - m.Left) / (m.Right - m.Left) *
                                          (m.EpochHigh - m.EpochLow);
      const int y = YOfOc(m, FittedOc(diagram, epoch));
      if (x > m.Left) painter.drawLine(lastX, lastY, x, y);
      lastX = x;
      lastY = y;
    }
    painter.restore();
    painter.setPen(QPen(GreenColour, 1));
    painter.drawLine(m.Left, YOfResidual(m, 0), m.Right, YOfResidual(m, 0));
  }
  // Error bars, then the symbols over them.
  const auto bars = [&](int x, int yLow, int yHigh) {
    painter.setPen(QPen(BlackColour, 1));
    painter.drawLine(x, yLow, x, yHigh);
    painter.drawLine(x - 2, yLow, x + 2, yLow);
    painter.drawLine(x - 2, yHigh, x + 2, yHigh);
  };
  for (std::size_t k = 0; k < diagram.Timings.size(); ++k) {
    const analysis::Timing& t = diagram.Timings[k];
    const int x = XOfEpoch(m, t.Epoch);
    if (t.Error > 0) bars(x, YOfOc(m, t.OMinusC - t.Error), YOfOc(m, t.OMinusC + t.Error));
    DrawSymbol(painter, t.Kind, x, YOfOc(m, t.OMinusC));
    if (diagram.Fit && k < diagram.Fit->Residuals.size()) {
      const Real r = diagram.Fit->Residuals[k];
      if (t.Error > 0) bars(x, YOfResidual(m, r - t.Error), YOfResidual(m, r + t.Error));
      DrawSymbol(painter, t.Kind, x, YOfResidual(m, r));
    }
  }
  painter.restore();
}

}  // namespace zet::view
