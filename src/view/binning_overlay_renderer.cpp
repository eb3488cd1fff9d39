#include "view/binning_overlay_renderer.h"

#include <QImage>
#include <QPen>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/binning.h"
#include "base/thread_pool.h"

namespace zet::view {
namespace {

// Far outside any picture but small enough that the rasteriser's clipping stays exact.
constexpr int FarPixel = 1000000;

int Pixel(int coordinate) {
  return std::clamp(coordinate, -FarPixel, FarPixel);
}

// Below this many rows in all a picture's channels are cut on one thread.
constexpr long ParallelRows = 200000;

// Cuts every shown channel, on the view's threads for a big table; channel c's result is at c - 1.
template <typename Cut>
auto CutChannels(const OverlayContext& context, Cut cut) {
  const PictureLayout& layout = context.Layout;
  std::vector<decltype(cut(1))> cuts(std::max(layout.Shown, 0));
  const long rows = static_cast<long>(context.Table.RowCount) * layout.Shown;
  base::ParallelFor(layout.Shown, rows > ParallelRows ? context.View.Threads.Threads : 1,
                    [&](int index) { cuts[index] = cut(index + 1); });
  return cuts;
}

enum Ink : std::uint8_t { Blank, Blue, Yellow };

// The horizontal lines of one panel, laid down in drawing order into one cell per pixel and then
// drawn at once: a hundred thousand groups cost what the pixels they cover cost, and the picture
// is the one the lines drawn one by one give.
class HorizontalLines {
 public:
  explicit HorizontalLines(const PixelArea& area)
      : left_(area.Left),
        top_(area.Top),
        width_(std::max(area.Right - area.Left + 1, 0)),
        height_(std::max(area.Bottom - area.Top + 1, 0)),
        cells_(static_cast<std::size_t>(width_) * height_, Blank) {}

  // The pixels x1..x2 of row y (both ends included), as far as they lie in the panel.
  void Line(int x1, int x2, int y, Ink ink) {
    const int row = y - top_;
    if (row < 0 || row >= height_) return;
    const int from = std::max(std::min(x1, x2) - left_, 0);
    const int to = std::min(std::max(x1, x2) - left_, width_ - 1);
    if (from > to) return;
    std::fill_n(cells_.begin() + static_cast<std::size_t>(row) * width_ + from, to - from + 1, ink);
    firstRow_ = std::min(firstRow_, row);
    lastRow_ = std::max(lastRow_, row);
  }

  // The painted rows as one picture, opaque where a line lies and clear elsewhere: laid over the
  // panel it gives the pixels the lines give, without a painter call per line.
  void Draw(QPainter& painter) const {
    const int rows = lastRow_ - firstRow_ + 1;
    if (rows <= 0 || width_ <= 0) return;
    QImage picture(width_, rows, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QRgb blue = BlueColour.rgb(), yellow = YellowColour.rgb();
    for (int row = 0; row < rows; ++row) {
      const Ink* cells = cells_.data() + static_cast<std::size_t>(firstRow_ + row) * width_;
      auto* pixels = reinterpret_cast<QRgb*>(picture.scanLine(row));
      for (int x = 0; x < width_; ++x)
        if (cells[x] != Blank) pixels[x] = cells[x] == Blue ? blue : yellow;
    }
    painter.drawImage(QPoint(left_, top_ + firstRow_), picture);
  }

 private:
  int left_, top_, width_, height_;
  std::vector<Ink> cells_;
  int firstRow_ = 1 << 30;
  int lastRow_ = -1;
};

}  // namespace

void DrawRunningMeanOverlay(OverlayContext& context, int points, base::Real interval) {
  const PictureLayout& layout = context.Layout;
  const table::ObservationTable& table = context.Table;
  QPainter& painter = context.Painter;
  const auto cuts = CutChannels(
      context, [&](int c) { return analysis::RunningMeanGroups(table, c, points, interval); });
  for (int c = 1; c <= layout.Shown; ++c) {
    HorizontalLines lines(PanelArea(layout, c));
    for (const analysis::RunningMeanGroup& g : cuts[c - 1]) {
      const int left = Pixel(XOfTime(layout, table.Time[g.FirstRow]));
      const int right = Pixel(XOfTime(layout, table.Time[g.LastRow]));
      const int y = Pixel(YOfValue(layout, c, g.Mean()));
      const int offset = Pixel(RoundHalfEven(g.MeanError() * layout.PixelsPerValue));
      lines.Line(left, right, y, Blue);
      lines.Line(left, right, y + offset, Yellow);
      lines.Line(left, right, y - offset, Yellow);
    }
    painter.setClipRect(PanelClip(layout, c));
    lines.Draw(painter);
  }
  painter.setClipping(false);
}

void DrawLineIntervalOverlay(OverlayContext& context, int intervals) {
  const PictureLayout& layout = context.Layout;
  QPainter& painter = context.Painter;
  const auto cuts = CutChannels(context, [&](int c) {
    return analysis::LineIntervalFits(context.Table, c, intervals, context.View.PhaseCurveOn);
  });
  painter.setPen(QPen(RedColour, 1));
  for (int c = 1; c <= layout.Shown; ++c) {
    painter.setClipRect(PanelClip(layout, c));
    for (const analysis::LineInterval& f : cuts[c - 1]) {
      auto y = [&](base::Real v) { return Pixel(YOfValue(layout, c, v)); };
      painter.drawLine(Pixel(XOfTime(layout, f.Right)), y(f.ValueAt(f.Right)),
                       Pixel(XOfTime(layout, f.Left)), y(f.ValueAt(f.Left)));
      const int x = Pixel(XOfTime(layout, f.Centre));
      painter.drawLine(x, y(f.PlainMean() + f.Sigma), x, y(f.PlainMean() - f.Sigma));
    }
  }
  painter.setClipping(false);
}

OverlayPainter RunningMeanOverlay(int points, base::Real interval) {
  return [points, interval](OverlayContext& context) {
    DrawRunningMeanOverlay(context, points, interval);
  };
}

OverlayPainter LineIntervalOverlay(int intervals) {
  return [intervals](OverlayContext& context) { DrawLineIntervalOverlay(context, intervals); };
}

}  // namespace zet::view
