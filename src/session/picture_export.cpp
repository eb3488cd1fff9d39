#include "session/picture_export.h"

#include "table/data_file_writer.h"
#include "view/export_file_renderer.h"
#include "view/figure_style.h"
#include "view/paper_renderer.h"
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

namespace {

view::PaperInputs PaperInputsOf(const WindowPictureInputs& inputs,
                                const view::ExportSettings& settings) {
  view::PaperInputs paper;
  paper.Channel = inputs.Channel;
  paper.AllInOne = inputs.AllInOne;
  const view::PaperScale scale = view::PaperScaleFor(view::PageWidthDpi(settings.ExportWidth));
  paper.TextPixels = scale.TextPixels;
  paper.SymbolRadius = scale.SymbolRadius;
  paper.LineWidth = scale.LineWidth;
  paper.Colour = settings.Colour;
  paper.BinnedMeans = settings.BinnedMeans;
  return paper;
}

Outcome SavePaperFigure(Workspace& work, const WindowPictureInputs& inputs,
                        const ImageRequest& request, const view::ExportSettings& settings) {
  Outcome outcome;
  const std::optional<view::FigureFormat> chosen = view::FigureFormatOf(request.Chosen);
  const std::string name = chosen ? request.Chosen : view::JpegFileName(request.Chosen);
  const view::FigureFormat format = chosen.value_or(view::FigureFormat::Jpeg);
  table::RefuseLoadedFile(name, work.Document.LoadedFiles);
  view::PaperInputs paper = PaperInputsOf(inputs, settings);
  const int dpi = view::PageWidthDpi(settings.ExportWidth);
  const view::PictureKind kind = view::ScreenPictureKind(work.View);
  if (format == view::FigureFormat::Pdf || format == view::FigureFormat::Svg) {
    if (work.Table.RowCount < 1) return outcome;
    view::WritePaperFigure(work.View, work.Table, paper, kind == view::PictureKind::AllInOne,
                           settings.ExportWidth, settings.ExportHeight, dpi, name);
  } else {
    int steps = 1;
    if (request.GoOn)
      paper.Progress = [&](int done, int channels) {
        steps = channels + 1;
        return request.GoOn(done, steps);
      };
    const QImage image = view::RenderPaperFigure(work.View, work.Table, paper, kind,
                                                 settings.ExportWidth, settings.ExportHeight, dpi);
    if (image.isNull()) return outcome;
    if (request.GoOn && !request.GoOn(steps - 1, steps)) return outcome;  // cancelled
    view::WritePictureFile(image, name, format == view::FigureFormat::Png ? "PNG" : "JPG");
  }
  work.PictureSaved = true;
  outcome.FilesWritten.push_back(name);
  return outcome;
}

}  // namespace

QImage PaperFigureOf(const Workspace& work, const WindowPictureInputs& inputs,
                     const view::ExportSettings& settings) {
  return view::RenderPaperFigure(work.View, work.Table, PaperInputsOf(inputs, settings),
                                 view::ScreenPictureKind(work.View), settings.ExportWidth,
                                 settings.ExportHeight, view::PageWidthDpi(settings.ExportWidth));
}

Outcome SaveImage(Workspace& work, const WindowPictureInputs& inputs, const ImageRequest& request) {
  view::ExportSettings settings = request.Settings;
  if (request.DisplaySize) {
    settings.ExportWidth = request.DisplayWidth;
    settings.ExportHeight = request.DisplayHeight;
  }
  if (settings.PaperStyle) return SavePaperFigure(work, inputs, request, settings);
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
  if (image.isNull()) return outcome;                                   // no data
  if (request.GoOn && !request.GoOn(steps - 1, steps)) return outcome;  // cancelled
  view::WritePictureFile(image, name, "JPG");
  // The window's picture and its layout were not touched: nothing to draw again.
  work.PictureSaved = true;
  outcome.FilesWritten.push_back(name);
  return outcome;
}

}  // namespace zet::session
