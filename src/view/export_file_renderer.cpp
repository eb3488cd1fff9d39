#include "view/export_file_renderer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <cstdlib>
#include <memory>

#include "base/errors.h"
#include "base/text_file.h"
#include "view/export_layout.h"
#include "view/export_renderer.h"
#include "view/fit_overlay_renderer.h"

namespace zet::view {

void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zet-batch";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> application =
      std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

void WritePdf(const ViewState& view, const table::ObservationTable& table,
              const ExportInputs& inputs, const std::string& fileName) {
  const PictureLayout layout = LayOutExport(view, table, inputs.Settings, inputs.Kind);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // One picture pixel per device pixel at the resolution images draw text at, so the fonts
    // have the sizes of the JPEG.
    const int dpi = QImage(1, 1, QImage::Format_RGB32).logicalDpiX();
    QPdfWriter writer(&buffer);
    writer.setResolution(dpi);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(
        QPageSize(QSizeF(layout.Width * 72.0 / dpi, layout.Height * 72.0 / dpi), QPageSize::Point));
    QPainter painter(&writer);
    DrawExport(painter, layout, view, table, inputs);
  }
  base::ReplacingFile file(fileName);
  file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  file.Commit();
}

}  // namespace

void WriteExportFigure(const ViewState& view, const table::ObservationTable& table,
                       const ExportFigure& figure, const std::string& fileName) {
  EnsureGuiApplication();
  ExportInputs inputs;
  inputs.Settings = figure.Settings;
  inputs.Channel.Symbol = figure.Symbol;
  if (figure.AllInOne) inputs.Kind = PictureKind::AllInOne;
  if (figure.Fit != nullptr && figure.Normal != nullptr)
    inputs.Channel.Overlays.Fit = FitOverlay(*figure.Fit, *figure.Normal, figure.FitChannels);
  if (fileName.ends_with(".pdf")) {
    WritePdf(view, table, inputs, fileName);
    return;
  }
  const QImage image = RenderExport(view, table, inputs);
  if (image.isNull()) throw base::IoError(fileName, "no data to draw");
  WritePictureFile(image, fileName, "JPG");
}

}  // namespace zet::view
