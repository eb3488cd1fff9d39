#include <ostream>

#include "astro/air_mass.h"
#include "astro/extinction.h"
#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "table/document.h"

namespace zet::cli {

const char* const AirMassHelp =
    "Usage: zet-batch airmass FILE... --ra H --dec D --longitude H --latitude D -o OUT\n"
    "                         [--threads N]\n"
    "Loads the files as \"&Open\" does and appends the air mass of every row as a new channel,\n"
    "as \"z(m)\" does: the times are barycentric Julian dates reduced by 2400000, the star's\n"
    "right ascension is in hours and its declination in degrees, the site's longitude in hours\n"
    "(east positive) and its latitude in degrees. A row with the star at or below the horizon\n"
    "gets no air mass (an absent cell). Writes OUT as \"&Save Data As\" does and prints the\n"
    "names written.\n"
    "  --threads N  threads for the sort, the air mass and the write, 1 to 1024 (default:\n"
    "               every core)\n";

const char* const ExtinctionHelp =
    "Usage: zet-batch extinction FILE... --ra H --dec D --longitude H --latitude D\n"
    "                            --catalogue CAT -o OUT [--threads N]\n"
    "Loads the files, computes the air mass of every row as \"z(m)\" does, and fits each star j\n"
    "of the catalogue (channel j) as a straight line of the air mass, as \"ex1\" does. CAT holds\n"
    "the number of stars on its first line, then one line per star with its magnitude and\n"
    "colour index. Writes per star the colour index, the magnitude, the zero point and the\n"
    "extinction coefficient with their errors, then the mean air mass, to OUT (\".dat\" appended\n"
    "unless the name ends in \"dat\"), and prints the name written.\n"
    "  --threads N  threads for the sort and the air mass, 1 to 1024 (default: every core)\n";

namespace {

// The coordinates of the star and the site, as numbers.
astro::AirMassCoordinates TakeCoordinates(Arguments& arguments) {
  auto take = [&](const char* option) {
    const std::optional<std::string> text = arguments.TakeValue(option);
    if (!text) throw UsageError(std::string(option) + " is needed");
    return NumberArgument(option, *text);
  };
  astro::AirMassCoordinates coordinates;
  coordinates.RightAscension = take("--ra");
  coordinates.Declination = take("--dec");
  coordinates.Longitude = take("--longitude");
  coordinates.Latitude = take("--latitude");
  return coordinates;
}

struct Loaded {
  table::ObservationTable Table;
  table::DocumentState Document;
  table::SessionSettings Settings;
};

void Load(Loaded& loaded, const std::vector<std::string>& files, base::Parallelism threads,
          const char* command, std::ostream& err) {
  if (files.empty()) throw UsageError("no data file given");
  const table::LoadResult result =
      table::OpenDocument(loaded.Table, loaded.Document, loaded.Settings, files, true, threads);
  if (!result.Report.Empty())
    err << "zet-batch " << command << ": " << result.Report.Text() << "\n";
}

}  // namespace

int RunAirMass(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const astro::AirMassCoordinates coordinates = TakeCoordinates(arguments);
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (!output || output->empty()) throw UsageError("no output file given (-o OUT)");

  Loaded loaded;
  Load(loaded, files, threads, "airmass", err);
  astro::AirMass airMass;
  const astro::AirMassRun run = astro::ComputeAirMass(loaded.Table, coordinates, airMass, threads);
  err << "zet-batch airmass: " << astro::AirMassMessage(run) << "\n";
  if (!run.Added) return 1;
  WriteWholeTable(loaded.Table, *output, loaded.Settings, loaded.Document, threads, out);
  return 0;
}

int RunExtinction(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const astro::AirMassCoordinates coordinates = TakeCoordinates(arguments);
  const std::optional<std::string> catalogueName = arguments.TakeValue("--catalogue");
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (!catalogueName) throw UsageError("no catalogue given (--catalogue CAT)");
  if (!output || output->empty()) throw UsageError("no output file given (-o OUT)");

  Loaded loaded;
  Load(loaded, files, threads, "extinction", err);
  const std::vector<astro::CatalogueStar> catalogue =
      astro::ReadExtinctionCatalogue(*catalogueName);
  astro::AirMass airMass;
  const astro::AirMassRun run = astro::ComputeAirMass(loaded.Table, coordinates, airMass, threads);
  if (!run.Added) {
    err << "zet-batch extinction: " << astro::AirMassMessage(run) << "\n";
    return 1;
  }
  if (run.BelowHorizon > 0) err << "zet-batch extinction: " << astro::AirMassMessage(run) << "\n";
  analysis::NormalSystem system;
  const astro::ExtinctionResult result =
      astro::FitExtinction(loaded.Table, airMass, catalogue, system);
  const std::string name = astro::ExtinctionOutputName(*output);
  astro::WriteExtinctionFile(name, astro::ExtinctionLines(catalogue, result));
  out << name << "\n";
  return 0;
}

}  // namespace zet::cli
