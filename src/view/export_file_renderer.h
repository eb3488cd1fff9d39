#pragma once
// The exported picture written to a file without a window: what zet-batch's "plot" calls. The
// header names no Qt type, so the shell's command can call it; the drawing itself needs QtGui.
#include <string>

#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "table/observation_table.h"
#include "view/export_settings.h"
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
};

// Fonts and painting on images need an application object; a shell has none: one on the
// offscreen platform is started when the process has none.
void EnsureGuiApplication();

// Draws the export of a located view and writes it: a vector PDF of the picture's size for a
// name ending in ".pdf", else a JPEG at quality 100; through a replacing file either way. Starts
// an application on the offscreen platform when the process has none (no display is needed).
// Throws base::IoError.
void WriteExportFigure(const ViewState& view, const table::ObservationTable& table,
                       const ExportFigure& figure, const std::string& fileName);

}  // namespace zet::view
