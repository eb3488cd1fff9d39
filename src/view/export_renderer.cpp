#include "view/export_renderer.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImageWriter>
#include <QPen>
#include <QString>
#include <cmath>
#include <vector>

#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "view/export_layout.h"
#include "view/picture_strategy.h"
#include "view/picture_strategy_renderer.h"

namespace zet::view {
namespace {

using table::ObservationTable;

// The font of the tick labels and the phase words: Times New Roman of F / 1.5 points.
QFont LabelFont(int symbolSize) {
  QFont font("Times New Roman");
  // F 80 gives 53 points; the lower bound of 1 is there because Qt rejects a size of 0.
  font.setPointSize(std::max(1, static_cast<int>(symbolSize / 1.5)));
  return font;
}

// The white box is measured with the painter's current font, so the font must be set before the
// call; the pen is left changed.
void WhiteText(QPainter& painter, int left, int top, const QString& text, const QColor& pen) {
  const QFontMetrics metrics(painter.font());
  const QRect box(left, top, metrics.horizontalAdvance(text), metrics.height());
  painter.fillRect(box, WhiteColour);
  painter.setPen(QPen(pen, 1));
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

// Frame and tick pens: black, the "size of lines" width.
void FramePen(QPainter& painter, int width) {
  painter.setPen(QPen(BlackColour, width));
  painter.setBrush(BlackColour);
}

// Measures derived from the settings and the layout once per picture, shared by the frame, tick
// and band helpers.
struct Geometry {
  int M = 0;  // F div 4
  int R = 0;
  int F = 0;
  int Top = 0;     // the top band's first line
  int Bottom = 0;  // the bottom band's first line
};

void DrawFrameBars(QPainter& painter, const PictureLayout& layout, const Geometry& g) {
  // The bars reach from one pixel above g.Top to one below g.Bottom, so they join the bands.
  const int top = layout.PlotTop - g.R - g.M - 2;
  const int bottom = layout.PlotBottom + g.R + g.M;
  for (int x : {layout.LeftFrame, layout.RightFrame}) {
    painter.drawRect(x - 1, top, 2, bottom - top);
    painter.drawLine(x, top, x, bottom);
  }
}

// Labels come first, then tick marks, because each label fills a white box that could cover marks
// drawn earlier. A view without a usable step, scale or time range gets no ticks.
void DrawTicks(QPainter& painter, const PictureLayout& layout, const ViewState& view,
               const Geometry& g, const ExportInputs& inputs, const QColor& drawing) {
  TickStep tick;
  const Real ppt = layout.PixelsPerTime;
  if (!TimeTickStep(view.TimeEnd - view.TimeStart, tick) || !(ppt > 0) ||
      !Drawable(view.TimeStart) || !Drawable(view.TimeEnd))
    return;
  const Real step = tick.Step;
  // Five pixels, turned into time by dividing by ppt, widen the range at both ends, so a label
  // just outside the data can still appear.
  const Real kFirst = ExportFirstTickIndex(layout.Kind, (view.TimeStart - 5 / ppt) / step);
  const Real kLast = std::trunc((view.TimeEnd + 5 / ppt) / step);
  // The negated comparisons also turn away NaN, and the bound keeps the cast to long and the loops
  // small.
  if (!(kLast - kFirst < 100000) || !(kLast >= kFirst)) return;
  const long count = static_cast<long>(kLast - kFirst);
  auto xOf = [&](Real k) {
    return static_cast<int>(
        std::trunc(ClampedPixel(layout.PlotLeft + (k * step - view.TimeStart) * ppt)));
  };
  // fmod keeps the sign of k, but -0 equals 0, so negative indices are labelled by the same rule.
  auto labelled = [&](Real k) { return std::fmod(k, static_cast<Real>(tick.LabelEvery)) == 0; };

  painter.save();
  painter.setFont(LabelFont(inputs.Settings.ExportSymbolSize));
  const QFontMetrics metrics(painter.font());
  for (long i = 0; i <= count; ++i) {
    const Real k = kFirst + i;
    if (!labelled(k)) continue;
    const QString text = QString::fromStdString(ExportTickLabel(k * step, step, view.TimeEnd));
    WhiteText(painter, xOf(k) - metrics.horizontalAdvance(text) / 2, layout.PlotBottom + g.F / 5,
              text, drawing);
  }
  painter.restore();

  FramePen(painter, inputs.Settings.FrameWidth);
  const int tt = g.Top;
  const int tb = g.Bottom;
  for (long i = 0; i <= count; ++i) {
    const Real k = kFirst + i;
    const int x = xOf(k);
    // Marks on or beyond the plot's edges are left out, though their labels were drawn.
    if (!(layout.PlotLeft < x && x < layout.PlotRight)) continue;
    // Marks grow inward from both bands: with F 80 a labelled one is 20 long, the others 10.
    const int length = labelled(k) ? g.M : g.M / 2;
    painter.drawRect(x - 1, tt, 2, length);
    painter.drawRect(x - 1, tb - length, 2, length);
  }
}

void DrawBands(QPainter& painter, const PictureLayout& layout, const Geometry& g) {
  auto band = [&](int y) {
    for (int i = 0; i < 3; ++i)
      painter.drawLine(layout.LeftFrame - 1, y - i, layout.RightFrame + 1, y - i);
  };
  band(g.Top);
  for (int i = 1; i < layout.Panels; ++i) band(layout.PanelTop[i] - 1);
  band(g.Bottom);
}

void DrawZeroLines(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                   const ExportInputs& inputs, const QColor& drawing) {
  painter.setPen(
      QPen(inputs.Settings.Colour ? YellowColour : drawing, inputs.Settings.ExportPenWidth));
  for (int c = 1; c <= layout.Shown; ++c) {
    // The range must cross zero: one that only touches it, such as 0 to 5, gets no line.
    if (!(view.ValueMin[c] < 0 && 0 < view.ValueMax[c])) continue;
    const int y = YOfValue(layout, c, 0);
    painter.drawLine(layout.LeftFrame, y, layout.RightFrame, y);
  }
}

// A word of the picture on white at its top-left corner, in the tick labels' font.
struct Word {
  int Left;
  int Top;
  const char* Text;
};

// What both exports draw before their overlays: frame, ticks, words, bands, zero lines and the
// points (the plan's channels and colours, or the stack's); the context the overlays draw with.
OverlayContext DrawExportPicture(QPainter& painter, const PictureLayout& layout,
                                 const ViewState& view, const ObservationTable& table,
                                 const ExportInputs& inputs, const std::vector<Word>& words,
                                 const PointPlan* plan) {
  const ExportSettings& settings = inputs.Settings;
  const QColor drawing = ToQColor(inputs.Channel.Symbol.DrawingColour);
  Geometry g;
  g.F = settings.ExportSymbolSize;
  g.M = g.F / 4;
  g.R = settings.ExportRadius;
  g.Top = layout.PlotTop - g.R - g.M - 1;
  g.Bottom = layout.PlotBottom + g.R + g.M - 1;

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(0, 0, layout.Width, layout.Height), WhiteColour);
  FramePen(painter, settings.FrameWidth);
  DrawFrameBars(painter, layout, g);
  DrawTicks(painter, layout, view, g, inputs, drawing);
  if (!words.empty()) {
    painter.save();
    painter.setFont(LabelFont(g.F));
    for (const Word& word : words) WhiteText(painter, word.Left, word.Top, word.Text, drawing);
    painter.restore();
  }
  FramePen(painter, settings.FrameWidth);
  DrawBands(painter, layout, g);
  DrawZeroLines(painter, layout, view, inputs, drawing);

  PointPens pens;
  pens.DiscRadius = settings.ExportRadius;
  pens.LineWidth = settings.ExportPenWidth;
  pens.MarkedInnerEllipse = false;
  pens.Export = true;
  pens.Colours = settings.Colour;
  const QColor lastColour =
      DrawPoints(painter, layout, view, table, inputs.Channel, pens, plan, &inputs.Progress);
  OverlayContext context{painter, layout, view, table, lastColour, drawing};
  context.PenWidth = settings.ExportPenWidth;
  context.Colours = settings.Colour;
  return context;
}

}  // namespace

Real ExportFirstTickIndex(PictureKind kind, Real index) {
  return StrategyOf(kind).ExportFirstTick(index);
}

// Value 8 with step 0.05 and timeEnd 120 has L 3 and d 1, so 8 becomes 008, then 008. and 008.0;
// -8 becomes -008.0. Padding only lengthens: 8.25 keeps both decimals as 008.25.
std::string ExportTickLabel(Real value, Real step, Real timeEnd) {
  std::string text = base::WithDecimalSeparator(base::GeneralText(value), '.');
  const Real stepDigits = std::trunc(std::log10(step));
  const int d = stepDigits <= 0 ? static_cast<int>(-stepDigits) : 0;
  if (d <= 0) return text;
  const Real end = std::fabs(timeEnd);
  // A timeEnd of 0 or a non-finite one has no usable logarithm and counts as one digit.
  const int l =
      end > 0 && std::isfinite(end) ? static_cast<int>(std::trunc(std::log10(end))) + 1 : 1;
  const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  // A text without a point is a whole number: it is padded in front to L digits like the others.
  const std::size_t point = text.find('.');
  const std::size_t digitsBefore = (point == std::string::npos ? text.size() : point) - sign;
  if (static_cast<int>(digitsBefore) < l)
    text.insert(sign, static_cast<std::size_t>(l) - digitsBefore, '0');
  if (point == std::string::npos) text += '.';
  const std::size_t wanted = sign + static_cast<std::size_t>(l) + 1 + static_cast<std::size_t>(d);
  if (text.size() < wanted) text.append(wanted - text.size(), '0');
  return text;
}

bool DrawStackedExport(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                       const ObservationTable& table, const ExportInputs& inputs) {
  if (table.RowCount < 1) return false;
  const int f = inputs.Settings.ExportSymbolSize;
  std::vector<Word> words;
  if (inputs.PhaseZeroToTwo)
    words = {{8, 0, "m  "}, {layout.Width - 4 * f, layout.Height - f - 13, "Phase *** "}};
  painter.save();
  OverlayContext context = DrawExportPicture(painter, layout, view, table, inputs, words, nullptr);
  const ChannelOverlays& overlays = inputs.Channel.Overlays;
  // The export shows no timed extremum and no cursor.
  DrawOverlays(context, {&overlays.LineIntervals, &overlays.Fit, &overlays.RunningMeans});
  painter.restore();
  return true;
}

bool DrawAllInOneExport(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                        const ObservationTable& table, const ExportInputs& inputs) {
  if (table.RowCount < 1) return false;
  const int w = layout.Width;
  const int f = inputs.Settings.ExportSymbolSize;
  std::vector<Word> words;
  // With W 1957, H 1400 and F 80 the word stands at x 942, y 1307.
  if (view.PhaseCurveOn) words = {{(4 * w - 8 * f) / 8 + 44, layout.Height - f - 13, "Phase"}};
  const PointPlan plan =
      AllInOnePlan(view, table, inputs.Channel, inputs.AllInOne, inputs.Settings.Colour);
  painter.save();
  OverlayContext context = DrawExportPicture(painter, layout, view, table, inputs, words, &plan);
  const ChannelOverlays& overlays = inputs.Channel.Overlays;
  // The phase curve of the stacked export is not among these overlays.
  DrawOverlays(context, {&overlays.LineIntervals, &overlays.Fit, &overlays.RunningMeans});
  painter.restore();
  return true;
}

bool DrawExport(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                const ObservationTable& table, const ExportInputs& inputs) {
  return DrawingOf(layout.Kind).Export(painter, layout, view, table, inputs);
}

QImage RenderExport(const ViewState& view, const ObservationTable& table,
                    const ExportInputs& inputs) {
  if (table.RowCount < 1) return QImage();
  const PictureLayout layout = LayOutExport(view, table, inputs.Settings, inputs.Kind);
  QImage image(layout.Width, layout.Height, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawExport(painter, layout, view, table, inputs);
  return image;
}

void SetImageDpi(QImage& image, int dpi) {
  const int perMetre = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(perMetre);
  image.setDotsPerMeterY(perMetre);
}

void WritePictureFile(const QImage& image, const std::string& fileName, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // PNG reads the quality as its compression: lossless either way, a middle level keeps the file
  // small without slowing a large figure down.
  writer.setQuality(std::string_view(format) == "PNG" ? 50 : 100);
  // Encoding in memory fails only for the image itself; the file is not touched then.
  if (!writer.write(image)) throw base::IoError(fileName, writer.errorString().toStdString());
  base::ReplacingFile file(fileName);
  file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  file.Commit();
}

}  // namespace zet::view
