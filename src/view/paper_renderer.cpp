#include "view/paper_renderer.h"

#include <QFontMetrics>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/phase_bins.h"
#include "view/export_renderer.h"
#include "view/figure_style.h"
#include "view/value_axis_renderer.h"

namespace zet::view {
namespace {

using table::ObservationTable;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

Real StepOf(const std::vector<ValueTick>& ticks, Real extent) {
  return ticks.size() > 1 ? ticks[1].Value - ticks[0].Value : std::fabs(extent);
}

// The widest label of a set of ticks.
int WidestLabel(const QFontMetrics& metrics, const std::vector<ValueTick>& ticks, Real step) {
  int widest = 0;
  for (const ValueTick& tick : ticks)
    widest = std::max(widest, metrics.horizontalAdvance(Text(ValueTickText(tick.Value, step))));
  return widest;
}

// The time ticks along the data area with a text height between neighbouring labels: finer
// steps have longer labels, so the spacing grows until the labels fit.
std::vector<ValueTick> TimeTicks(const PictureLayout& layout, const ViewState& view,
                                 const QFontMetrics& metrics) {
  if (!Drawable(view.TimeStart) || !Drawable(view.TimeEnd) || !(view.TimeEnd > view.TimeStart))
    return {};
  const ValueAxisSpan span{layout.PlotLeft, layout.PlotRight, view.TimeStart, view.TimeEnd};
  int spacing = 4 * metrics.height();
  std::vector<ValueTick> ticks = ValueTicks(span, spacing);
  for (int round = 0; round < 4; ++round) {
    const int needed = WidestLabel(metrics, ticks, StepOf(ticks, view.TimeEnd - view.TimeStart)) +
                       metrics.height();
    if (needed <= spacing) break;
    spacing = needed;
    ticks = ValueTicks(span, spacing);
  }
  return ticks;
}

std::vector<ValueTick> PanelTicks(const PictureLayout& layout, int channel, int textHeight) {
  return ValueTicks(PanelValueSpan(layout, channel), textHeight * 3 / 2);
}

// The channels that name the panels: one per panel of the stack, the first of the all-in-one.
int PanelChannels(const PictureLayout& layout) {
  return layout.Kind == PictureKind::Stacked ? layout.Panels : std::min(1, layout.Shown);
}

int FrameTop(const PictureLayout& layout, int panel) {
  return layout.PanelTop[panel - 1] - 2;
}
int FrameBottom(const PictureLayout& layout, int panel) {
  return layout.PanelTop[panel] - 2;
}

// Text with its top-left corner at (left, top), in the painter's pen and font.
void DrawTextAt(QPainter& painter, int left, int top, const QString& text) {
  const QFontMetrics metrics(painter.font());
  painter.drawText(QRect(left, top, metrics.horizontalAdvance(text) + 1, metrics.height()),
                   Qt::AlignLeft | Qt::AlignTop, text);
}

// Text upright along the left edge, centred on rows top..bottom.
void DrawUprightTitle(QPainter& painter, int left, int top, int bottom, const QString& text) {
  const QFontMetrics metrics(painter.font());
  const int width = metrics.horizontalAdvance(text);
  painter.save();
  painter.translate(left, (top + bottom) / 2 + width / 2);
  painter.rotate(-90);
  painter.drawText(QRect(0, 0, width + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
  painter.restore();
}

void DrawFramesAndTicks(QPainter& painter, const PictureLayout& layout, const PaperInputs& inputs,
                        const std::vector<ValueTick>& timeTicks) {
  const int tick = std::max(2, inputs.TextPixels / 3);
  painter.setPen(QPen(BlackColour, inputs.LineWidth, Qt::SolidLine, Qt::SquareCap));
  painter.setBrush(Qt::NoBrush);
  for (int p = 1; p <= layout.Panels; ++p) {
    const int top = FrameTop(layout, p);
    const int bottom = FrameBottom(layout, p);
    painter.drawRect(QRect(QPoint(layout.LeftFrame, top), QPoint(layout.RightFrame, bottom)));
    for (const ValueTick& t : timeTicks) {
      painter.drawLine(t.Row, bottom, t.Row, bottom - tick);
      painter.drawLine(t.Row, top, t.Row, top + tick);
    }
  }
  for (int c = 1; c <= PanelChannels(layout); ++c)
    for (const ValueTick& t : PanelTicks(layout, c, inputs.TextPixels)) {
      painter.drawLine(layout.LeftFrame, t.Row, layout.LeftFrame + tick, t.Row);
      painter.drawLine(layout.RightFrame, t.Row, layout.RightFrame - tick, t.Row);
    }
}

// The time labels under the last panel and the value labels left of each panel, each within
// the picture and the value labels within their own panel's rows.
void DrawTickLabels(QPainter& painter, const PictureLayout& layout, const PaperInputs& inputs,
                    const std::vector<ValueTick>& timeTicks, Real timeStep) {
  const QFontMetrics metrics(painter.font());
  const int h = metrics.height();
  painter.setPen(QPen(BlackColour, 1));
  const int labelTop = FrameBottom(layout, layout.Panels) + inputs.LineWidth + h / 4;
  for (const ValueTick& t : timeTicks) {
    const QString text = Text(ValueTickText(t.Value, timeStep));
    const int w = metrics.horizontalAdvance(text);
    DrawTextAt(painter, std::clamp(t.Row - w / 2, 0, std::max(0, layout.Width - w - 1)), labelTop,
               text);
  }
  for (int c = 1; c <= PanelChannels(layout); ++c) {
    const ValueAxisSpan span = PanelValueSpan(layout, c);
    const std::vector<ValueTick> ticks = PanelTicks(layout, c, inputs.TextPixels);
    const Real step = StepOf(ticks, span.BottomValue - span.TopValue);
    const int p = layout.PanelOf[c];
    for (const ValueTick& t : ticks) {
      if (t.Row - h / 2 < FrameTop(layout, p) || t.Row + h / 2 > FrameBottom(layout, p)) continue;
      const QString text = Text(ValueTickText(t.Value, step));
      const int w = metrics.horizontalAdvance(text);
      DrawTextAt(painter, std::max(0, layout.LeftFrame - h / 3 - w),
                 std::clamp(t.Row - h / 2, 0, std::max(0, layout.Height - h)), text);
    }
  }
}

void DrawTitles(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                const ObservationTable& table, const PaperInputs& inputs) {
  const QFontMetrics metrics(painter.font());
  const int h = metrics.height();
  painter.setPen(QPen(BlackColour, 1));
  const QString time = Text(TimeAxisTitle(table, view.PhaseCurveOn));
  const int tw = metrics.horizontalAdvance(time);
  DrawTextAt(painter,
             std::clamp((layout.LeftFrame + layout.RightFrame - tw) / 2, 0,
                        std::max(0, layout.Width - tw)),
             layout.Height - h - h / 4, time);

  const int panels = PanelChannels(layout);
  std::vector<std::string> titles;
  for (int c = 1; c <= panels; ++c) titles.push_back(ValueAxisTitle(view, table, c));
  const bool shared = std::all_of(titles.begin(), titles.end(),
                                  [&](const std::string& t) { return t == titles.front(); });
  if (layout.Kind != PictureKind::Stacked)
    DrawUprightTitle(painter, h / 4, FrameTop(layout, 1), FrameBottom(layout, layout.Panels),
                     Text(CommonValueTitle(view, table, layout.Shown)));
  else if (shared && !titles.empty())
    DrawUprightTitle(painter, h / 4, FrameTop(layout, 1), FrameBottom(layout, layout.Panels),
                     Text(titles.front()));
  else
    for (int c = 1; c <= panels; ++c)
      DrawUprightTitle(painter, h / 4, FrameTop(layout, c), FrameBottom(layout, c),
                       Text(titles[c - 1]));

  if (layout.Kind != PictureKind::Stacked) return;
  const int pad = layout.PlotLeft - layout.LeftFrame;
  for (int c = 1; c <= panels; ++c) {
    const QString name = Text(PanelName(view, table, c));
    const int w = metrics.horizontalAdvance(name);
    if (FrameBottom(layout, c) - FrameTop(layout, c) < h + pad) continue;  // no room
    DrawTextAt(painter, std::max(layout.LeftFrame + pad, layout.RightFrame - pad - w),
               FrameTop(layout, c) + inputs.LineWidth + h / 6, name);
  }
}

// Each bin's mean at its phase and the phases one cycle either side within the window, with a
// bar of one error of the mean.
void DrawBinnedMeans(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                     const ObservationTable& table, const PaperInputs& inputs) {
  const int half = 2 * inputs.SymbolRadius + inputs.LineWidth;
  const QColor colour = inputs.Colour ? RedColour : BlackColour;
  for (int c = 1; c <= layout.Shown; ++c) {
    const std::vector<analysis::PhaseBin> bins =
        analysis::PhaseBinnedMeans(table, c, inputs.BinnedMeans);
    painter.save();
    painter.setClipRect(PanelClip(layout, c));
    painter.setPen(QPen(colour, inputs.LineWidth));
    painter.setBrush(colour);
    for (const analysis::PhaseBin& bin : bins)
      for (int cycle = -1; cycle <= 1; ++cycle) {
        const Real phase = bin.Centre + cycle;
        if (phase < view.TimeStart || phase > view.TimeEnd) continue;
        const int x = XOfTime(layout, phase);
        const int y = YOfValue(layout, c, bin.Mean);
        painter.drawLine(x, YOfValue(layout, c, bin.Mean - bin.MeanError), x,
                         YOfValue(layout, c, bin.Mean + bin.MeanError));
        painter.drawRect(QRect(x - half, y - half, 2 * half, 2 * half));
      }
    painter.restore();
  }
}

}  // namespace

QFont PaperFont(int pixels) {
  QFont font("DejaVu Sans");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(6, pixels));
  return font;
}

PaperMargins PaperMarginsOf(const ViewState& view, const ObservationTable& table,
                            const PaperInputs& inputs) {
  const QFontMetrics metrics(PaperFont(inputs.TextPixels));
  const int h = metrics.height();
  PaperMargins margins;
  margins.Pad = inputs.SymbolRadius + inputs.LineWidth + 2;
  margins.MinPanel = 3 * h;
  margins.Top = h / 2 + inputs.LineWidth;
  margins.Bottom = inputs.LineWidth + h / 4 + h + h / 3 + h + h / 4;
  // The labels' widths from the values at the ends with a step's decimals, refined below.
  Real low = 0, high = 0;
  AllInOneRange(view, table, low, high);
  const Real valueStep =
      std::pow(10.0L, std::floor(std::log10(std::max<Real>(std::fabs(high - low) / 10, 1e-12L))));
  int valueWidth = 0;
  for (Real v : {low, high})
    if (Drawable(v))
      valueWidth =
          std::max(valueWidth, metrics.horizontalAdvance(Text(ValueTickText(v, valueStep))));
  margins.Left = h + h / 3 + valueWidth + h / 3;
  const Real timeStep = std::pow(
      10.0L, std::floor(std::log10(std::max<Real>((view.TimeEnd - view.TimeStart) / 10, 1e-12L))));
  const int timeWidth = Drawable(view.TimeEnd)
                            ? metrics.horizontalAdvance(Text(ValueTickText(view.TimeEnd, timeStep)))
                            : h;
  margins.Right = std::max(h / 2, timeWidth / 2) + inputs.LineWidth;
  return margins;
}

PictureLayout LayOutPaperFigure(const ViewState& view, const ObservationTable& table, int width,
                                int height, PictureKind kind, const PaperInputs& inputs) {
  PaperMargins margins = PaperMarginsOf(view, table, inputs);
  const PictureLayout first = LayOutPaper(view, table, width, height, kind, margins);
  // The value labels as drawn on this layout: the left margin fits the widest of them.
  const QFontMetrics metrics(PaperFont(inputs.TextPixels));
  const int h = metrics.height();
  int widest = 0;
  for (int c = 1; c <= PanelChannels(first); ++c) {
    const std::vector<ValueTick> ticks = PanelTicks(first, c, inputs.TextPixels);
    const ValueAxisSpan span = PanelValueSpan(first, c);
    widest = std::max(widest,
                      WidestLabel(metrics, ticks, StepOf(ticks, span.BottomValue - span.TopValue)));
  }
  margins.Left = h + h / 3 + widest + h / 3;
  return LayOutPaper(view, table, width, height, kind, margins);
}

bool DrawPaperFigure(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                     const ObservationTable& table, const PaperInputs& inputs) {
  if (table.RowCount < 1) return false;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(0, 0, layout.Width, layout.Height), WhiteColour);
  painter.setFont(PaperFont(inputs.TextPixels));
  const std::vector<ValueTick> timeTicks = TimeTicks(layout, view, QFontMetrics(painter.font()));
  const Real timeStep = StepOf(timeTicks, view.TimeEnd - view.TimeStart);

