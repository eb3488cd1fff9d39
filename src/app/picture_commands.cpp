#include "app/picture_commands.h"

#include <QPainter>
#include <QPrinter>

#include "app/dialogs/captions_dialog.h"
#include "app/dialogs/picture_size_dialog.h"
#include "app/dialogs/symbol_dialog.h"
#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/plot_picture.h"
#include "session/picture_export.h"
#include "session/plot_file.h"

namespace zet::app {

void PrintImage(QPaintDevice& device, const QImage& image) {
  QPainter painter(&device);
  const QRect area = painter.viewport();
  const QSize size = image.size().scaled(area.size(), Qt::KeepAspectRatio);
  painter.setViewport(area.x(), area.y(), size.width(), size.height());
  painter.setWindow(image.rect());
  painter.drawImage(0, 0, image);
}

PictureCommands::PictureCommands(MainWindow& window) : window_(window) {}

PictureCommands::~PictureCommands() = default;

PictureSizeDialog& PictureCommands::SizeDialog() {
  if (size_ == nullptr) size_ = new PictureSizeDialog(&window_);
  return *size_;
}

SymbolDialog& PictureCommands::SymbolSettings() {
  if (symbol_ == nullptr) symbol_ = new SymbolDialog(&window_);
  return *symbol_;
}

CaptionsDialog& PictureCommands::CaptionTexts() {
  if (captions_ == nullptr)
    captions_ = new CaptionsDialog(
        &window_, window_.Work().Captions, [this] { window_.ShowCaptions(); },
        [this](const QFont& font) { return window_.Ask().ChooseFont(font); });
  return *captions_;
}

void PictureCommands::Captions() {
  CaptionTexts().Open();
}

session::WindowPictureInputs PictureCommands::WindowInputs() {
  return {window_.ChannelInputs(), window_.Phase().AllInOneInputs()};
}

QImage PictureCommands::ExportPicture(const view::ExportSettings& settings) {
  const Workspace& work = window_.Work();
  return view::RenderExport(work.View, work.Table,
                            session::ExportInputsOf(work, WindowInputs(), settings));
}

void PictureCommands::SaveImageAs() {
  Workspace& work = window_.Work();
  const std::optional<QString> chosen =
      window_.Ask().ChooseFileToSave({QString(), JpegSaveFilter, 1, QString()});
  if (!chosen) return;
  const std::optional<PictureSizeDialog::Confirmed> size = SizeDialog().Ask(work.Export);
  if (!size) return;
  session::ImageRequest request{LocalName(*chosen), size->Settings, size->DisplaySize};
  request.DisplayWidth = window_.Picture()->width();
  request.DisplayHeight = window_.Picture()->height();
  const session::WindowPictureInputs inputs = WindowInputs();
  session::Outcome outcome;
  // A big table takes a while: drawn, encoded and written on the runner's thread.
  window_.LongWork().Run("Save Image As", [&](const LongTask::Progress& goOn) {
    request.GoOn = goOn;
    outcome = session::SaveImage(work, inputs, request);
  });
  window_.Present(outcome);
}

void PictureCommands::SavePltFile() {
  Workspace& work = window_.Work();
  if (!work.Document.Opened) return;
  const std::optional<QString> chosen = window_.Ask().ChooseFileToSave({});
  if (!chosen) return;
  window_.Present(session::SavePlotFile(work, LocalName(*chosen)));
}

void PictureCommands::Print() {
  // The labels are burnt into a copy; the window's picture never holds them.
  const QImage labelled = window_.LabelledPicture();
  if (labelled.isNull()) return;
  QPrinter printer;
  if (!window_.Ask().ChoosePrinter(printer)) return;
  PrintImage(printer, labelled);
}

void PictureCommands::Symbol() {
  const SymbolDialog::ColourQuestion chooseColour = [this](const QColor& initial) {
    return window_.Ask().ChooseColour(initial);
  };
  if (!SymbolSettings().Ask(window_.Work().Symbol, chooseColour)) return;
  session::Outcome drawn;
  drawn.Add(session::View);
  window_.Present(drawn);
}

void PictureCommands::Color() {
  view::Rgb& colour = window_.Work().Symbol.DrawingColour;
  if (const std::optional<QColor> chosen =
          window_.Ask().ChooseColour(QColor(colour.R, colour.G, colour.B)))
    colour = {chosen->red(), chosen->green(), chosen->blue()};
}

}  // namespace zet::app
