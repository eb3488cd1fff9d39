#include "session/figures.h"

#include <algorithm>

#include "base/number_text.h"
#include "session/fit.h"
#include "session/periodogram_view.h"
#include "session/phase.h"
#include "table/data_file_writer.h"
#include "view/error_bar_settings.h"
#include "view/export_file_renderer.h"
#include "view/scaling.h"
#include "view/view_changes.h"

namespace zet::session {
namespace {

bool AnyRowBetween(const table::ObservationTable& table, base::Real start, base::Real end) {
  for (int r = 1; r <= table.RowCount; ++r)
    if (table.Time[r] >= start && table.Time[r] <= end) return true;
  return false;
}

int EffectiveDpi(const FigureRequest& request) {
  return request.Dpi > 0 ? request.Dpi : view::PageWidthDpi(request.Settings.ExportWidth);
}

}  // namespace

std::string FigureRefusal(const Workspace& work, const FigureRequest& request) {
  const table::ObservationTable& table = work.Table;
  if (request.Window && table.RowCount >= 1 && !request.Phase &&
      !AnyRowBetween(table, request.TimeStart, request.TimeEnd))
    return "no data from " + base::GeneralText(request.TimeStart) + " to " +
           base::GeneralText(request.TimeEnd) + ": the data span " +
           base::GeneralText(table.Time[1]) + " to " +
           base::GeneralText(table.Time[table.RowCount]);
  if (request.ErrorBars && !table::EvenChannelsHoldErrors(table)) return view::NoErrorChannelsText;
  if (request.BinnedMeans > 0 && !request.Phase) return "binned means need a phase picture";
  if (request.BinnedMeans > 0 && request.Style != view::FigureStyle::Paper)
    return "binned means are drawn in the paper style";
  return "";
}

Outcome SaveFigure(Workspace& work, const FigureRequest& request) {
  table::RefuseLoadedFile(request.File, work.Document.LoadedFiles);
  if (std::string refusal = FigureRefusal(work, request); !refusal.empty())
    return Outcome::Refuse(std::move(refusal));
  if (request.ErrorBars) table::ExtractErrorChannels(work.Table);
  if (request.Phase)
    if (Outcome folded = FoldTable(work, *request.Phase); folded.Refused()) return folded;
  view::ViewState& view = work.View;
  view.AllInOne = request.AllInOne;  // the ranges of the all-in-one picture
  view::ViewAfterLoad(view, work.Table);
  if (request.Phase) {
    view.PhaseCurveOn = true;
    view.TimeStart = -0.5L;
    view.TimeEnd = 1.5L;
    view.TimeWidth = 2;
  }
  view.NonReverseYAxis =
      request.Reverse ? !*request.Reverse : view::GrowsUpwards(view::NatureOf(view, work.Table, 1));
  if (request.Window) {
    view.TimeStart = request.TimeStart;
    view.TimeEnd = request.TimeEnd;
    view.TimeWidth = request.TimeEnd - request.TimeStart;
  }
  if (request.Window || request.Phase) {
    view.ScaleToWindow = true;
    view::LocateWindow(view, work.Table);
    view::Rescale(view, work.Table);
  }
  view::LocateWindow(view, work.Table);

  view::ExportFigure figure;
  figure.Settings = request.Settings;
  figure.Symbol = request.Symbol;
  figure.AllInOne = request.AllInOne;
  if (work.FitShown.On) {
    figure.Fit = &work.Fit;
    figure.Normal = &work.Normal;
    figure.FitChannels = FitChannels(work);
  }
  figure.Style = request.Style;
  if (request.Style == view::FigureStyle::Paper) {
    figure.Dpi = EffectiveDpi(request);
    const view::PaperScale scale = view::PaperScaleFor(figure.Dpi);
    figure.TextPixels = scale.TextPixels;
    figure.SymbolRadius = scale.SymbolRadius;
    figure.LineWidth = scale.LineWidth;
    figure.BinnedMeans = request.BinnedMeans;
  } else {
    figure.Dpi = request.Dpi;
  }
  view::WriteExportFigure(view, work.Table, figure, request.File);
  Outcome outcome;
  outcome.FilesWritten.push_back(request.File);
  return outcome;
}

Outcome SavePeriodogramFigure(const Workspace& work, const PeriodogramFigureRequest& request) {
  table::RefuseLoadedFile(request.File, work.Document.LoadedFiles);
  std::optional<analysis::PeriodogramCurve> curve = ReadPeriodogramCurve(request.Periodogram);
  if (curve && request.ByPeriod) curve = analysis::CurveByPeriod(*curve);
  if (!curve || curve->Frequency.size() < 2)
    return Outcome::Refuse(request.Periodogram +
                           (request.Spectrum ? " holds no spectrum" : " holds no periodogram"));
  view::PeriodogramFigure figure;
  figure.Width = request.Width;
  figure.Height = request.Height;
  figure.Dpi = request.Dpi;
  figure.Spectrum = request.Spectrum;
  figure.ByPeriod = request.ByPeriod;
  if (request.Style == view::FigureStyle::Paper) {
    if (figure.Dpi <= 0) figure.Dpi = view::PageWidthDpi(request.Width);
    figure.TextPixels = view::PaperScaleFor(figure.Dpi).TextPixels;
  }
  view::WritePeriodogramFigure(*curve, analysis::HighestPeaks(*curve, request.Peaks), figure,
                               request.File);
  Outcome outcome;
  outcome.FilesWritten.push_back(request.File);
  return outcome;
}

}  // namespace zet::session
