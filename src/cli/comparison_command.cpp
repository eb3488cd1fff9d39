// The Reduction menu from a shell: the operations of session/comparison, as the window runs them.
#include <ostream>
#include <string>

#include "base/errors.h"
#include "base/thread_pool.h"
#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "session/comparison.h"
#include "session/files.h"

namespace zet::cli {

const std::string ComparisonHelpText =
    std::string(
        "Usage: zet-batch comparison FILE [--comparison C --magnitude M] [--reversed] [--mark J]...\n"
        "                 (--weights | --light-curve | --run | --correct | --run2 |\n"
        "                  --run-stars [--all-simultaneous]) [--output OUT] [--threads N]\n"
        "Differential photometry: weighs the comparison stars of FILE (channels 2..) by their\n"
        "scatter, builds an artificial comparison star from them and reduces the variable\n"
        "(channel 1) against it, one step of the window's Reduction menu per run (the comparison\n"
        "star of \"zet.ini\" beside FILE unless --comparison names one):\n"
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
        "Prints the files written; a command that stops prints its message (exit code 1).\n"
        "--format ecsv|csv|fits (or OUT ending in .ecsv or .csv): the table for other programs,\n"
        "every digit kept (see the README, \"Writing\").\n") +
    ImportOptionsHelp;
const char* const ComparisonHelp = ComparisonHelpText.c_str();

int RunComparisonCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::optional<std::string> channel = arguments.TakeValue("--comparison");
  const std::optional<std::string> magnitude = arguments.TakeValue("--magnitude");
  const bool reversed = arguments.TakeFlag("--reversed");
  const std::vector<std::string> marks = arguments.TakeRepeated("--mark");
  const std::optional<std::string> output = arguments.TakeValue("--output");
  const std::optional<formats::TableFormat> format = TakeTableFormat(arguments);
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

  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  if (const int status =
          Present(session::Open(work, files, session::LoadKind::Fresh), "comparison", out, err))
    return status;
  for (const std::string& mark : marks) {
    const int j = IntegerArgument(
        "--mark", mark,
        {1, work.Table.ShownChannels,
         "--mark takes a channel from 1 to " + std::to_string(work.Table.ShownChannels)});
    work.Table.ChannelMark[j] = true;
  }
  if (channel || reversed) {
    reduction::ComparisonChoice choice;
    choice.Reversed = reversed;
    if (channel) {
      // The fields of "Choose comparison star", through the dialog's rule.
      choice = reduction::ParseComparisonFields(
          {IntegerArgument("--comparison", *channel, ComparisonChannelRange), *magnitude, reversed},
          work.Table.ShownChannels);
      if (!choice.Valid)
        throw UsageError("--comparison takes a channel from 1 to " +
                         std::to_string(work.Table.ShownChannels) + " and --magnitude a number");
    }
    session::ChooseComparison(work, choice);
  }

  session::Outcome outcome;
  if (command == "--weights") {
    outcome = session::DetermineWeights(work).Result;
  } else if (command == "--light-curve") {
    outcome = session::LightCurve(work);
  } else if (command == "--run") {
    outcome = session::RunComparison(work);
  } else if (command == "--correct") {
    outcome = session::CorrectForComparison(work);
  } else if (command == "--run2") {
    outcome = session::RunTwoComparisons(work);
  } else {
    outcome = session::RunMultiStar(work, allSimultaneous);
  }
  if (const int status = Present(outcome, "comparison", out, err)) return status;
  if (!output || !(outcome.Changed & session::Data)) return 0;
  return Present(session::WriteTable(work.Table, work.Settings, work.Document,
                                     TableOutput(*output, format), work.Threads),
                 "comparison", out, err);
}

}  // namespace zet::cli
