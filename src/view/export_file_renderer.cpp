#include "view/export_file_renderer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#ifdef ZET_WITH_SVG
#include <QSvgGenerator>
#endif

#include "base/errors.h"
#include "base/text_file.h"
#include "view/export_layout.h"
#include "view/export_renderer.h"
#include "view/fit_overlay_renderer.h"
#include "view/oc_renderer.h"
#include "view/paper_renderer.h"
#include "view/periodogram_renderer.h"

namespace zet::view {

namespace {

QtMessageHandler previousHandler = nullptr;

// A shell over ssh or in a batch job has no XDG_RUNTIME_DIR; Qt's note about it on every picture
// would read like a fault of the command.
void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
  if (type == QtWarningMsg && message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set"))
    return;
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  previousHandler = qInstallMessageHandler(QuietAboutRuntimeFolder);
  static int argc = 1;
  static char name[] = "zet-batch";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> application =
      std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

void WriteBytes(const QByteArray& bytes, const std::string& fileName) {
  base::ReplacingFile file(fileName);
  file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  file.Commit();
}

// A picture of a size drawn on any paint device: the export, the paper figure, the periodogram.
struct Drawing {
  int Width = 0;
  int Height = 0;
  // The resolution of a PDF page: the figure's own where it was given one, else the one images
  // draw text at, so the fonts have the sizes of the JPEG.
  int PageDpi = 0;
  std::function<bool(QPainter&)> Draw;
};

void WritePdf(const Drawing& drawing, const std::string& fileName) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    const int resolution =
        drawing.PageDpi > 0 ? drawing.PageDpi : QImage(1, 1, QImage::Format_RGB32).logicalDpiX();
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(
        QPageSize(QSizeF(drawing.Width * 72.0 / resolution, drawing.Height * 72.0 / resolution),
                  QPageSize::Point));
    QPainter painter(&writer);
    drawing.Draw(painter);
  }
  WriteBytes(bytes, fileName);
}

void WriteSvg(const Drawing& drawing, int dpi, const std::string& fileName) {
#ifdef ZET_WITH_SVG
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(drawing.Width, drawing.Height));
    generator.setViewBox(QRect(0, 0, drawing.Width, drawing.Height));
    // The printed size where the figure has a resolution; else Qt's own 90 per inch, at which
    // an SVG is read back at the picture's pixels.
    generator.setResolution(dpi > 0 ? dpi : 90);
    generator.setTitle("ZET figure");
    QPainter painter(&generator);
    drawing.Draw(painter);
  }
  // The generator declares millimetres with six digits, which read back a pixel short; a
  // picture without a resolution declares its pixels.
  if (dpi <= 0) {
    const qsizetype width = bytes.indexOf(" width=\"");
    const qsizetype end = width < 0 ? -1 : bytes.indexOf("\n", width);
    if (end > width)
      bytes.replace(width, end - width,
                    QByteArray(" width=\"") + QByteArray::number(drawing.Width) + "\" height=\"" +
                        QByteArray::number(drawing.Height) + "\"");
  }
  WriteBytes(bytes, fileName);
#else
  (void)drawing;
  (void)dpi;
  throw base::IoError(fileName, "this build writes no SVG (Qt SVG was not found)");
#endif
}

void WriteImage(const Drawing& drawing, int dpi, FigureFormat format, const std::string& fileName) {
  QImage image(drawing.Width, drawing.Height, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    if (!drawing.Draw(painter)) throw base::IoError(fileName, "no data to draw");
  }
  if (dpi > 0) SetImageDpi(image, dpi);
  WritePictureFile(image, fileName, format == FigureFormat::Png ? "PNG" : "JPG");
}

FigureFormat FormatOrRefuse(const std::string& fileName) {
  const std::optional<FigureFormat> format = FigureFormatOf(fileName);
  if (!format)
    throw base::IoError(fileName, std::string("the name ends in none of ") + FigureFormatsText);
  return *format;
}

void WriteDrawing(const Drawing& drawing, int dpi, FigureFormat format,
                  const std::string& fileName) {
  switch (format) {
    case FigureFormat::Pdf:
      WritePdf(drawing, fileName);
      return;
    case FigureFormat::Svg:
      WriteSvg(drawing, dpi, fileName);
      return;
    case FigureFormat::Jpeg:
    case FigureFormat::Png:
      WriteImage(drawing, dpi, format, fileName);
      return;
  }
}

}  // namespace

