#pragma once
// The exported picture written to a file without a window: what zet-batch's "plot" calls. The
// header names no Qt type, so the shell's command can call it; the drawing itself needs QtGui.
#include <string>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "analysis/periodogram_peaks.h"
#include "table/observation_table.h"
#include "view/export_settings.h"
#include "view/figure_style.h"
#include "view/symbol_settings.h"
#include "view/view_state.h"

namespace zet::view {

struct ExportFigure {
  ExportSettings Settings;
  SymbolSettings Symbol;
  bool AllInOne = false;  // the all-in-one export instead of the stack
  // The fit overlay, when a fit of channels 1 .. FitChannels is to be drawn.
  const analysis::FitSettings* Fit = nullptr;
  const analysis::NormalSystem* Normal = nullptr;
  int FitChannels = 0;
  // The figure for print instead of the export's picture, at the export's size.
  FigureStyle Style = FigureStyle::Screen;
  int Dpi = 0;  // the resolution written into PNG, PDF and SVG files; 0 for none given
  int TextPixels = 24;
  int SymbolRadius = 3;
  int LineWidth = 2;
  int BinnedMeans = 0;  // phase pictures of the paper style: bins of the means drawn
};

// Fonts and painting on images need an application object; a shell has none: one on the
// offscreen platform is started when the process has none.
void EnsureGuiApplication();

// Draws the export of a located view and writes it in the format of the name's extension
// (FigureFormatOf): a JPEG at quality 100, a lossless PNG, a vector PDF or SVG of the picture's
// size (the paper style's PDF page is the figure at `Dpi`); through a replacing file always.
// Starts an application on the offscreen platform when the process has none (no display is
// needed). Throws base::IoError, also for a name of no known format.
void WriteExportFigure(const ViewState& view, const table::ObservationTable& table,
                       const ExportFigure& figure, const std::string& fileName);

struct PaperInputs;
// The paper figure of `inputs` (paper_renderer.h) at width x height, written as
// WriteExportFigure writes it; the window's export with its own overlays.
void WritePaperFigure(const ViewState& view, const table::ObservationTable& table,
                      const PaperInputs& inputs, bool allInOne, int width, int height, int dpi,
                      const std::string& fileName);

struct PeriodogramFigure {
  int Width = 1200;
  int Height = 800;
  int Dpi = 0;
  int TextPixels = 0;     // 0: the window's font and margins
  bool Spectrum = false;  // an amplitude spectrum or spectral window: "Amplitude" upwards
  bool ByPeriod = false;  // the curve holds periods (analysis::CurveByPeriod)
};
// The periodogram picture with its highest peaks marked, written as WriteExportFigure writes.
void WritePeriodogramFigure(const analysis::PeriodogramCurve& curve,
                            const std::vector<analysis::PeriodogramPeak>& peaks,
                            const PeriodogramFigure& figure, const std::string& fileName);

struct OcDiagram;
// The O-C diagram at width x height, written as WriteExportFigure writes.
void WriteOcFigure(const OcDiagram& diagram, int width, int height, const std::string& fileName);

}  // namespace zet::view
