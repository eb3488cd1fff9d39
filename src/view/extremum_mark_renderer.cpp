/*
 * Paints up to three full-height lines on the first panel through XOfTime, at once or from a
 * painter that keeps both numbers by value.
 */
#include "view/extremum_mark_renderer.h"

#include <cmath>

#include "view/picture_layout.h"

namespace zet::view {

void DrawExtremumMark(OverlayContext& context, base::Real time, base::Real sigma) {
  const PictureLayout& layout = context.Layout;
  if (layout.Shown < 1) return;
  const int top = layout.PanelTop[0], bottom = layout.PanelTop[1];
  for (base::Real t : {time + sigma, time, time - sigma}) {
    // With a finite time, a sigma that is not finite loses only the two outer lines.
    if (!std::isfinite(t)) continue;
    const int x = XOfTime(layout, t);
    context.Painter.drawLine(x, top, x, bottom);
  }
}

OverlayPainter ExtremumMark(base::Real time, base::Real sigma) {
  return [time, sigma](OverlayContext& context) { DrawExtremumMark(context, time, sigma); };
}

}  // namespace zet::view
