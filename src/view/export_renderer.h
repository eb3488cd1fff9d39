#pragma once
// The exported picture: the current view redrawn at the size dialog's size, with its margins,
// fonts, dots and pens, for "Save Image As", printing and zet-batch. It shares the points and
// overlays of the screen picture (DrawPoints, the overlay painters) and lays out on its own, so
// the window's picture and layout stay as they were.
#include <QImage>
#include <QPainter>
#include <string>

#include "table/observation_table.h"
#include "view/all_in_one_renderer.h"
#include "view/channel_renderer.h"
#include "view/export_settings.h"
#include "view/picture_layout.h"
#include "view/view_state.h"

namespace zet::view {

struct ExportInputs {
  ChannelPictureInputs Channel;  // symbol, drawing colour, overlays (the extremum is left out)
  ExportSettings Settings;
  PictureKind Kind = PictureKind::Stacked;  // AllInOne while "All in one" is checked
  AllInOneInputs AllInOne;                  // the colouring and lines of the all-in-one picture
  bool PhaseZeroToTwo = false;              // "Phase 0..2": the stack's "m" and "Phase ***" words
  // Told as the points go down, channel by channel; false stops the drawing and leaves the
  // picture unfinished, for the caller to drop.
  DrawProgress Progress;
};

// The tick label text of the export: k * step in the general form with "." as the decimal point,
// and for a step below 1 padded to L digits before the point and d after it (L the digits of
// |timeEnd|, d those of the step).
std::string ExportTickLabel(Real value, Real step, Real timeEnd);

// The first tick index for (TimeStart - 5 / PixelsPerTime) / step: truncated in the stack; in
// the all-in-one export truncated after adding 0.801, and one lower when that is negative.
Real ExportFirstTickIndex(PictureKind kind, Real index);

// Draw the stacked export, or the all-in-one export (every channel in the one panel with the
// all-in-one picture's order and colours, "Phase" under it in the phase picture), into a
// picture laid out by LayOutExport of that kind. False (nothing drawn) without data.
bool DrawStackedExport(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                       const table::ObservationTable& table, const ExportInputs& inputs);
bool DrawAllInOneExport(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                        const table::ObservationTable& table, const ExportInputs& inputs);
// The one of the two that the layout's kind names.
bool DrawExport(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                const table::ObservationTable& table, const ExportInputs& inputs);

// Lays out and draws the export of inputs.Kind into a new image of the settings' size, over a
// window already located; a null image without data.
QImage RenderExport(const ViewState& view, const table::ObservationTable& table,
                    const ExportInputs& inputs);

// Records `dpi` dots per inch as the image's resolution, which PNG and JPEG files keep.
void SetImageDpi(QImage& image, int dpi);

// Encodes `image` in `format` ("JPG" at quality 100, "PNG", "BMP", ...) in memory and writes it
// through a replacing file, so a failed write keeps the old file; throws base::IoError.
void WritePictureFile(const QImage& image, const std::string& fileName, const char* format);

}  // namespace zet::view
