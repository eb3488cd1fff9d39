#include "view/fit_overlay_renderer.h"

#include <QPen>
#include <QPoint>
#include <algorithm>
#include <array>
#include <vector>

#include "analysis/polynomial_fit.h"
#include "base/thread_pool.h"
#include "view/picture_strategy.h"

namespace zet::view {
namespace {

using analysis::ChannelFitStatus;

// Far outside any picture but small enough that the rasteriser's clipping stays exact; a
// segment that leaves the picture keeps its visible part.
int ClampY(int y) {
  return std::clamp(y, -1000000, 1000000);
}

// Curve, +sigma, -sigma, +2 sigma, -2 sigma of one channel at every sample.
struct ChannelLines {
  int Channel = 0;
  std::array<std::vector<QPoint>, 5> Lines;
};

// Drops a point equal to the one before it: the segment between them adds no pixel. The last
// point stays doubled, as the zero-length segment is what paints the polyline's end pixel.
int Squeeze(std::vector<QPoint>& points) {
  if (points.size() < 2) return static_cast<int>(points.size());
  const QPoint last = points.back();
  std::size_t kept = 1;
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i] != points[kept - 1]) points[kept++] = points[i];
  if (kept == points.size())
    points.push_back(last);
  else
    points[kept] = last;
  return static_cast<int>(kept + 1);
}

}  // namespace

void DrawFitOverlay(OverlayContext& context, const analysis::FitSettings& settings,
                    const analysis::NormalSystem& system, int channels) {
  const PictureLayout& layout = context.Layout;
  const ViewState& view = context.View;
  const table::ObservationTable& table = context.Table;
  QPainter& painter = context.Painter;
  channels = std::clamp(channels, 0, std::min(MaxChannels, std::max(0, table.ShownChannels)));
  // The all-in-one picture samples 9999 inner times, leaving out the window's two ends.
  const Real inner = (view.TimeEnd - view.TimeStart) / (analysis::OverlaySamples - 1);
  const analysis::SampleGrid grid =
      StrategyOf(layout.Kind).InnerOverlayTimes
          ? analysis::EvenSamples(view.TimeStart + inner, view.TimeEnd - inner,
                                  analysis::OverlaySamples - 2)
          : analysis::EvenSamples(view.TimeStart, view.TimeEnd);
  const int count = grid.Count;

  std::vector<ChannelLines> tracks;
  for (int c = 1; c <= channels; ++c) {
    // A channel whose last fit failed keeps coefficients of another model: not drawn.
    if (settings.Status[c] != ChannelFitStatus::Fitted || !analysis::FindChannel(system, c))
      continue;
    ChannelLines& track = tracks.emplace_back();
    track.Channel = c;
    for (auto& line : track.Lines) line.resize(count);
  }
  if (tracks.empty()) return;

  // Each sample costs a basis and an n x n quadratic form; large models share the cores.
  const int n = std::max(1, system.ParameterCount);
  constexpr int Pieces = 32;
  const double work = double(n) * n * count * tracks.size();
  const int threads = work > 5e5 ? context.View.Threads.Threads : 1;
  base::ParallelFor(static_cast<int>(tracks.size()) * Pieces, threads, [&](int task) {
    ChannelLines& track = tracks[task / Pieces];
    const int piece = task % Pieces, c = track.Channel;
    for (int k = piece * count / Pieces, end = (piece + 1) * count / Pieces; k < end; ++k) {
      const Real t = grid.TimeAt(k);
      const auto [value, sigma] = analysis::SampleFit(settings, system, c, t);
      const int x = XOfTime(layout, t);
      const Real values[5] = {value, value + sigma, value - sigma, value + 2 * sigma,
                              value - 2 * sigma};
      for (int i = 0; i < 5; ++i)
        track.Lines[i][k] = QPoint(x, ClampY(YOfValue(layout, c, values[i])));
    }
  });

  const QColor startColour = painter.pen().color();
  bool firstSegment = true;
  for (ChannelLines& track : tracks) {
    painter.setClipRect(PanelClip(layout, track.Channel));
    auto& curve = track.Lines[0];
    if (firstSegment) {
      // The very first segment keeps the colour the overlay starts with.
      painter.setPen(QPen(startColour, context.PenWidth));
      painter.drawLine(curve[0], curve[1]);
      curve.erase(curve.begin());
      firstSegment = false;
    }
    painter.setPen(QPen(context.DrawingColour, context.PenWidth));
    painter.drawPolyline(curve.data(), Squeeze(curve));
    painter.setPen(QPen(OverlayColour(context, RedColour), context.PenWidth));
    for (int i : {1, 2}) painter.drawPolyline(track.Lines[i].data(), Squeeze(track.Lines[i]));
    painter.setPen(QPen(OverlayColour(context, GreenColour), context.PenWidth));
    for (int i : {3, 4}) painter.drawPolyline(track.Lines[i].data(), Squeeze(track.Lines[i]));
  }
  painter.setClipping(false);
}

OverlayPainter FitOverlay(const analysis::FitSettings& settings,
                          const analysis::NormalSystem& system, int channels) {
  return [&settings, &system, channels](OverlayContext& context) {
    DrawFitOverlay(context, settings, system, channels);
  };
}

}  // namespace zet::view
