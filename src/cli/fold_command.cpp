#include <ostream>
#include <string>

#include "analysis/ephemeris.h"
#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "session/files.h"
#include "session/phase.h"
#include "table/document.h"

namespace zet::cli {

const std::string FoldHelpText =
    std::string(
        "Usage: zet-batch fold FILE --period P --epoch T0 [--quadratic Q] -o OUT [--threads N]\n"
        "Folds the light curve of FILE into a phase table with the light elements\n"
        "T_E = T0 + P E + Q E^2 (days; the window's \"Phase Curve     (F)\"; Q default 0): every\n"
        "point once at its phase in [0, 1) and once as its twin at phase - 1 (phase > 0.5) or\n"
        "phase + 1, sorted by phase. A negative P is a frequency (P = -1/P). Writes the phase\n"
        "table as \"&Save Data As\" does: OUT (\".dat\" added when the name has no\n"
        "extension) with OUT.log and OUT.lov, and prints their names; on a known time scale (see\n"
        "--time-scale) first the elements on it, with a warning on standard error when T0 lies\n"
        "more than a million days from the first time (another offset).\n"
        "A table of more than 500000 rows cannot be folded (exit code 1).\n"
        "  --threads N  threads for the sort and the write, 1 to 1024 (default: every core)\n"
        "--format ecsv|csv|fits (or OUT ending in .ecsv or .csv): the table for other programs,\n"
        "every digit kept (see the README, \"Writing\").\n") +
    ImportOptionsHelp;
const char* const FoldHelp = FoldHelpText.c_str();

int RunFoldCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::optional<std::string> period = arguments.TakeValue("--period");
  const std::optional<std::string> epoch = arguments.TakeValue("--epoch");
  const std::optional<std::string> quadratic = arguments.TakeValue("--quadratic");
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::optional<formats::TableFormat> format = TakeTableFormat(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");
  if (!period) throw UsageError("no period given (--period P)");
  if (!epoch) throw UsageError("no initial epoch given (--epoch T0)");
  if (!output || output->empty()) throw UsageError("no output file given (-o OUT)");

  // Numbers as typed; the rule of the dialog's values then decides.
  const std::optional<analysis::PhaseElements> elements = analysis::AcceptLightElements(
      NumberArgument("--period", *period), NumberArgument("--epoch", *epoch),
      quadratic ? NumberArgument("--quadratic", *quadratic) : 0);
  if (!elements)
    throw UsageError(
        "the period must be a number of size 1E-6 to 1E9 (a negative one is a frequency)");

  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  const table::LoadResult loaded =
      table::OpenDocument(work.Table, work.Document, work.Settings, files, true, work.Threads);
  if (!loaded.Report.Empty()) err << "zet-batch fold: " << loaded.Report.Text() << "\n";
  if (const int status = Present(session::FoldTable(work, *elements), "fold", out, err))
    return status;
  session::SaveRequest request = TableOutput(*output, format);
  request.Fold = session::FoldOf(*elements);
  return Present(
      session::WriteTable(work.Table, work.Settings, work.Document, request, work.Threads), "fold",
      out, err);
}

}  // namespace zet::cli
