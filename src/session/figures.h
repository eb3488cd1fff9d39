#pragma once
// The exported picture as an operation, drawn without a window: zet-batch's "plot". It draws
// with the view's renderers, so it is the library zet_session_figures (QtGui), apart from the
// Qt-free zet_session.
#include <optional>
#include <string>

#include "analysis/ephemeris.h"
#include "session/outcome.h"
#include "session/workspace.h"
#include "view/export_settings.h"
#include "view/figure_style.h"
#include "view/symbol_settings.h"

namespace zet::session {

struct FigureRequest {
  std::string File;  // the format by its extension (view::FigureFormatOf)
  view::ExportSettings Settings;
  view::SymbolSettings Symbol;
  bool AllInOne = false;
  // The time window; without it all rows.
  bool Window = false;
  base::Real TimeStart = 0, TimeEnd = 0;
  view::FigureStyle Style = view::FigureStyle::Screen;
  int Dpi = 0;  // the printed resolution; 0: the paper style takes the page width's
  // Larger values up or down; without it by the kind of the values (view::NatureOf).
  std::optional<bool> Reverse;
  // The even channels drawn as the errors of the odd ones.
  bool ErrorBars = false;
  // The phase picture of these elements instead of the times.
  std::optional<analysis::PhaseElements> Phase;
  int BinnedMeans = 0;  // with Phase in the paper style: means of this many phase bins
};

// Why the request cannot be drawn on this table, before anything is changed: a window that
// holds no row (named with the data's range), error bars without error channels, binned means
// without a phase picture or in the export's style; empty when it can.
std::string FigureRefusal(const Workspace& work, const FigureRequest& request);

// The picture of the loaded table at the request's size, with the workspace's fit while it is
// shown (channels as the fit covers them).
Outcome SaveFigure(Workspace& work, const FigureRequest& request);

struct PeriodogramFigureRequest {
  std::string Periodogram;  // a ".dat" periodogram as the scans write it
  bool Spectrum = false;    // Periodogram is an amplitude spectrum or spectral window
  bool ByPeriod = false;    // the period on the axis instead of the frequency
  std::string File;
  int Width = 1957, Height = 1400;
  view::FigureStyle Style = view::FigureStyle::Screen;
  int Dpi = 0;
  int Peaks = 5;  // the highest peaks marked
};
// The periodogram's theta, or the spectrum's amplitude, against frequency with its highest
// peaks marked.
Outcome SavePeriodogramFigure(const Workspace& work, const PeriodogramFigureRequest& request);

}  // namespace zet::session
