#include <ostream>
#include <variant>

#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/fit_options.h"
#include "cli/import_options.h"
#include "cli/output_name.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/figures.h"
#include "session/fit.h"
#include "session/oc_figure.h"
#include "session/plot_file.h"
#include "table/document.h"
#include "view/export_settings.h"
#include "view/figure_style.h"

namespace zet::cli {

namespace {

constexpr const char* PlotUsage =
    "Usage: zet-batch plot FILE -o OUT [--size WxH | --preset N | --width L [--height L]]\n"
    "                  [--dpi D] [--style screen|paper] [--color] [--all-in-one] [--symbol S]\n"
    "                  [--from T1 --to T2] [--reverse | --no-reverse] [--error-bars]\n"
    "                  [--phase P --epoch T0 [--binned N]] [--fit [MODEL OPTIONS]] [--threads N]\n"
    "       zet-batch plot --periodogram FILE.dat | --spectrum FILE.dat -o OUT [--by-period]\n"
    "                  [--size WxH | --width L [--height L]]\n"
    "                  [--dpi D] [--style screen|paper]\n"
    "Draws the light curves of FILE, one panel per star (or all in one, or with a fit), as a\n"
    "picture without a display: the picture the window's \"Save Image As\" saves, or with\n"
    "--style paper a figure for print: tick values on every axis, the axis titles and panel\n"
    "names from the table, a frame per panel with its ticks inside. The format follows OUT's\n"
    "extension: \".jpg\"/\".jpeg\" a JPEG at quality 100, \".png\" a lossless PNG, \".pdf\" and\n"
    "\".svg\" vector files of the picture's size, \".plt.dat\" the file of \"Save plt file\" (the\n"
    "same with or without --all-in-one); any other extension is refused. --periodogram and\n"
    "--spectrum draw a periodogram or a spectrum file that zet-batch wrote.\n"
    "  --size WxH    the picture's width and height in pixels (16..20000 each)\n"
    "  --preset N    a preset of \"Size of the pictures\": 1 800 * 600, 2 1024 * 768,\n"
    "                3 1956 * 1467, 4 4200 * 3150, 5 1800 * 1300, 6 1300 * 700; without\n"
    "                --size, --preset or --width the dialog's first values (1957 x 1400)\n"
    "  --width L     the printed width: 88mm (a journal column), 180mm (a page), or pixels\n"
    "                (1200px); mm, cm, in and px are read\n"
    "  --height L    the printed height in the same units (default: 3/4 of the width)\n"
    "  --dpi D       dots per inch for --width and --height, written into PNG, PDF and SVG\n"
    "                files, 50 to 2400 (default 300; the paper style without it and without\n"
    "                --width takes the resolution that prints the picture 180 mm wide)\n"
    "  --style S     screen (default): the picture of \"Save Image As\"; paper: the figure for\n"
    "                print, with 8-point texts at the resolution\n"
    "  --color       marked channels blue, zero lines yellow, overlays in their colours\n"
    "  --all-in-one  every channel in one panel, as with \"All in one\" checked; with\n"
    "                --color channel 1 (the cursor's) purple\n"
    "  --symbol S    point, circle, line or \"circle and line\" (default circle)\n"
    "  --from T1 --to T2  the time window (default all rows); a window without data is refused\n"
    "                with the data's range\n"
    "  --reverse     larger values down (magnitudes); --no-reverse larger values up (fluxes);\n"
    "                default by the kind of the values: magnitudes down, fluxes and\n"
    "                intensities up\n"
    "  --error-bars  the even channels are the errors of the odd ones, drawn as bars\n"
    "  --phase P --epoch T0  the phase picture of period P (days) and epoch T0, phases -0.5\n"
    "                to 1.5\n"
    "  --binned N    with --phase and --style paper: the means of N equal phase bins with\n"
    "                their errors over the points, 1 to 10000\n"
    "  --periodogram FILE.dat  the periodogram a scan wrote: theta against frequency (c/d),\n"
    "                the five highest peaks marked\n"
    "  --spectrum FILE.dat  an amplitude spectrum or spectral window (frequency and amplitude\n"
    "                per line, as \"frequencies --window\" writes it), drawn the same\n"
    "  --by-period   the period in days on the axis instead of the frequency\n"
    "  --threads N   threads for the sort, the scaling and the drawing, 1 to 1024 (default:\n"
    "                every core)\n"
    "  --fit         draw the fit of channel 1 with the model of \"zet.ini\" beside FILE and\n"
    "                the model options of \"fit\" on top (zet.ini is left as it is):\n";

constexpr const char* PlotOcUsage =
    "       zet-batch plot --oc TIMINGS [--quadratic] -o OUT [--size WxH | --preset N]\n"
    "The O-C diagram of a timings table (\"extrema --timings\", \"oc -o\"): O-C against epoch,\n"
    "primaries as filled discs, secondaries as open circles, maxima as squares, with error bars,\n"
    "the linear (or with --quadratic the quadratic) ephemeris fitted to them as a red line and\n"
    "their residuals below; the format and the size as above.\n";

const std::string PlotHelpText =
    std::string(PlotUsage) + FitModelOptionsHelp + ImportOptionsHelp + PlotOcUsage;

// The size options: --size or --preset in pixels, or --width/--height as printed lengths.
struct SizeOptions {
  std::optional<std::string> Size, Preset, Width, Height, Dpi;
  bool Colour = false;
};

SizeOptions TakeSizeOptions(Arguments& arguments) {
  SizeOptions size;
  size.Size = arguments.TakeValue("--size");
  size.Preset = arguments.TakeValue("--preset");
  size.Width = arguments.TakeValue("--width");
  size.Height = arguments.TakeValue("--height");
  size.Dpi = arguments.TakeValue("--dpi");
  if (size.Size && size.Preset) throw UsageError("give --size or --preset, not both");
  if (size.Width && (size.Size || size.Preset))
    throw UsageError("give --width or --size or --preset, not two of them");
  if (size.Height && !size.Width) throw UsageError("--height needs --width");
  return size;
}

int DpiOf(const SizeOptions& size) {
  if (!size.Dpi) return 0;
  return IntegerArgument(
      "--dpi", *size.Dpi,
      {view::MinFigureDpi, view::MaxFigureDpi, "--dpi takes 50 to 2400 dots per inch"});
}

int LengthArgument(const char* option, const std::string& text, int dpi) {
  const std::optional<int> pixels = view::ParseFigureLength(text, dpi);
  if (!pixels)
    throw UsageError(std::string(option) +
                     " takes a length such as 88mm, 180mm or 1200px of 16 to 20000 pixels");
  return *pixels;
}

view::ExportSettings SettingsOf(const SizeOptions& size) {
  view::ExportFields fields = view::InitialExportFields();
  fields.Colour = size.Colour;
  if (size.Preset) {
    const int n =
        IntegerArgument("--preset", *size.Preset,
                        {view::DisplayPreset + 1, view::UserPreset - 1, "--preset takes 1 to 6"});
    view::ApplyPreset(fields, n);
  }
  if (size.Size) {
    const std::size_t x = size.Size->find('x');
    if (x == std::string::npos) throw UsageError("--size takes WIDTHxHEIGHT");
    fields.Width = size.Size->substr(0, x);
    fields.Height = size.Size->substr(x + 1);
  }
  if (size.Width) {
    const int dpi = size.Dpi ? DpiOf(size) : 300;
    const int width = LengthArgument("--width", *size.Width, dpi);
    const int height = size.Height ? LengthArgument("--height", *size.Height, dpi)
                                   : std::max(view::MinExportSide, width * 3 / 4);
    fields.Width = std::to_string(width);
    fields.Height = std::to_string(height);
  }
  auto parsed = view::ParseExportFields(fields, view::ExportSettings{});
  if (std::holds_alternative<view::ExportRefusal>(parsed))
    throw UsageError("the picture size must be whole numbers of 16 to 20000 pixels");
  return std::get<view::ExportSettings>(parsed);
}

view::FigureStyle StyleOf(const std::optional<std::string>& style) {
  if (!style) return view::FigureStyle::Screen;
  const std::optional<view::FigureStyle> parsed = view::ParseFigureStyle(*style);
  if (!parsed) throw UsageError("--style takes screen or paper");
  return *parsed;
}

void RefuseUnknownFormat(const std::string& output) {
  if (!view::FigureFormatOf(output))
    throw UsageError("OUT must end in " + std::string(view::FigureFormatsText) + " or .plt.dat");
}

// The picture's dpi: as given; with --width its 300; else none (the paper style then takes the
// page width's).
int ResolutionOf(const SizeOptions& size) {
  if (size.Dpi) return DpiOf(size);
  return size.Width ? 300 : 0;
}

int PlotPeriodogram(Arguments& arguments, const std::string& periodogram, bool spectrum,
                    const std::string& output, const SizeOptions& size, view::FigureStyle style,
                    std::ostream& out, std::ostream& err) {
  const bool byPeriod = arguments.TakeFlag("--by-period");
  if (!arguments.Operands().empty())
    throw UsageError("--periodogram and --spectrum draw their file: no data file is needed");
  RefuseUnknownFormat(output);
  const view::ExportSettings settings = SettingsOf(size);
  session::PeriodogramFigureRequest request;
  request.Periodogram = periodogram;
  request.Spectrum = spectrum;
  request.ByPeriod = byPeriod;
  request.File = output;
  request.Width = settings.ExportWidth;
  request.Height = settings.ExportHeight;
  request.Style = style;
  request.Dpi = ResolutionOf(size);
  BatchWorkspace work;
  const session::Outcome outcome = session::SavePeriodogramFigure(work, request);
  return Present(outcome, "plot", out, err);
}

}  // namespace

const char* const PlotHelp = PlotHelpText.c_str();

int RunPlotCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::optional<std::string> given = arguments.TakeValue("-o");
  const std::optional<std::string> output =
      given ? std::optional(OutputName(*given, ".jpg")) : std::nullopt;
  SizeOptions size = TakeSizeOptions(arguments);
  size.Colour = arguments.TakeFlag("--color");
  const view::FigureStyle style = StyleOf(arguments.TakeValue("--style"));
  const std::optional<std::string> periodogram = arguments.TakeValue("--periodogram");
  const std::optional<std::string> spectrum = arguments.TakeValue("--spectrum");
  if (periodogram && spectrum) throw UsageError("give --periodogram or --spectrum, not both");
  if (periodogram || spectrum) {
    if (!output) throw UsageError("-o OUT is needed");
    return PlotPeriodogram(arguments, periodogram ? *periodogram : *spectrum, spectrum.has_value(),
                           *output, size, style, out, err);
  }
  const bool allInOne = arguments.TakeFlag("--all-in-one");
  const std::optional<std::string> symbol = arguments.TakeValue("--symbol");
  const std::optional<std::string> from = arguments.TakeValue("--from");
  const std::optional<std::string> to = arguments.TakeValue("--to");
  const bool reverse = arguments.TakeFlag("--reverse");
  const bool noReverse = arguments.TakeFlag("--no-reverse");
  const bool errorBars = arguments.TakeFlag("--error-bars");
  const std::optional<std::string> phase = arguments.TakeValue("--phase");
  const std::optional<std::string> epoch = arguments.TakeValue("--epoch");
  const std::optional<std::string> binned = arguments.TakeValue("--binned");
  const bool fit = arguments.TakeFlag("--fit");
  const std::optional<std::string> oc = arguments.TakeValue("--oc");
  const bool quadratic = arguments.TakeFlag("--quadratic");
  const FitModelOptions model = TakeFitModelOptions(arguments);
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (quadratic && !oc) throw UsageError("--quadratic goes with --oc");
  if (oc) {
    if (!files.empty() || size.Colour || allInOne || symbol || from || to || fit || model.Given())
      throw UsageError("--oc takes the timings, -o and the size only");
    if (!output) throw UsageError("-o OUT is needed");
    const view::ExportSettings settings = SettingsOf(size);
    session::OcFigureRequest request{
        {*oc}, quadratic, *output, settings.ExportWidth, settings.ExportHeight};
    return Present(session::SaveOcFigure(session::Workspace{}, request), "plot", out, err);
  }
  if (files.size() != 1) throw UsageError("one data file is needed");
  if (!output) throw UsageError("-o OUT is needed");
  if (from.has_value() != to.has_value()) throw UsageError("give --from and --to together");
  if (!fit && model.Given()) throw UsageError("the model options need --fit");
  if (reverse && noReverse) throw UsageError("give --reverse or --no-reverse, not both");
  if (phase.has_value() != epoch.has_value()) throw UsageError("give --phase and --epoch together");
  if (fit && phase) throw UsageError("--fit draws on the times, not on a phase picture");
  if (binned && !phase) throw UsageError("--binned needs a phase picture (--phase P --epoch T0)");
  if (binned && style != view::FigureStyle::Paper)
    throw UsageError("--binned is drawn in the paper style (--style paper)");
  const bool plotFile = output->ends_with(".plt.dat");
  if (!plotFile) RefuseUnknownFormat(*output);