void WriteExportFigure(const ViewState& view, const table::ObservationTable& table,
                       const ExportFigure& figure, const std::string& fileName) {
  const FigureFormat format = FormatOrRefuse(fileName);
  EnsureGuiApplication();
  ExportInputs inputs;
  inputs.Settings = figure.Settings;
  inputs.Channel.Symbol = figure.Symbol;
  if (figure.AllInOne) inputs.Kind = PictureKind::AllInOne;
  if (figure.Fit != nullptr && figure.Normal != nullptr)
    inputs.Channel.Overlays.Fit = FitOverlay(*figure.Fit, *figure.Normal, figure.FitChannels);
  PaperInputs paper;
  paper.Channel = inputs.Channel;
  paper.TextPixels = figure.TextPixels;
  paper.SymbolRadius = figure.SymbolRadius;
  paper.LineWidth = figure.LineWidth;
  paper.Colour = figure.Settings.Colour;
  paper.BinnedMeans = figure.BinnedMeans;

  if (figure.Style == FigureStyle::Paper) {
    WritePaperFigure(view, table, paper, figure.AllInOne, figure.Settings.ExportWidth,
                     figure.Settings.ExportHeight, figure.Dpi, fileName);
    return;
  }
  Drawing drawing;
  drawing.Width = figure.Settings.ExportWidth;
  drawing.Height = figure.Settings.ExportHeight;
  const PictureLayout layout = LayOutExport(view, table, figure.Settings, inputs.Kind);
  drawing.Draw = [&, layout](QPainter& painter) {
    return DrawExport(painter, layout, view, table, inputs);
  };
  WriteDrawing(drawing, figure.Dpi, format, fileName);
}

void WritePaperFigure(const ViewState& view, const table::ObservationTable& table,
                      const PaperInputs& inputs, bool allInOne, int width, int height, int dpi,
                      const std::string& fileName) {
  const FigureFormat format = FormatOrRefuse(fileName);
  EnsureGuiApplication();
  Drawing drawing;
  drawing.Width = width;
  drawing.Height = height;
  drawing.PageDpi = dpi;
  const PictureLayout layout = LayOutPaperFigure(
      view, table, width, height, allInOne ? PictureKind::AllInOne : PictureKind::Stacked, inputs);
  drawing.Draw = [&, layout](QPainter& painter) {
    return DrawPaperFigure(painter, layout, view, table, inputs);
  };
  WriteDrawing(drawing, dpi, format, fileName);
}

void WritePeriodogramFigure(const analysis::PeriodogramCurve& curve,
                            const std::vector<analysis::PeriodogramPeak>& peaks,
                            const PeriodogramFigure& figure, const std::string& fileName) {
  const FigureFormat format = FormatOrRefuse(fileName);
  EnsureGuiApplication();
  Drawing drawing;
  drawing.Width = figure.Width;
  drawing.Height = figure.Height;
  drawing.PageDpi = figure.Dpi;
  const PeriodogramMapping mapping =
      MapPeriodogram(curve, figure.Width, figure.Height, figure.TextPixels);
  drawing.Draw = [&](QPainter& painter) {
    if (figure.TextPixels > 0) painter.setFont(PaperFont(figure.TextPixels));
    DrawPeriodogram(painter, mapping, curve, peaks, figure.Width, figure.Height,
                    figure.Spectrum ? SpectrumValueTitle : PeriodogramValueTitle,
                    figure.ByPeriod ? PeriodogramPeriodTitle : PeriodogramFrequencyTitle);
    return true;
  };
  WriteDrawing(drawing, figure.Dpi, format, fileName);
}

void WriteOcFigure(const OcDiagram& diagram, int width, int height, const std::string& fileName) {
  const FigureFormat format = FormatOrRefuse(fileName);
  EnsureGuiApplication();
  Drawing drawing;
  drawing.Width = width;
  drawing.Height = height;
  const OcMapping mapping = MapOcDiagram(diagram, width, height);
  drawing.Draw = [&](QPainter& painter) {
    DrawOcDiagram(painter, mapping, diagram, width, height);
    return true;
  };
  WriteDrawing(drawing, 0, format, fileName);
}

}  // namespace zet::view
