#pragma once
// "Save Image As" as an operation: what the window's export draws and where it is written. It
// draws with the renderers (QtGui), so it belongs to zet_session_figures with figures.cpp; the
// window hands in what only it gathers, the overlays of its commands.
#include <functional>
#include <string>

#include "session/outcome.h"
#include "session/workspace.h"
#include "view/export_renderer.h"

namespace zet::session {

// What the window shows besides the records: the channel picture's symbol and overlays, the
// colouring and lines of the all-in-one picture.
struct WindowPictureInputs {
  view::ChannelPictureInputs Channel;
  view::AllInOneInputs AllInOne;
};

// What the export draws as the window would draw it now with `settings`: the all-in-one export
// while "All in one" is checked, else the stacked one.
view::ExportInputs ExportInputsOf(const Workspace& work, const WindowPictureInputs& inputs,
                                  const view::ExportSettings& settings);

// The paper figure of what the window shows, at the settings' size, as "Print" prints it while
// "paper style" is checked; a null image without data.
QImage PaperFigureOf(const Workspace& work, const WindowPictureInputs& inputs,
                     const view::ExportSettings& settings);

struct ImageRequest {
  // The name as chosen; ".jpg" is added unless it names a JPEG, or with "paper style" unless its
  // extension names a format of the figures (view::FigureFormatOf).
  std::string Chosen;
  view::ExportSettings Settings;
  bool DisplaySize = false;  // "use display's property": the window picture's size, which is
  int DisplayWidth = 0;      // this
  int DisplayHeight = 0;
  // Called as the points go down channel by channel and once more before the file is written;
  // false stops the export and nothing is written.
  std::function<bool(int done, int total)> GoOn;
};
// The export written as a JPEG at quality 100, or with "paper style" the figure for print in
// the format of its name; the picture counts as saved. Nothing without data.
Outcome SaveImage(Workspace& work, const WindowPictureInputs& inputs, const ImageRequest& request);

}  // namespace zet::session
