#include "app/picture_commands.h"

#include <QPainter>
#include <QPrinter>

#include "app/dialogs/captions_dialog.h"
#include "app/dialogs/picture_size_dialog.h"
#include "app/dialogs/symbol_dialog.h"
#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/plot_picture.h"
#include "view/plot_file.h"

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
    captions_ =
        new CaptionsDialog(&window_,
                           {window_.FigureCaptionLabel(), window_.VerticalTitleLabel(),
                            window_.HorizontalTitleLabel()},
                           [this](const QFont& font) { return window_.Ask().ChooseFont(font); });
  return *captions_;
}

void PictureCommands::Captions() {
  CaptionTexts().Open();
}

view::ExportInputs PictureCommands::ExportInputsOf(const view::ExportSettings& settings) const {
  const Workspace& work = window_.Work();
  view::ExportInputs inputs;
  inputs.Channel = window_.ChannelInputs();
  inputs.Settings = settings;
  inputs.Kind = view::ScreenPictureKind(work.View);
  inputs.AllInOne = window_.Phase().AllInOneInputs();
  inputs.PhaseZeroToTwo = work.PhaseRanges.Phase0To2;
  return inputs;
}

QImage PictureCommands::ExportPicture(const view::ExportSettings& settings) {
  return view::RenderExport(window_.Work().View, window_.Work().Table, ExportInputsOf(settings));
}

void PictureCommands::SaveImageAs() {
  Workspace& work = window_.Work();
  const std::optional<QString> chosen =
      window_.Ask().ChooseFileToSave({QString(), JpegSaveFilter, 1, QString()});
  if (!chosen) return;
  const std::optional<PictureSizeDialog::Confirmed> size = SizeDialog().Ask(work.Export);
  if (!size) return;
  view::ExportSettings settings = size->Settings;
  if (size->DisplaySize) {
    settings.ExportWidth = window_.Picture()->width();
    settings.ExportHeight = window_.Picture()->height();
  }
  const std::string fileName = view::JpegFileName(LocalName(*chosen));
  view::ExportInputs inputs = ExportInputsOf(settings);
  bool written = false;
  // A big table takes a while: drawn, encoded and written on the runner's thread.
  window_.LongWork().Run("Save Image As", [&](const LongTask::Progress& goOn) {
    // The points go down channel by channel; encoding and writing the file is one step more.
    int steps = 1;
    inputs.Progress = [&](int done, int channels) {
      steps = channels + 1;
      return goOn(done, steps);
    };
    const QImage image = view::RenderExport(work.View, work.Table, inputs);
    if (image.isNull() || !goOn(steps - 1, steps)) return;  // no data, or cancelled
    view::WritePictureFile(image, fileName, "JPG");
    written = true;
  });
  // The window's picture and its layout were not touched: nothing to draw again.
  if (written) work.PictureSaved = true;
}

void PictureCommands::SavePltFile() {
  Workspace& work = window_.Work();
  if (!work.Document.Opened) return;
  const std::optional<QString> chosen = window_.Ask().ChooseFileToSave({});
  if (!chosen) return;
  view::WritePlotFile(work.Table, view::PlotFileName(LocalName(*chosen)));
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
  if (SymbolSettings().Ask(window_.Work().Symbol, chooseColour)) window_.Redraw();
}

void PictureCommands::Color() {
  view::Rgb& colour = window_.Work().Symbol.DrawingColour;
  if (const std::optional<QColor> chosen =
          window_.Ask().ChooseColour(QColor(colour.R, colour.G, colour.B)))
    colour = {chosen->red(), chosen->green(), chosen->blue()};
}

}  // namespace zet::app
