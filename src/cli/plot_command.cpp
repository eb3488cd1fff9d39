#include <ostream>
#include <variant>

#include "cli/arguments.h"
#include "cli/fit_options.h"
#include "cli/import_options.h"
#include "cli/output_name.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/figures.h"
#include "session/fit.h"
#include "session/plot_file.h"
#include "table/document.h"
#include "view/export_settings.h"

namespace zet::cli {

namespace {

constexpr const char* PlotUsage =
    "Usage: zet-batch plot FILE -o OUT [--size WxH | --preset N] [--color] [--all-in-one]\n"
    "                  [--symbol S] [--from T1 --to T2] [--fit [MODEL OPTIONS]] [--threads N]\n"
    "Loads FILE as \"&Open\" does and draws the picture \"Save Image As\" saves, without a\n"
    "display. OUT ending in \".pdf\" is a vector PDF of the same picture, OUT ending in\n"
    "\".plt.dat\" the file of \"Save plt file\" (the same with or without --all-in-one),\n"
    "anything else a JPEG at quality 100.\n"
    "  --size WxH    the picture's width and height in pixels (16..20000 each)\n"
    "  --preset N    a preset of \"Size of the pictures\": 1 800 * 600, 2 1024 * 768,\n"
    "                3 1956 * 1467, 4 4200 * 3150, 5 1800 * 1300, 6 1300 * 700; without\n"
    "                --size or --preset the dialog's first values (1957 x 1400)\n"
    "  --color       marked channels blue, zero lines yellow, overlays in their colours\n"
    "  --all-in-one  every channel in one panel, as with \"All in one\" checked; with\n"
    "                --color channel 1 (the cursor's) purple\n"
    "  --symbol S    point, circle, line or \"circle and line\" (default circle)\n"
    "  --from T1 --to T2  the time window (default all rows)\n"
    "  --threads N   threads for the sort, the scaling and the drawing, 1 to 1024 (default:\n"
    "                every core)\n"
    "  --fit         draw the fit of channel 1 with the model of \"zet.ini\" beside FILE and\n"
    "                the model options of \"fit\" on top (zet.ini is left as it is):\n";

const std::string PlotHelpText = std::string(PlotUsage) + FitModelOptionsHelp;

view::ExportSettings SizeOf(const std::optional<std::string>& size,
                            const std::optional<std::string>& preset, bool colour) {
  view::ExportFields fields = view::InitialExportFields();
  fields.Colour = colour;
  if (preset) {
    const int n =
        IntegerArgument("--preset", *preset,
                        {view::DisplayPreset + 1, view::UserPreset - 1, "--preset takes 1 to 6"});
    view::ApplyPreset(fields, n);
  }
  if (size) {
    const std::size_t x = size->find('x');
    if (x == std::string::npos) throw UsageError("--size takes WIDTHxHEIGHT");
    fields.Width = size->substr(0, x);
    fields.Height = size->substr(x + 1);
  }
  auto parsed = view::ParseExportFields(fields, view::ExportSettings{});
  if (std::holds_alternative<view::ExportRefusal>(parsed))
    throw UsageError("the picture size must be whole numbers of 16 to 20000 pixels");
  return std::get<view::ExportSettings>(parsed);
}

}  // namespace

const char* const PlotHelp = PlotHelpText.c_str();

int RunPlotCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::optional<std::string> given = arguments.TakeValue("-o");
  const std::optional<std::string> output =
      given ? std::optional(OutputName(*given, ".jpg")) : std::nullopt;
  const std::optional<std::string> size = arguments.TakeValue("--size");
  const std::optional<std::string> preset = arguments.TakeValue("--preset");
  const bool colour = arguments.TakeFlag("--color");
  const bool allInOne = arguments.TakeFlag("--all-in-one");
  const std::optional<std::string> symbol = arguments.TakeValue("--symbol");
  const std::optional<std::string> from = arguments.TakeValue("--from");
  const std::optional<std::string> to = arguments.TakeValue("--to");
  const bool fit = arguments.TakeFlag("--fit");
  const FitModelOptions model = TakeFitModelOptions(arguments);
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");
  if (!output) throw UsageError("-o OUT is needed");
  if (size && preset) throw UsageError("give --size or --preset, not both");
  if (from.has_value() != to.has_value()) throw UsageError("give --from and --to together");
  if (!fit && model.Given()) throw UsageError("the model options need --fit");

  session::FigureRequest request;
  request.File = *output;
  request.Settings = SizeOf(size, preset, colour);
  request.AllInOne = allInOne;
  if (symbol) {
    if (*symbol != "point" && *symbol != "circle" && *symbol != "line" &&
        *symbol != "circle and line")
      throw UsageError("--symbol takes point, circle, line or \"circle and line\"");
    request.Symbol.Name = *symbol;
  }

  session::Workspace work;
  work.Threads = work.View.Threads = threads;
  UseImport(work, import, files);
  table::OpenDocument(work.Table, work.Document, work.Settings, files, true, work.Threads);
  // "Save plt file" appends ".dat" to the name chosen: OUT is that name with it.
  if (output->ends_with(".plt.dat"))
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
