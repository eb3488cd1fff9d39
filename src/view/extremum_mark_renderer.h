#pragma once
// The timed extremum over the stacked picture: three vertical lines at T - sigma, T and
// T + sigma across the first panel, in the colour the last point left.
#include "base/real.h"
#include "view/channel_renderer.h"

namespace zet::view {

void DrawExtremumMark(OverlayContext& context, base::Real time, base::Real sigma);

// The ChannelOverlays::Extremum hook for an extremum at `time` with error `sigma`.
OverlayPainter ExtremumMark(base::Real time, base::Real sigma);

}  // namespace zet::view
