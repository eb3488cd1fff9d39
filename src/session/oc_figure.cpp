#include "session/oc_figure.h"

#include "session/timings.h"
#include "table/data_file_writer.h"
#include "view/export_file_renderer.h"
#include "view/oc_renderer.h"

namespace zet::session {

Outcome SaveOcFigure(const Workspace& work, const OcFigureRequest& request) {
  OcDiagramData data = OcDiagramOf(request.Timings, request.Quadratic);
  if (data.Result.Refused()) return data.Result;
  table::RefuseLoadedFile(request.File, work.Document.LoadedFiles);
  view::OcDiagram diagram;
  diagram.Timings = std::move(data.Timings);
  diagram.Fit = std::move(data.Fit);
  view::WriteOcFigure(diagram, request.Width, request.Height, request.File);
  Outcome outcome = data.Result;
  outcome.FilesWritten.push_back(request.File);
  return outcome;
}

}  // namespace zet::session
