#include "session/plot_file.h"

#include "base/text_file.h"
#include "table/data_file_writer.h"
#include "view/plot_file.h"

namespace zet::session {

Outcome SavePlotFile(const Workspace& work, const std::string& chosen) {
  const std::string name = view::PlotFileName(chosen);
  table::RefuseLoadedFile(name, work.Document.LoadedFiles);
  base::ReplacingFile file(name);
  file.Write(view::PlotFileText(work.Table));
  file.Commit();
  Outcome outcome;
  outcome.FilesWritten.push_back(name);
  return outcome;
}

}  // namespace zet::session
