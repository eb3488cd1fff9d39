#include "app/picture_commands.h"

#include <QPainter>
#include <QPrinter>

#include "app/dialogs.h"
#include "app/dialogs/captions_dialog.h"
#include "app/dialogs/picture_size_dialog.h"
#include "app/dialogs/symbol_dialog.h"
#include "app/file_commands.h"
#include "app/long_task.h"
#include "app/plot_picture.h"
#include "app/prompter.h"
#include "session/picture_export.h"
#include "session/plot_file.h"

namespace zet::app {

void PrintImage(QPaintDevice& device, const QImage& image) {
  QPainter painter(&device);
  const QRect area = painter.viewport();
  // An 800x400 image on a 1000x1000 area becomes 1000x500, leaving the lower half empty.
  const QSize size = image.size().scaled(area.size(), Qt::KeepAspectRatio);
  painter.setViewport(area.x(), area.y(), size.width(), size.height());
  // With the window set to the image's own rectangle, one image pixel is one logical unit, and the
  // painter does the scaling into the viewport.
  painter.setWindow(image.rect());
  painter.drawImage(0, 0, image);
}

PictureCommands::PictureCommands(CommandContext& context, PhaseCommands& phase)
    : context_(context), work_(context.Work()), phase_(phase) {}

void PictureCommands::Captions() {
  context_.Dialog().CaptionTexts.Open();
}

session::WindowPictureInputs PictureCommands::WindowInputs() {
  return {context_.ChannelInputs(), phase_.AllInOneInputs()};
}

QImage PictureCommands::ExportPicture(const view::ExportSettings& settings) {
  return view::RenderExport(work_.View, work_.Table,
                            session::ExportInputsOf(work_, WindowInputs(), settings));
}

void PictureCommands::SaveImageAs() {
  const std::optional<QString> chosen =
      context_.Ask().ChooseFileToSave({QString(), JpegSaveFilter, 1, QString()});
  if (!chosen) return;
  const std::optional<PictureSizeDialog::Confirmed> size =
      context_.Dialog().SizeDialog.Ask(work_.Export);
  if (!size) return;
  session::ImageRequest request;
  request.Chosen = LocalName(*chosen);
  request.Settings = size->Settings;
  request.DisplaySize = size->DisplaySize;
  request.DisplayWidth = context_.PictureSize().width();
  request.DisplayHeight = context_.PictureSize().height();
  const session::WindowPictureInputs inputs = WindowInputs();
  session::Outcome outcome;
  // A big table takes a while: drawn, encoded and written on the runner's thread.
  context_.LongWork().Run("Save Image As", [&](const LongTask::Progress& goOn) {
    request.GoOn = goOn;
    outcome = session::SaveImage(work_, inputs, request);
  });
  context_.Present(outcome);
}

void PictureCommands::SavePltFile() {
  if (!work_.Document.Opened) return;
  const std::optional<QString> chosen = context_.Ask().ChooseFileToSave({});
  if (!chosen) return;
  context_.Present(session::SavePlotFile(work_, LocalName(*chosen)));
}

void PictureCommands::Print() {
  // The labels are burnt into a copy; the window's picture never holds them. The paper style
  // prints its figure at the export's size instead.
  const QImage labelled = work_.Export.PaperStyle
                              ? session::PaperFigureOf(work_, WindowInputs(), work_.Export)
                              : context_.LabelledPicture();
  if (labelled.isNull()) return;
  QPrinter printer;
  if (!context_.Ask().ChoosePrinter(printer)) return;
  PrintImage(printer, labelled);
}

void PictureCommands::Symbol() {
  const SymbolDialog::ColourQuestion chooseColour = [this](const QColor& initial) {
    return context_.Ask().ChooseColour(initial);
  };
  if (!context_.Dialog().SymbolSettings.Ask(work_.Symbol, chooseColour)) return;
  context_.Present(Changes(session::View));
}

void PictureCommands::Color() {
  view::Rgb& colour = work_.Symbol.DrawingColour;
  if (const std::optional<QColor> chosen =
          context_.Ask().ChooseColour(QColor(colour.R, colour.G, colour.B)))
    colour = {chosen->red(), chosen->green(), chosen->blue()};
}

}  // namespace zet::app
