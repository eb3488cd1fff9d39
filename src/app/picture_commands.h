#pragma once
// The commands that take the picture out of the program or shape how it is drawn: "Save Image
// As", "Save plt file", "&Print", "Symbol" and "Color".
#include <QImage>

#include "app/command_context.h"
#include "app/phase_commands.h"
#include "session/picture_export.h"
#include "view/export_renderer.h"

namespace zet::app {

inline constexpr const char* JpegSaveFilter = "jpeg|*.jpg";

// The picture scaled to the device's area (a printer's printable area), its aspect kept, at the
// area's top left.
void PrintImage(QPaintDevice& device, const QImage& image);

class PictureCommands {
 public:
  PictureCommands(CommandContext& context, PhaseCommands& phase);

  void SaveImageAs();
  void SavePltFile();
  void Print();
  void Symbol();
  void Color();
  void Captions();

  // The export as the window would draw it now with `settings`: the all-in-one export while "All
  // in one" is checked, else the stacked one.
  QImage ExportPicture(const view::ExportSettings& settings);

 private:
  // What ExportPicture draws with, gathered from the window and its records.
  view::ExportInputs ExportInputsOf(const view::ExportSettings& settings) const;

  CommandContext& context_;
  Workspace& work_;
  PhaseCommands& phase_;
  session::WindowPictureInputs WindowInputs();
};

}  // namespace zet::app
