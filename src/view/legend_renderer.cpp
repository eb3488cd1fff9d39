#include "view/legend_renderer.h"

#include <QFontMetrics>
#include <QPen>
#include <QString>
#include <algorithm>

#include "view/channel_renderer.h"
#include "view/status_texts.h"

namespace zet::view {
namespace {

// Beyond this many channels the legend would cover the picture; the rest are left out.
constexpr int MaxChannelLines = 12;

}  // namespace

std::vector<LegendLine> ColourLegend(const ViewState& view, const table::ObservationTable& table,
                                     const PointPlan& plan, const AllInOneInputs& allInOne) {
  std::vector<LegendLine> lines;
  if (!plan.RowColour.empty()) {
    const PhaseLegend legend = PhaseLegendOf(
        table.SavedTime, view.FirstRow, std::min(view.LastRow, table.RowCount), allInOne.T0,
        CycleLength(allInOne.Colouring, allInOne.P), allInOne.Colouring.Choice);
    bool shared = false;
    for (int i = 0; i < PhaseColourCount; ++i) {
      const PhaseLegend::Entry& entry = legend.Colours[i];
      if (entry.Cycles.empty()) continue;
      shared = shared || entry.Cycles.size() > 1 || entry.More;
      lines.push_back({plan.RowColours[i], PhaseLegendLine(legend, i)});
    }
    if (shared) lines.push_back({BlackColour, "5 colours: they repeat every 5th " + legend.Unit});
    if (legend.ChannelColour)
      lines.push_back({plan.Colour ? plan.Colour(view.CursorChannel) : BlackColour,
                       "before T0: the channel's colour"});
    return lines;
  }
  if (!plan.Colour) return lines;
  std::vector<int> channels = plan.Channels;
  std::sort(channels.begin(), channels.end());
  bool several = false;
  for (int c : channels) {
    if (static_cast<int>(lines.size()) >= MaxChannelLines) break;
    std::string word = PanelWord(view, table, c);
    if (word.empty()) word = "channel " + std::to_string(c);
    const QColor colour = plan.Colour(c);
    several = several || (!lines.empty() && lines.front().Colour != colour);
    lines.push_back({colour, word});
  }
  if (!several) lines.clear();  // one colour for all: nothing to tell apart
  return lines;
}

void DrawColourLegend(QPainter& painter, const PictureLayout& layout,
                      const std::vector<LegendLine>& lines) {
  if (lines.empty()) return;
  const QFontMetrics metrics(painter.font());
  const int lineHeight = metrics.height();
  int textWidth = 0;
  for (const LegendLine& line : lines)
    textWidth = std::max(textWidth, metrics.horizontalAdvance(QString::fromStdString(line.Text)));
  const int disc = std::max(4, lineHeight / 2);
  const int width = disc + 6 + textWidth + 6;
  const int height = static_cast<int>(lines.size()) * lineHeight + 4;
  const PixelArea panel = PanelArea(layout, 1);
  // Clear of the panel word and the frame's marks.
  const int right = layout.RightFrame - 12;
  const int top = panel.Top + 16;
  if (right - width < layout.PlotLeft || top + height > panel.Bottom) return;
  const QRect box(right - width, top, width, height);
  painter.save();
  painter.fillRect(box, WhiteColour);
  painter.setPen(QPen(BlackColour, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int y = box.top() + 2 + static_cast<int>(i) * lineHeight;
    SetColour(painter, lines[i].Colour);
    painter.drawEllipse(QRect(box.left() + 3, y + (lineHeight - disc) / 2, disc, disc));
    painter.setPen(QPen(BlackColour, 1));
    painter.drawText(QRect(box.left() + disc + 6, y, textWidth + 2, lineHeight), Qt::AlignLeft,
                     QString::fromStdString(lines[i].Text));
  }
  painter.restore();
}

}  // namespace zet::view
