#include "session/picture_export.h"

#include "table/data_file_writer.h"
#include "view/picture_layout.h"

namespace zet::session {

view::ExportInputs ExportInputsOf(const Workspace& work, const WindowPictureInputs& inputs,
                                  const view::ExportSettings& settings) {
  view::ExportInputs drawn;
  drawn.Channel = inputs.Channel;
  drawn.Settings = settings;
  drawn.Kind = view::ScreenPictureKind(work.View);
  drawn.AllInOne = inputs.AllInOne;
  drawn.PhaseZeroToTwo = work.PhaseRanges.Phase0To2;
  return drawn;
}

Outcome SaveImage(Workspace& work, const WindowPictureInputs& inputs, const ImageRequest& request) {
  view::ExportSettings settings = request.Settings;
  if (request.DisplaySize) {
    settings.ExportWidth = request.DisplayWidth;
    settings.ExportHeight = request.DisplayHeight;
  }
  Outcome outcome;
  const std::string name = view::JpegFileName(request.Chosen);
  table::RefuseLoadedFile(name, work.Document.LoadedFiles);
  view::ExportInputs drawn = ExportInputsOf(work, inputs, settings);
  // Encoding and writing the file is one step more than the channels.
  int steps = 1;
  if (request.GoOn)
    drawn.Progress = [&](int done, int channels) {
      steps = channels + 1;
      return request.GoOn(done, steps);
    };
  const auto image = view::RenderExport(work.View, work.Table, drawn);
  if (image.isNull()) return outcome;  // no data
  if (request.GoOn && !request.GoOn(steps - 1, steps)) return outcome;  // cancelled
  view::WritePictureFile(image, name, "JPG");
  // The window's picture and its layout were not touched: nothing to draw again.
  work.PictureSaved = true;
  outcome.FilesWritten.push_back(name);
  return outcome;
}

}  // namespace zet::session
