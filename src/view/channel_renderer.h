#pragma once
// The stacked channel picture: one panel per shown channel on the shared vertical scale, the
// time axis, the points, error bars, the overlays that other commands switch on, and the cursor.
// A function of a QPainter, so the window, the picture export and the tests draw the same.
#include <QColor>
#include <QPainter>
#include <QRect>
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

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
  // The exported picture draws overlays with wider pens, and in colour only when asked to.
  int PenWidth = 1;
  bool Colours = true;
};

// An overlay's own colour, or the drawing colour where the picture has no colours.
inline QColor OverlayColour(const OverlayContext& context, const QColor& colour) {
  return context.Colours ? colour : context.DrawingColour;
}
using OverlayPainter = std::function<void(OverlayContext&)>;

// Drawn after the points, in this order, when set by the commands that own them.
struct ChannelOverlays {
  OverlayPainter Extremum;       // the timed extremum's three lines
  OverlayPainter LineIntervals;  // "line interval" fits
  OverlayPainter Fit;            // the fitted approximation with its bands
  OverlayPainter RunningMeans;   // "Mean(histogram)"
};

struct ChannelPictureInputs {
  SymbolSettings Symbol;
  ChannelOverlays Overlays;
  bool PhaseOneColour = false;  // phase picture in the drawing colour instead of blue
  // Points whose symbol lands on an already drawn centre of the same channel add no pixel and
  // are skipped; off, every point is painted (the reference the fast drawing is checked against).
  bool SkipRepeatedCentres = true;
};

// How the points are drawn: the screen draws symbols of the symbol radius with thin lines and
// colours the cursor channel; the export takes its radius and pen from the size dialog, colours
// only marked channels and only with "color".
struct PointPens {
  int DiscRadius = 2;
  int LineWidth = 1;
  bool MarkedInnerEllipse = true;  // the small ellipse inside a marked channel's disc
  bool Export = false;
  bool Colours = true;  // the export's "color"
};
PointPens ScreenPens(const SymbolSettings& symbol);

// The time axis's tick step and label period for a window of this width (0 taken as 1): a
// step of a tenth, fifth or half of a power of ten, every 5th, 5th or 4th tick labelled. False
// when the width admits no usable axis.
struct TickStep {
  Real Step = 1;
  int LabelEvery = 5;
};
bool TimeTickStep(Real width, TickStep& out);

// Steps the all-in-one picture shares with the stack.
// Pen and fill; the pen `penWidth` pixels wide.
void SetColour(QPainter& painter, const QColor& colour, int penWidth = 1);
// A 1-pixel line from a to b, both ends included.
void Line(QPainter& painter, int x1, int y1, int x2, int y2);
// Text with its top-left corner at (left, top) on a white background.
void LabelText(QPainter& painter, int left, int top, const std::string& text, const QColor& pen);
// The time ticks and their labels; returns the length of the last tick drawn (0 when none).
struct TimeTickStyle {
  int MinorLength = 4;
  Real FirstIndexOffset = 0.001L;  // added before the first tick index is truncated
};
int DrawTimeTicks(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                  const QColor& drawing, const TimeTickStyle& style = {});

// Where another picture's points depart from the stack's: which channels in which order, their
// colour, polylines for the channels that are not marked, and colours by row.
struct PointPlan {
  std::vector<int> Channels;
  std::function<QColor(int)> Colour;  // empty: the stack's colour
  bool LinesForNotVariable = false;
  // Indexed by row: an index into RowColours, or -1 for the channel's colour; empty: none.
  std::vector<signed char> RowColour;
  std::array<QColor, 5> RowColours;
};
// Told after each channel's points with the channels drawn so far and the channels to draw;
// false stops the drawing there (the export of a big table, which offers Cancel).
using DrawProgress = std::function<bool(int done, int total)>;

// Draws the present points in the window's rows, each channel within its panel: the shown
// channels in the stack's colours, or the plan's channels as the plan says; returns the colour
// of the last channel drawn.
QColor DrawPoints(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                  const table::ObservationTable& table, const ChannelPictureInputs& inputs,
                  const PointPens& pens, const PointPlan* plan = nullptr,
                  const DrawProgress* progress = nullptr);

// The overlays that are set, in this order, each starting in the colour of the last point with
// the context's pen width.
void DrawOverlays(OverlayContext& context, std::initializer_list<const OverlayPainter*> overlays);

// Draws everything except the cursor into a picture of the layout's size, with the layout's
// geometry, over a window already located (LocateWindow). False (nothing drawn) without data.
bool DrawChannelPicture(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                        const table::ObservationTable& table, const ChannelPictureInputs& inputs);

// The red cursor disc at the cursor cell, ringed in black and white, within its channel's panel.
void DrawCursor(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                const table::ObservationTable& table, const SymbolSettings& symbol);

}  // namespace zet::view
