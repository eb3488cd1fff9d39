// "Barycentric correction" from a shell: the operation of session/astro, as the window runs it.
#include <ostream>
#include <string>

#include "base/errors.h"
#include "base/number_text.h"
#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "session/astro.h"
#include "session/files.h"

namespace zet::cli {

const std::string BarycentricHelpText =
    std::string(
        "Usage: zet-batch barycentric FILE... --ra HH:MM:SS.ss --dec +DD:MM:SS.s [--to-geocentric]\n"
        "                             [--precise] (-o OUT | --print-times) [--threads N]\n"
        "Converts every time of the files, a Julian date of arrival at the Earth, to the arrival\n"
        "at the solar-system barycentre (the window's \"Barycentric correction\"):\n"
        "a full Julian date comes back reduced by 2400000. --to-geocentric converts back and keeps\n"
        "the form of the time. The star's right ascension is in hours, its declination in degrees,\n"
        "each as hh:mm:ss.s, hh mm ss.s or a decimal number.\n"
        "--precise gives BJD_TDB (the times taken as JD_UTC; ERFA's ephemeris and time scales)\n"
        "in place of the short series in UTC, and back from BJD_TDB to JD_UTC.\n"
        "Writes OUT as \"&Save Data As\" does (times with 5 decimals) and prints the names written;\n"
        "--print-times prints every converted time with 12 decimals instead, one per line.\n"
        "  --threads N  threads for the sort, the conversion and the write, 1 to 1024 (default:\n"
        "               every core)\n"
        "--format ecsv|csv|fits (or OUT ending in .ecsv or .csv): the table for other programs,\n"
        "every digit kept (see the README, \"Writing\").\n") +
    ImportOptionsHelp;
const char* const BarycentricHelp = BarycentricHelpText.c_str();

int RunBarycentric(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const bool toGeocentric = arguments.TakeFlag("--to-geocentric");
  const bool precise = arguments.TakeFlag("--precise");
  const std::optional<std::string> ra = arguments.TakeValue("--ra");
  const std::optional<std::string> dec = arguments.TakeValue("--dec");
  const bool printTimes = arguments.TakeFlag("--print-times");
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::optional<formats::TableFormat> format = TakeTableFormat(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.empty()) throw UsageError("no data file given");
  if (!ra || !dec) throw UsageError("the star's --ra and --dec are both needed");
  if (printTimes && output) throw UsageError("-o and --print-times: one of them");
  if (!printTimes && (!output || output->empty()))
    throw UsageError("no output file given (-o OUT)");

  const auto request = session::BarycentricRequestOf(*ra, *dec, toGeocentric, precise);
  if (const std::string* refusal = std::get_if<std::string>(&request)) throw UsageError(*refusal);

  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  if (const int status =
          Present(session::Open(work, files, session::LoadKind::Fresh), "barycentric", out, err))
    return status;

  const session::Outcome outcome =
      session::ConvertTimes(work, std::get<session::BarycentricRequest>(request));
  if (outcome.Refused()) return Present(outcome, "barycentric", out, err);
  if (printTimes) {
    for (int r = 1; r <= work.Table.RowCount; ++r)
      out << base::FixedText(work.Table.Time[r], 0, 12) << "\n";
    return 0;
  }
  return Present(session::WriteTable(work.Table, work.Settings, work.Document,
                                     TableOutput(*output, format), work.Threads),
                 "barycentric", out, err);
}

}  // namespace zet::cli
