#pragma once
// The figure for print: each panel in its own frame with ticks inside, tick values on every
// value axis and on the time axis kept inside the picture, the axis titles and the panel names
// from the table, points and overlays clipped to their own panel, error bars, and the binned
// means of a phase curve. A function of a QPainter, so images, PDF and SVG draw the same.
#include <QFont>
#include <QPainter>

#include "table/observation_table.h"
#include "view/all_in_one_renderer.h"
#include "view/channel_renderer.h"
#include "view/paper_layout.h"
#include "view/view_state.h"

namespace zet::view {

struct PaperInputs {
  ChannelPictureInputs Channel;  // symbol and overlays (the fit)
  AllInOneInputs AllInOne;
  int TextPixels = 24;   // the height of the texts
  int SymbolRadius = 3;  // the points' disc
  int LineWidth = 2;     // frame, ticks, error bars, curves
  bool Colour = false;
  // While the phase curve is shown: the means of this many equal bins of phase over the points,
  // with their errors; 0 for none.
  int BinnedMeans = 0;
  DrawProgress Progress;
};

// Above this many points in the window a vector figure holds its points as one image.
inline constexpr long VectorPointLimit = 200000;

// The points' colour under binned means in black and white.
inline constexpr Rgb BinnedPointGrey{150, 150, 150};

// The font of every text of the figure: a sans serif of `pixels` height.
QFont PaperFont(int pixels);

// The margins that the titles and tick values of this figure need, measured in its font.
PaperMargins PaperMarginsOf(const ViewState& view, const table::ObservationTable& table,
                            const PaperInputs& inputs);
PictureLayout LayOutPaperFigure(const ViewState& view, const table::ObservationTable& table,
                                int width, int height, PictureKind kind, const PaperInputs& inputs);

// Draws the figure into a picture laid out by LayOutPaperFigure over a window already located;
// false (nothing drawn) without data.
bool DrawPaperFigure(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                     const table::ObservationTable& table, const PaperInputs& inputs);

// Lays out and draws the figure into a new image, with `dpi` (when above 0) as its resolution;
// a null image without data.
QImage RenderPaperFigure(const ViewState& view, const table::ObservationTable& table,
                         const PaperInputs& inputs, PictureKind kind, int width, int height,
                         int dpi);

}  // namespace zet::view
