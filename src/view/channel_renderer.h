#pragma once
// The stacked channel picture: one panel per shown channel on the shared vertical scale, the
// time axis, the points, error bars, the overlays that other commands switch on, and the cursor.
// A function of a QPainter, so the window, the picture export and the tests draw the same.
#include <QColor>
#include <QPainter>
#include <QRect>
#include <functional>

#include "table/observation_table.h"
#include "view/picture_layout.h"
#include "view/symbol_settings.h"
#include "view/view_state.h"

namespace zet::view {

inline QColor ToQColor(const Rgb& c) {
  return QColor(c.R, c.G, c.B);
}

// The clip of everything drawn for channel c: its panel (PanelArea).
inline QRect PanelClip(const PictureLayout& layout, int channel) {
  const PixelArea area = PanelArea(layout, channel);
  return QRect(QPoint(area.Left, area.Top), QPoint(area.Right, area.Bottom));
}

inline const QColor BlueColour{0, 0, 255};
inline const QColor YellowColour{255, 255, 0};
inline const QColor RedColour{255, 0, 0};
inline const QColor DarkRedColour{176, 0, 32};
inline const QColor GreenColour{0, 128, 0};
inline const QColor WhiteColour{255, 255, 255};
inline const QColor BlackColour{0, 0, 0};

// What an overlay painter gets: the painter, the picture's layout with its mapping, the view, the
// table, the colour of the last drawn point (the extremum mark uses it) and the drawing colour.
// An overlay draws each channel's part clipped to that channel's panel (PanelClip).
struct OverlayContext {
  QPainter& Painter;
  const PictureLayout& Layout;
  const ViewState& View;
  const table::ObservationTable& Table;
  QColor LastPointColour;
  QColor DrawingColour;
};
using OverlayPainter = std::function<void(OverlayContext&)>;

// Drawn after the points, in this order, when set by the commands that own them.
struct ChannelOverlays {
  OverlayPainter Extremum;       // the timed extremum's three lines
  OverlayPainter LineIntervals;  // "line interval" fits
  OverlayPainter Fit;            // the fitted approximation with its bands
  OverlayPainter RunningMeans;   // "Mean(histogram)"
  OverlayPainter PhaseCurve;     // what the phase picture adds to the folded points
};

struct ChannelPictureInputs {
  SymbolSettings Symbol;
  ChannelOverlays Overlays;
  bool PhaseOneColour = false;  // phase picture in the drawing colour instead of blue
  // Points whose symbol lands on an already drawn centre of the same channel add no pixel and
  // are skipped; off, every point is painted (the reference the fast drawing is checked against).
  bool SkipRepeatedCentres = true;
};

// Draws everything except the cursor into a picture of the layout's size, with the layout's
// geometry, over a window already located (LocateWindow). False (nothing drawn) without data.
bool DrawChannelPicture(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                        const table::ObservationTable& table, const ChannelPictureInputs& inputs);

// The red cursor disc at the cursor cell, ringed in black and white, within its channel's panel.
void DrawCursor(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                const table::ObservationTable& table, const SymbolSettings& symbol);

}  // namespace zet::view
