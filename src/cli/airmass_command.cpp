#include <array>
#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/output_name.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "session/air_mass.h"
#include "session/files.h"

namespace zet::cli {

const std::string AirMassHelpText =
    std::string(
        "Usage: zet-batch airmass FILE... --ra H --dec D --longitude H --latitude D -o OUT\n"
        "                         [--threads N]\n"
        "Computes the air mass of the star at every observation of the files and appends it as a\n"
        "new channel (the window's \"z(m)\"): the times are barycentric Julian dates reduced by\n"
        "2400000 unless the files say their time scale, the star's right ascension is in hours and\n"
        "its declination in degrees, the site's longitude in hours (east positive) and its latitude\n"
        "in degrees, each as hh:mm:ss.s, hh mm ss.s or a decimal number. A row with the star at or\n"
        "below the horizon gets no air mass (an absent cell).\n"
        "Writes OUT as \"&Save Data As\" does and prints the names written.\n"
        "  --threads N  threads for the sort, the air mass and the write, 1 to 1024 (default:\n"
        "               every core)\n"
        "--format ecsv|csv|fits (or OUT ending in .ecsv or .csv): the table for other programs,\n"
        "every digit kept (see the README, \"Writing\").\n") +
    ImportOptionsHelp;
const char* const AirMassHelp = AirMassHelpText.c_str();

const std::string ExtinctionHelpText =
    std::string(
        "Usage: zet-batch extinction FILE... --ra H --dec D --longitude H --latitude D\n"
        "                            --catalogue CAT -o OUT [--threads N]\n"
        "Fits the atmospheric extinction: the magnitude of each catalogue star j (channel j) as a\n"
        "straight line of its air mass at every row (the window's \"z(m)\" and \"ex1\"). CAT holds\n"
        "the number of stars on its first line, then one line per star with its magnitude and\n"
        "colour index. Writes per star the colour index, the magnitude, the zero point and the\n"
        "extinction coefficient with their errors, then the mean air mass, to OUT (\".dat\" added\n"
        "when the name has no extension), and prints the name written.\n"
        "  --threads N  threads for the sort and the air mass, 1 to 1024 (default: every core)\n") +
    ImportOptionsHelp;
const char* const ExtinctionHelp = ExtinctionHelpText.c_str();

namespace {

// The coordinates of the star and the site, through the air-mass dialog's rule.
astro::AirMassCoordinates TakeCoordinates(Arguments& arguments) {
  const char* const options[4] = {"--ra", "--dec", "--longitude", "--latitude"};
  std::array<std::string, 4> fields;
  for (int i = 0; i < 4; ++i) {
    const std::optional<std::string> text = arguments.TakeValue(options[i]);
    if (!text) throw UsageError(std::string(options[i]) + " is needed");
    fields[i] = *text;
  }
  const auto coordinates = astro::ParseAirMassFields(fields);
  if (const std::string* refusal = std::get_if<std::string>(&coordinates))
    throw UsageError(*refusal);
  return std::get<astro::AirMassCoordinates>(coordinates);
}

}  // namespace

int RunAirMass(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const astro::AirMassCoordinates coordinates = TakeCoordinates(arguments);
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::optional<formats::TableFormat> format = TakeTableFormat(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (!output || output->empty()) throw UsageError("no output file given (-o OUT)");

  if (files.empty()) throw UsageError("no data file given");
  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  if (const int status =
          Present(session::Open(work, files, session::LoadKind::Fresh), "airmass", out, err))
    return status;
  if (const int status = Present(session::AddAirMass(work, coordinates), "airmass", out, err))
    return status;
  return Present(session::WriteTable(work.Table, work.Settings, work.Document,
                                     TableOutput(*output, format), work.Threads),
                 "airmass", out, err);
}

int RunExtinction(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const astro::AirMassCoordinates coordinates = TakeCoordinates(arguments);
  const std::optional<std::string> catalogueName = arguments.TakeValue("--catalogue");
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (!catalogueName) throw UsageError("no catalogue given (--catalogue CAT)");
  if (!output || output->empty()) throw UsageError("no output file given (-o OUT)");

  if (files.empty()) throw UsageError("no data file given");
  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  if (const int status =
          Present(session::Open(work, files, session::LoadKind::Fresh), "extinction", out, err))
    return status;
  if (const int status = Present(session::AddAirMass(work, coordinates), "extinction", out, err))
    return status;
  return Present(session::FitExtinction(work, *catalogueName, OutputName(*output, ".dat"), true),
                 "extinction", out, err);
}

}  // namespace zet::cli
