#pragma once
// The O-C diagram written to a file: zet-batch's "plot --oc" and the window's export of its O-C
// picture. It draws with the view's renderers, so it belongs to zet_session_figures.
#include <string>
#include <vector>

#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

struct OcFigureRequest {
  std::vector<std::string> Timings;  // the timings files
  bool Quadratic = false;
  std::string File;  // ".pdf": a vector PDF; anything else a JPEG at quality 100
  int Width = 0, Height = 0;
};
Outcome SaveOcFigure(const Workspace& work, const OcFigureRequest& request);

}  // namespace zet::session
