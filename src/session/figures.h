#pragma once
// The exported picture as an operation, drawn without a window: zet-batch's "plot". It draws
// with the view's renderers, so it is the library zet_session_figures (QtGui), apart from the
// Qt-free zet_session.
#include <string>

#include "session/outcome.h"
#include "session/workspace.h"
#include "view/export_settings.h"
#include "view/symbol_settings.h"

namespace zet::session {

struct FigureRequest {
  std::string File;  // ".pdf": a vector PDF; anything else a JPEG at quality 100
  view::ExportSettings Settings;
  view::SymbolSettings Symbol;
  bool AllInOne = false;
  // The time window; without it all rows.
  bool Window = false;
  base::Real TimeStart = 0, TimeEnd = 0;
};

// The picture of the loaded table at the request's size, with the workspace's fit while it is
// shown (channels as the fit covers them).
Outcome SaveFigure(Workspace& work, const FigureRequest& request);

}  // namespace zet::session