  PointPens pens;
  pens.DiscRadius = inputs.SymbolRadius;
  pens.LineWidth = inputs.LineWidth;
  pens.MarkedInnerEllipse = false;
  pens.Export = true;
  pens.Colours = inputs.Colour;
  const bool binned = view.PhaseCurveOn && inputs.BinnedMeans > 0;
  ChannelPictureInputs channel = inputs.Channel;
  // In black and white the means stand out in black over grey points.
  if (binned && !inputs.Colour) channel.Symbol.DrawingColour = BinnedPointGrey;
  const QColor drawing = ToQColor(inputs.Channel.Symbol.DrawingColour);
  const PointPlan plan = layout.Kind == PictureKind::AllInOne
                             ? AllInOnePlan(view, table, channel, inputs.AllInOne, inputs.Colour)
                             : PointPlan{};
  const PointPlan* used = layout.Kind == PictureKind::AllInOne ? &plan : nullptr;
  QColor last = drawing;
  const long points =
      static_cast<long>(std::max(0, view.LastRow - view.FirstRow + 1)) * std::max(1, layout.Shown);
  if (painter.device()->devType() != QInternal::Image && points > VectorPointLimit) {
    // A vector file of a million symbols takes seconds and megabytes to write and to open: the
    // points go in as one image at the figure's resolution, the rest stays vector.
    QImage layer(layout.Width, layout.Height, QImage::Format_RGB32);
    layer.fill(WhiteColour);
    {
      QPainter points(&layer);
      last = DrawPoints(points, layout, view, table, channel, pens, used, &inputs.Progress);
    }
    painter.drawImage(0, 0, layer);
  } else {
    last = DrawPoints(painter, layout, view, table, channel, pens, used, &inputs.Progress);
  }
  OverlayContext context{painter, layout, view, table, last, drawing};
  context.PenWidth = inputs.LineWidth;
  context.Colours = inputs.Colour;
  DrawOverlays(context, {&inputs.Channel.Overlays.Fit});
  if (binned) DrawBinnedMeans(painter, layout, view, table, inputs);

  DrawFramesAndTicks(painter, layout, inputs, timeTicks);
  DrawTickLabels(painter, layout, inputs, timeTicks, timeStep);
  DrawTitles(painter, layout, view, table, inputs);
  painter.restore();
  return true;
}

QImage RenderPaperFigure(const ViewState& view, const ObservationTable& table,
                         const PaperInputs& inputs, PictureKind kind, int width, int height,
                         int dpi) {
  if (table.RowCount < 1) return QImage();
  const PictureLayout layout = LayOutPaperFigure(view, table, width, height, kind, inputs);
  QImage image(width, height, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    DrawPaperFigure(painter, layout, view, table, inputs);
  }
  if (dpi > 0) SetImageDpi(image, dpi);
  return image;
}

}  // namespace zet::view
