#include "view/fit_overlay_renderer.h"

#include <QPen>
#include <QPoint>
#include <algorithm>
#include <array>
#include <vector>

#include "analysis/polynomial_fit.h"
#include "view/scaling.h"

namespace zet::view {
namespace {

using analysis::ChannelFitStatus;

// Far outside any picture but small enough that the rasteriser's clipping stays exact; a
// segment that leaves the picture keeps its visible part.
int ClampY(int y) {
  return std::clamp(y, -1000000, 1000000);
}

}  // namespace

void DrawFitOverlay(OverlayContext& context, const analysis::FitSettings& settings,
                    const analysis::NormalSystem& system, int channels) {
  const ViewState& view = context.View;
  const table::ObservationTable& table = context.Table;
  QPainter& painter = context.Painter;
  channels = std::clamp(channels, 0, std::min(MaxChannels, std::max(0, table.ShownChannels)));
  const int count = analysis::OverlaySamples;
  // Curve, +sigma, -sigma, +2 sigma, -2 sigma.
  std::array<std::vector<QPoint>, 5> lines;
  for (auto& line : lines) line.resize(count);
  const QColor startColour = painter.pen().color();
  bool firstSegment = true;
  for (int c = 1; c <= channels; ++c) {
    if (settings.Status[c] != ChannelFitStatus::Fitted || !analysis::FindChannel(system, c))
      continue;
    const analysis::FitSamples samples =
        analysis::SampleFit(settings, system, c, view.TimeStart, view.TimeEnd, count);
    for (int k = 0; k < count; ++k) {
      const int x = XOfTime(view, samples.Time[k]);
      const Real f = samples.Value[k], s = samples.Sigma[k];
      const Real values[5] = {f, f + s, f - s, f + 2 * s, f - 2 * s};
      for (int i = 0; i < 5; ++i)
        lines[i][k] = QPoint(x, ClampY(YOfValue(view, table, c, values[i])));
    }
    if (firstSegment && count > 1) {
      painter.setPen(QPen(startColour, 1));
      painter.drawLine(lines[0][0], lines[0][1]);
    }
    painter.setPen(QPen(context.DrawingColour, 1));
    if (firstSegment)
      painter.drawPolyline(lines[0].data() + 1, count - 1);
    else
      painter.drawPolyline(lines[0].data(), count);
    firstSegment = false;
    painter.setPen(QPen(RedColour, 1));
    painter.drawPolyline(lines[1].data(), count);
    painter.drawPolyline(lines[2].data(), count);
    painter.setPen(QPen(GreenColour, 1));
    painter.drawPolyline(lines[3].data(), count);
    painter.drawPolyline(lines[4].data(), count);
  }
}

OverlayPainter FitOverlay(const analysis::FitSettings& settings,
                          const analysis::NormalSystem& system, int channels) {
  return [&settings, &system, channels](OverlayContext& context) {
    DrawFitOverlay(context, settings, system, channels);
  };
}

}  // namespace zet::view
