#pragma once
// The two overlays of "SubIntervals" over every shown channel: the running means of
// "Mean(histogram)" (a blue line at each group's mean across its points, yellow lines one error of
// the mean above and below) and the straight lines of "line interval" (red, with a red bar of
// +-sigma at each interval's centre). Both cut the table afresh at every drawing, with the same
// functions that "save histogram" and "save line" write from.
#include "base/real.h"
#include "view/channel_renderer.h"

namespace zet::view {

// Draws the groups of at most `points` points ending at a step of `interval` or more.
void DrawRunningMeanOverlay(OverlayContext& context, int points, base::Real interval);
// Draws the fits of `intervals` equal intervals (0 stands for 90); while the phase curve is
// shown they cut the phase range -0.5..1.5.
void DrawLineIntervalOverlay(OverlayContext& context, int intervals);

// The ChannelOverlays::RunningMeans and ::LineIntervals hooks for these settings.
OverlayPainter RunningMeanOverlay(int points, base::Real interval);
OverlayPainter LineIntervalOverlay(int intervals);

}  // namespace zet::view
