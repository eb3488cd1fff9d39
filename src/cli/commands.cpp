#include "cli/commands.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <ostream>

#include "base/errors.h"
#include "cli/arguments.h"
#include "cli/output_name.h"
#include "cli/present.h"
#include "cli/subcommands.h"

namespace zet::cli {

const std::vector<SubCommand>& SubCommands() {
  static const std::vector<SubCommand> commands = {
      {"info", "rows, channels, time range, time scale and absent cells of the files", InfoHelp, RunInfo,
       "zet-batch info examples/night.dat"},
      {"save", "write the table: every row, a time window, one channel, or a file per channel", SaveHelp, RunSave,
       "zet-batch save examples/night.dat -o night-copy.dat"},
      {"export-aavso", "one star's magnitudes in the AAVSO Extended Format, for submission", ExportAavsoHelp,
       RunExportAavso,
       "zet-batch export-aavso examples/night.dat --observer XYZ --star \"V0001 Her\" --filter V --comparison C1 11.842 --time-scale JD_UTC -o night-aavso.txt"},
      {"fit", "fit a polynomial trend plus periodic terms; the coefficients to koef.info", FitHelp,
       RunFitCommand,
       "zet-batch fit examples/night.dat --degree 1 --period 0.0712 --harmonics 2"},
      {"periodogram", "search periods over trial frequencies (least squares, PDM, BLS, AoV)", PeriodogramHelp,
       RunPeriodogramCommand,
       "zet-batch periodogram examples/night.dat --pmin 0.02 --pmax 0.3 --frequencies 5000 --harmonics 2 --amplitude --window"},
      {"means", "bin the light curve: running means, lines, nightly and channel means", MeansHelp,
       RunMeansCommand,
       "zet-batch means examples/night.dat --lines 10 -o night-lines.dat"},
      {"summary-merge", "join the periodogram summaries of several shards into one", SummaryMergeHelp,
       RunSummaryMerge,
       "zet-batch periodogram examples/night.dat --pmin 0.02 --pmax 0.3 --frequencies 5000 "
       "--shard 1/2 --summary part1.txt --no-files\n"
       "zet-batch periodogram examples/night.dat --pmin 0.02 --pmax 0.3 --frequencies 5000 "
       "--shard 2/2 --summary part2.txt --no-files\n"
       "zet-batch summary-merge survey.txt part1.txt part2.txt"},
      {"comparison", "an artificial comparison star from the comparison stars, and the reduction",
       ComparisonHelp, RunComparisonCommand,
       "zet-batch comparison examples/night.dat --run"},
      {"barycentric", "times of arrival at the Earth to the solar-system barycentre, and back", BarycentricHelp,
       RunBarycentric,
       "zet-batch barycentric examples/night.dat --ra 03:00:00 --dec +60:00:00 --precise -o night-bjd.dat"},
      {"resolve", "a star's coordinates by name (SIMBAD), kept in a local list", ResolveHelp,
       RunResolve,
       "zet-batch resolve \"alpha Lyr\" --stars-list examples/zet_stars.ini"},
      {"fold", "fold the light curve with light elements into a phase table", FoldHelp, RunFoldCommand,
       "zet-batch fold examples/night.dat --period 0.0712 --epoch 2460301.28 -o night-phase.dat"},
      {"refine", "refine up to three periods by least squares, with their errors", RefineHelp,
       RunRefineCommand,
       "zet-batch refine examples/night.dat --period 0.0712 --harmonics 2 --bootstrap 200"},
      {"frequencies", "prewhiten: frequencies, amplitudes, phases with errors and S/N",
       FrequenciesHelp, RunFrequenciesCommand,
       "zet-batch frequencies examples/night.dat --max 3 -o night-frequencies.ecsv"},
      {"extrema", "times of maxima and minima by local polynomials, or search them all", ExtremaHelp,
       RunExtremaCommand,
       "zet-batch extrema examples/night.dat --search"},
      {"oc", "epochs and O-C of times of minimum or maximum against light elements", OcHelp,
       RunOcCommand,
       "zet-batch oc examples/timings.txt --epoch 2455000.2 --period 0.8 -o oc.ecsv"},
      {"ephemeris", "fit a linear or quadratic ephemeris to times of minimum, with errors",
       EphemerisHelp, RunEphemerisCommand,
       "zet-batch ephemeris examples/timings.txt --epoch 2455000.2 --period 0.8 --quadratic"},
      {"airmass", "the air mass of every observation as a new channel", AirMassHelp, RunAirMass,
       "zet-batch airmass examples/night.dat --ra 03:00:00 --dec +60:00:00 --longitude 2:10:00 --latitude 48:30:00 -o night-airmass.dat"},
      {"extinction", "extinction coefficients and zero points of catalogue stars from the air mass", ExtinctionHelp,
       RunExtinction,
       "zet-batch extinction examples/night.dat --ra 03:00:00 --dec +60:00:00 --longitude 2:10:00 --latitude 48:30:00 --catalogue examples/catalogue.txt -o night-extinction.dat"},
      {"predict", "the times of coming maxima or minima from light elements", PredictHelp,
       RunPredict,
       "zet-batch predict --epoch 2460301.459 --period 0.0712 --from 2460310 --to 2460311"},
      {"transform", "rewrite times or values: linear, logarithms, flux and magnitude, colours...", TransformHelp,
       RunTransform,
       "zet-batch transform examples/night.dat --colors --from-fit --degree 2 --period 0.0712 -o colours.dat"},
      {"random", "a table of random numbers, for tests", RandomHelp, RunRandom,
       "zet-batch random --points 1000 --channels 2 --gaussian -o random.dat"},
#ifdef ZET_PLOT_COMMAND
      {"plot", "draw the light curve, all-in-one or fit as JPEG, PDF or the plot file",
       PlotHelp, RunPlotCommand,
       "zet-batch plot examples/night.dat -o night.pdf"},
#endif
  };
  return commands;
}

namespace {

void PrintExample(std::ostream& out, std::string_view lines) {
  out << "Example:\n";
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    out << "  " << lines.substr(0, end) << "\n";
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
}

}  // namespace

void PrintUsage(std::ostream& out) {
  out << "Usage: zet-batch COMMAND [ARGS...]\n"
         "The computations of the ZET desktop tool, from a shell.\n\nCommands:\n";
  for (const SubCommand& command : SubCommands())
    out << "  " << command.Name << std::string(14 - std::string(command.Name).size(), ' ')
        << command.Summary << "\n";
  out << "\n" << OutputNameRule << "\n`zet-batch COMMAND --help` describes one command.\n";
}

namespace {

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::vector<SubCommand>& commands) {
  if (args.empty()) {
    PrintUsage(err);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    PrintUsage(out);
    return 0;
  }
  if (args[0] == "--version") {
    out << "zet-batch " << ZET_VERSION << "\n";
    return 0;
  }
  for (const SubCommand& command : commands) {
    if (args[0] != command.Name) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // After "--" every word is an operand, "--help" and "--quiet" too.
    bool quiet = false;
    for (auto word = rest.begin(); word != rest.end() && *word != "--";) {
      if (*word == "--help" || *word == "-h") {
        out << command.Help;
        if (command.Example != nullptr) PrintExample(out, command.Example);
        return 0;
      }
      if (*word == "--quiet") {
        quiet = true;
        word = rest.erase(word);
      } else {
        ++word;
      }
    }
    SetQuiet(quiet);
    try {
      return command.Run(rest, out, err);
    } catch (const UsageError& error) {
      err << "zet-batch " << command.Name << ": " << error.what() << "\n"
          << "Try `zet-batch " << command.Name << " --help`.\n";
      return 2;
    } catch (const base::IoError& error) {
      err << "zet-batch " << command.Name << ": " << error.what() << "\n";
      return 1;
    } catch (const base::ConversionError& error) {
      err << "zet-batch " << command.Name << ": " << error.what() << "\n";
      return 1;
    } catch (const std::exception& error) {
      err << "zet-batch " << command.Name << ": " << base::UnexpectedFailureText(error) << "\n";
      return 1;
    }
  }
  err << "zet-batch: unknown command \"" << args[0] << "\"\n";
  PrintUsage(err);
  return 2;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::vector<SubCommand>& commands) {
  const int status = RunCommand(args, out, err, commands);
  // Results that did not reach standard output (a full disk, a closed pipe) are a failure of
  // the command, whatever it computed.
  errno = 0;
  out.flush();
  if (out) return status;
  const int reason = errno;
  err << "zet-batch: standard output could not be written"
      << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << "\n";
  return status == 0 ? 1 : status;
}

}  // namespace zet::cli
