// The Reduction menu from a shell: reduction/, as app/reduction_commands runs it.
#include <ostream>

#include "base/errors.h"
#include "base/thread_pool.h"
#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "reduction/comparison_statistics.h"
#include "reduction/light_curve.h"
#include "reduction/weight_determination.h"
#include "table/data_file_writer.h"
#include "table/document.h"

namespace zet::cli {

const char* const ComparisonHelp =
    "Usage: zet-batch comparison FILE [--comparison C --magnitude M] [--reversed] [--mark J]...\n"
    "                 (--weights | --light-curve | --run | --correct | --run2 |\n"
    "                  --run-stars [--all-simultaneous]) [--output OUT] [--threads N]\n"
    "Loads FILE as \"&Open\" does (channel 1 marked as the variable, the comparison star from\n"
    "\"zet.ini\" beside FILE) and runs one command of the Reduction menu:\n"
    "  --weights       \"&Weight Determination\": writes FILE's \"_lc\" and \"_stat\" reports\n"
    "  --light-curve   \"&Light curve\" with the means and weights of --comparison: \"fin\"\n"
    "  --run           \"&RUN\": weights, light curve and the zero point of the comparison star\n"
    "  --correct       \"&Correct for comparison\" by the one comparison star\n"
    "  --run2          \"Run (V-C1,+-,V-C2,+-,c1-C2,+-)\": \"_Run2.txt\" and \"_.dat\"\n"
    "  --run-stars     \"Run    m*(x,+-)\" on (magnitude, error) channel pairs: \"_stat2\"\n"
    "  --all-simultaneous  only frames with every comparison star (\"Use All Simultaneous\")\n"
    "  --comparison C --magnitude M  the comparison star and its magnitude, as \"Choose\n"
    "                  comparison star\" takes them (means cleared, the weight of C is 1)\n"
    "  --reversed      negate channels 1..n first (\"Reversed magnitude (Varnek)\")\n"
    "  --mark J        mark channel J too (left out of the comparison stars)\n"
    "  --output OUT    write the changed table as \"&Save Data As\" does\n"
    "  --threads N     threads for the sort, the weights and the reports, 1 to 1024 (default:\n"
    "                  every core)\n"
    "--run and --run-stars save the comparison star in \"zet.ini\", as the menu commands do.\n"
    "Prints the files written; a command that stops prints its message (exit code 1).\n";

int RunComparisonCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const std::optional<std::string> channel = arguments.TakeValue("--comparison");
  const std::optional<std::string> magnitude = arguments.TakeValue("--magnitude");
  const bool reversed = arguments.TakeFlag("--reversed");
  const std::vector<std::string> marks = arguments.TakeRepeated("--mark");
  const std::optional<std::string> output = arguments.TakeValue("--output");
  const bool allSimultaneous = arguments.TakeFlag("--all-simultaneous");
  const base::Parallelism threads = TakeThreads(arguments);
  const char* const commandNames[] = {"--weights", "--light-curve", "--run",
                                      "--correct", "--run2",        "--run-stars"};
  std::string command;
  for (const char* name : commandNames)
    if (arguments.TakeFlag(name)) {
      if (!command.empty())
        throw UsageError("give one of the commands, not " + command + " and " + name);
      command = name;
    }
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");
  if (command.empty())
    throw UsageError(
        "name the command: --weights, --light-curve, --run, "
        "--correct, --run2 or --run-stars");
  if (channel.has_value() != magnitude.has_value())
    throw UsageError("--comparison and --magnitude go together");
  if (allSimultaneous && command != "--run-stars")
    throw UsageError("--all-simultaneous belongs to --run-stars");

  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings settings;
  table::OpenDocument(table, document, settings, files, true, threads);
  for (const std::string& mark : marks) {
    const int j = IntegerArgument("--mark", mark);
    if (j < 1 || j > table.ShownChannels)
      throw UsageError("--mark takes a channel from 1 to " + std::to_string(table.ShownChannels));
    table.ChannelMark[j] = true;
  }
  reduction::ComparisonSolution solution;
  if (channel || reversed) {
    reduction::ComparisonChoice choice;
    choice.Reversed = reversed;
    if (channel) {
      const int c = IntegerArgument("--comparison", *channel);
      NumberArgument("--magnitude", *magnitude);
      choice = reduction::ParseComparisonFields({c, *magnitude, reversed}, table.ShownChannels);
      if (!choice.Valid)
        throw UsageError("--comparison takes a channel from 1 to " +
                         std::to_string(table.ShownChannels));
    }
    reduction::ApplyComparisonChoice(choice, table, settings.Comparison, solution);
  }

  const std::string& dataFile = document.DocumentFiles.front();
  std::vector<std::string> written;
  std::string message;
  bool stopped = false;
  bool changed = false;
  auto weigh = [&] {
    const reduction::WeightOutcome weights =
        reduction::DetermineWeights(table, settings.Comparison, solution, dataFile, threads);
    written.insert(written.end(), weights.Files.begin(), weights.Files.end());
    message = weights.Message;
    stopped = weights.Status != reduction::WeightStatus::Done;
    return weights.Status != reduction::WeightStatus::Refused;
  };
  auto lightCurve = [&] {
    const reduction::LightCurveOutcome curve =
        reduction::LightCurve(table, settings.Comparison, solution, dataFile, threads);
    if (curve.Refusal) {
      message = *curve.Refusal;
      stopped = true;
      return false;
    }
    written.push_back(curve.File);
    changed = true;
    return true;
  };
  if (command == "--weights") {
    weigh();
  } else if (command == "--light-curve") {
    lightCurve();
  } else if (command == "--run") {
    table::saveini(document.SessionSettingsFile, settings);
    // As in the window, the light curve follows whatever the weight determination reported.
    if (weigh()) {
      const std::string weightMessage = message;
      if (lightCurve()) {
        reduction::ApplyZeroPoint(table, settings.Comparison, solution);
        message = weightMessage;  // a note: the run went on, as the window's does
        stopped = false;
      }
    }
  } else if (command == "--correct") {
    const reduction::CorrectionOutcome correction =
        reduction::CorrectForComparison(table, settings.Comparison);
    stopped = correction.Refusal.has_value();
    message = stopped ? *correction.Refusal : correction.Message;
    changed = !stopped;
  } else {
    reduction::StatisticsOutcome statistics;
    if (command == "--run2") {
      statistics = reduction::RunTwoComparisons(table, settings.Comparison, document.DocumentPath);
    } else {
      table::saveini(document.SessionSettingsFile, settings);
      statistics =
          reduction::RunMultiStar(table, settings.Comparison, solution, dataFile, allSimultaneous);
    }
    written = statistics.Files;
    stopped = written.empty();
    changed = statistics.TableChanged;
    // The two-comparison run's closing note names its file, which is printed anyway.
    message = command == "--run2" && !stopped ? std::string() : statistics.Message;
  }

  if (!message.empty()) (stopped ? err : out) << message << "\n";
  if (output && changed) {
    table::WriteRequest request;
    request.SaveLastRow = table.RowCount;
    request.DeletedPointToken = settings.DeletedPointToken;
    request.Threads = threads;
    written.push_back(table::WriteTable(table, *output, request));
  }
  for (const std::string& file : written) out << file << "\n";
  return stopped ? 1 : 0;
}

}  // namespace zet::cli