  session::FigureRequest request;
  request.File = *output;
  request.Settings = SettingsOf(size);
  request.AllInOne = allInOne;
  request.Style = style;
  request.Dpi = ResolutionOf(size);
  request.ErrorBars = errorBars;
  if (reverse || noReverse) request.Reverse = reverse;
  if (symbol) {
    if (*symbol != "point" && *symbol != "circle" && *symbol != "line" &&
        *symbol != "circle and line")
      throw UsageError("--symbol takes point, circle, line or \"circle and line\"");
    request.Symbol.Name = *symbol;
  }
  if (phase) {
    // Numbers as typed; the rule of the dialog's values then decides.
    request.Phase = analysis::AcceptLightElements(NumberArgument("--phase", *phase),
                                                  NumberArgument("--epoch", *epoch), 0);
    if (!request.Phase)
      throw UsageError(
          "the period must be a number of size 1E-6 to 1E9 (a negative one is a frequency)");
  }
  if (binned)
    request.BinnedMeans =
        IntegerArgument("--binned", *binned, {1, 10000, "--binned takes 1 to 10000 bins"});

  BatchWorkspace work;
  work.Threads = work.View.Threads = threads;
  UseImport(work, import, files);
  table::OpenDocument(work.Table, work.Document, work.Settings, files, true, work.Threads);
  // "Save plt file" appends ".dat" to the name chosen: OUT is that name with it.
  if (plotFile)
    return Present(session::SavePlotFile(work, output->substr(0, output->size() - 4)), "plot", out,
                   err);
  if (work.Table.RowCount < 1) throw UsageError("the file holds no data");
  if (from) {
    request.Window = true;
    request.TimeStart = NumberArgument("--from", *from);
    request.TimeEnd = NumberArgument("--to", *to);
    if (!(request.TimeStart < request.TimeEnd)) throw UsageError("--from must lie before --to");
  }
  if (fit) {
    // The picture draws the model given; zet.ini keeps what "fit" or the dialog set.
    const analysis::FitSettings settings = FitSettingsOf(model, work.Document, work.Settings, err);
    for (const std::string& note : session::ShowFit(work, settings, "").Result.Notes)
      err << note << "\n";
  }
  return Present(session::SaveFigure(work, request), "plot", out, err);
}

}  // namespace zet::cli
