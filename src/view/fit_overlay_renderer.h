#pragma once
// The fitted approximation over the stacked picture: the fit curve with its +-1 sigma band in red
// and its +-2 sigma band in green, sampled at 10001 times across the window whatever the data.
#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "view/channel_renderer.h"

namespace zet::view {

// Draws the fit of channels 1..channels (those whose last fit succeeded) into the context's
// panels. The curve takes the drawing colour; its very first segment keeps the pen colour the
// overlay starts with.
void DrawFitOverlay(OverlayContext& context, const analysis::FitSettings& settings,
                    const analysis::NormalSystem& system, int channels);

// The ChannelOverlays::Fit hook for the current fit; it refers to the records, which must
// outlive the drawing.
OverlayPainter FitOverlay(const analysis::FitSettings& settings,
                          const analysis::NormalSystem& system, int channels);

}  // namespace zet::view
