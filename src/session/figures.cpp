#include "session/figures.h"

#include "session/fit.h"
#include "table/data_file_writer.h"
#include "view/export_file_renderer.h"
#include "view/scaling.h"
#include "view/view_changes.h"

namespace zet::session {

Outcome SaveFigure(Workspace& work, const FigureRequest& request) {
  table::RefuseLoadedFile(request.File, work.Document.LoadedFiles);
  view::ViewState& view = work.View;
  view.AllInOne = request.AllInOne;  // the ranges of the all-in-one picture
  view::ViewAfterLoad(view, work.Table);
  if (request.Window) {
    view.TimeStart = request.TimeStart;
    view.TimeEnd = request.TimeEnd;
    view.TimeWidth = request.TimeEnd - request.TimeStart;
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
  view::WriteExportFigure(view, work.Table, figure, request.File);
  Outcome outcome;
  outcome.FilesWritten.push_back(request.File);
  return outcome;
}

}  // namespace zet::session
