#include "view/binning_overlay_renderer.h"

#include <QPen>
#include <algorithm>

#include "analysis/binning.h"

namespace zet::view {
namespace {

// Far outside any picture but small enough that the rasteriser's clipping stays exact.
constexpr int FarPixel = 1000000;

int Pixel(int coordinate) {
  return std::clamp(coordinate, -FarPixel, FarPixel);
}

// One group's three lines, as they land on the picture.
struct GroupLines {
  int Left = 0, Right = 0, Y = 0, Offset = 0;
  bool operator==(const GroupLines&) const = default;
};

}  // namespace

void DrawRunningMeanOverlay(OverlayContext& context, int points, base::Real interval) {
  const PictureLayout& layout = context.Layout;
  const table::ObservationTable& table = context.Table;
  QPainter& painter = context.Painter;
  const QPen blue(BlueColour, 1), yellow(YellowColour, 1);
  for (int c = 1; c <= layout.Shown; ++c) {
    painter.setClipRect(PanelClip(layout, c));
    GroupLines previous{0, 0, 0, -1};
    for (const analysis::RunningMeanGroup& g :
         analysis::RunningMeanGroups(table, c, points, interval)) {
      GroupLines lines;
      lines.Left = Pixel(XOfTime(layout, table.Time[g.FirstRow]));
      lines.Right = Pixel(XOfTime(layout, table.Time[g.LastRow]));
      lines.Y = Pixel(YOfValue(layout, c, g.Mean()));
      lines.Offset = Pixel(RoundHalfEven(g.MeanError() * layout.PixelsPerValue));
      // Dense groups often land on the very pixels of the one before: nothing to add.
      if (lines == previous) continue;
      previous = lines;
      painter.setPen(blue);
      painter.drawLine(lines.Left, lines.Y, lines.Right, lines.Y);
      painter.setPen(yellow);
      painter.drawLine(lines.Left, lines.Y + lines.Offset, lines.Right, lines.Y + lines.Offset);
      painter.drawLine(lines.Left, lines.Y - lines.Offset, lines.Right, lines.Y - lines.Offset);
    }
  }
  painter.setClipping(false);
}

void DrawLineIntervalOverlay(OverlayContext& context, int intervals) {
  const PictureLayout& layout = context.Layout;
  QPainter& painter = context.Painter;
  painter.setPen(QPen(RedColour, 1));
  for (int c = 1; c <= layout.Shown; ++c) {
    painter.setClipRect(PanelClip(layout, c));
    for (const analysis::LineInterval& f :
         analysis::LineIntervalFits(context.Table, c, intervals, context.View.PhaseCurveOn)) {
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
