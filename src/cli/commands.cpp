#include "cli/commands.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "base/errors.h"
#include "cli/arguments.h"
#include "cli/subcommands.h"

namespace zet::cli {

const std::vector<SubCommand>& SubCommands() {
  static const std::vector<SubCommand> commands = {
      {"info", "print what a load of the files gives", InfoHelp, RunInfo},
      {"save", "load the files and write them as the save commands do", SaveHelp, RunSave},
      {"export-aavso", "write one channel in the AAVSO Extended Format", ExportAavsoHelp,
       RunExportAavso},
      {"fit", "fit a trend and periods as \"Polynomial\" does, write koef.info", FitHelp,
       RunFitCommand},
      {"periodogram", "scan trial frequencies as \"periodogram\" does", PeriodogramHelp,
       RunPeriodogramCommand},
      {"means", "running means, lines, nightly and channel means, the geometric mean", MeansHelp,
       RunMeansCommand},
      {"summary-merge", "join the periodogram summaries of several shards", SummaryMergeHelp,
       RunSummaryMerge},
      {"comparison", "weigh the comparison stars and reduce as the Reduction menu does",
       ComparisonHelp, RunComparisonCommand},
      {"barycentric", "convert the times as \"Barycentric correction\" does", BarycentricHelp,
       RunBarycentric},
      {"resolve", "look a star's coordinates up by name, as \"Resolve\" does", ResolveHelp,
       RunResolve},
      {"fold", "fold into a phase table as \"Phase Curve     (F)\" does", FoldHelp, RunFoldCommand},
      {"refine", "refine periods with their errors as \"Period N corrections\" do", RefineHelp,
       RunRefineCommand},
      {"frequencies", "prewhiten: frequencies, amplitudes, phases with errors and S/N",
       FrequenciesHelp, RunFrequenciesCommand},
      {"extrema", "time extrema by local fits, or \"search extremum\"", ExtremaHelp,
       RunExtremaCommand},
      {"oc", "recompute epochs and O-C of timings against light elements", OcHelp, RunOcCommand},
      {"ephemeris", "fit a linear or quadratic ephemeris to timings, with errors", EphemerisHelp,
       RunEphemerisCommand},
      {"airmass", "append the air mass of every row as \"z(m)\" does", AirMassHelp, RunAirMass},
      {"extinction", "fit extinction coefficients and zero points as \"ex1\" does", ExtinctionHelp,
       RunExtinction},
      {"predict", "list the coming extrema as \"Prediction of Extrema\" does", PredictHelp,
       RunPredict},
      {"transform", "rewrite times or values as the \"Data Transform\" items do", TransformHelp,
       RunTransform},
      {"random", "write a random test table as \"Generate Random\" does", RandomHelp, RunRandom},
#ifdef ZET_PLOT_COMMAND
      {"plot", "draw the picture \"Save Image As\" saves, as JPEG or PDF, or the plot file",
       PlotHelp, RunPlotCommand},
#endif
  };
  return commands;
}

namespace {

void PrintUsage(std::ostream& out) {
  out << "Usage: zet-batch COMMAND [ARGS...]\n"
         "The computations of the ZET desktop tool, from a shell.\n\nCommands:\n";
  for (const SubCommand& command : SubCommands())
    out << "  " << command.Name << std::string(14 - std::string(command.Name).size(), ' ')
        << command.Summary << "\n";
  out << "\n`zet-batch COMMAND --help` describes one command.\n";
}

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
  for (const SubCommand& command : commands) {
    if (args[0] != command.Name) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // After "--" every word is an operand, "--help" too.
    for (const std::string& word : rest) {
      if (word == "--") break;
      if (word == "--help" || word == "-h") {
        out << command.Help;
        return 0;
      }
    }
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
