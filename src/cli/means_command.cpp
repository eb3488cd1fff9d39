#include <ostream>
#include <string>

#include "analysis/binning.h"
#include "analysis/nightly_means.h"
#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/output_name.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "session/files.h"
#include "session/means.h"
#include "table/document.h"

namespace zet::cli {

const std::string MeansHelpText =
    std::string(
        "Usage: zet-batch means FILE (--running G I | --lines K | --nightly C [--filter F]\n"
        "                 [--jd-trunc] | --channel-mean | --geometric) [-o OUT] [--threads N]\n"
        "Bins the light curve of FILE into means, as the window's commands named below do:\n"
        "  --running G I   \"save histogram\": running means of channel 1 over groups of at most G\n"
        "                  points that end at a time step of I or more; written to OUT\n"
        "  --lines K       \"save line\": straight lines over K equal intervals of channel 1\n"
        "                  (0 stands for 90); written to OUT\n"
        "  --nightly C     \"&Nightly mean\": channel C split into nights, in the current\n"
        "                  directory: one file per night, \"dir.3C\", \"tab_F.obs\", \"tab_F.dat\" "
        "and\n"
        "                  \"table.obs\" (the night list \"periodogram --batch\" reads)\n"
        "    --filter F    the filter of the file names (default V, R, VR for channels 1, 2, 5,\n"
        "                  else _C); path separators and blanks are dropped\n"
        "    --jd-trunc    nights named by trunc(t - 0.5) (\"jd=trunc(T0-0.5)\"), else trunc(t)\n"
        "  --channel-mean  \"Channel Mean\": the mean of every channel, to FILE's name without its\n"
        "                  extension + \"_channel.dat\" unless OUT is given\n"
        "  --geometric     \"geometric mean\": two channels added that combine all channels row by\n"
        "                  row; the table is written to OUT as \"&Save Data As\" does\n"
        "  --threads N     threads for the sort, the night files and the write, 1 to 1024\n"
        "                  (default: every core)\n"
        "Prints what the desktop's message says, or the names of the files written.\n"
        "--format ecsv|csv|fits (or OUT ending in .ecsv or .csv): the table for other programs,\n"
        "every digit kept (see the README, \"Writing\").\n") +
    ImportOptionsHelp;
const char* const MeansHelp = MeansHelpText.c_str();

int RunMeansCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::vector<std::string> running = arguments.TakeValues("--running", 2);
  const std::optional<std::string> lines = arguments.TakeValue("--lines");
  const std::optional<std::string> nightly = arguments.TakeValue("--nightly");
  const std::optional<std::string> filter = arguments.TakeValue("--filter");
  const bool jdTrunc = arguments.TakeFlag("--jd-trunc");
  const bool channelMean = arguments.TakeFlag("--channel-mean");
  const bool geometric = arguments.TakeFlag("--geometric");
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::optional<formats::TableFormat> format = TakeTableFormat(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");
  const int modes =
      !running.empty() + lines.has_value() + nightly.has_value() + channelMean + geometric;
  if (modes != 1)
    throw UsageError("give one of --running, --lines, --nightly, --channel-mean, --geometric");
  if ((filter || jdTrunc) && !nightly) throw UsageError("--filter and --jd-trunc need --nightly");
  if (output && output->empty()) throw UsageError("-o: the output name is empty");
  if ((!running.empty() || lines || geometric) && !output)
    throw UsageError("no output file given (-o OUT)");
  if (nightly && output) throw UsageError("--nightly writes its files in the current directory");
  if (format && !geometric)
    throw UsageError("--format: only --geometric writes the table; the other means are reports");

  // The same rules as the dialogs, on numbers as typed.
  int intervals = 0;
  analysis::RunningMeanAccepted runningMeans;
  if (!running.empty()) {
    const auto request = session::RunningMeansRequestOf(running[0], running[1], '.');
    if (std::holds_alternative<std::string>(request))
      throw UsageError("--running: G must be an integer > 1 and I a number > 0");
    runningMeans = std::get<analysis::RunningMeanAccepted>(request);
  }
  if (lines) {
    intervals =
        IntegerArgument("--lines", *lines, {0, MaxInteger, "--lines: K must be an integer >= 0"});
  }

  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  const table::LoadResult loaded =
      table::OpenDocument(work.Table, work.Document, work.Settings, files, true, work.Threads);
  if (!loaded.Report.Empty()) err << "zet-batch means: " << loaded.Report.Text() << "\n";

  if (!running.empty()) {
    work.Settings.RunningMeans.Points = runningMeans.Points;
    work.Settings.RunningMeans.Interval = runningMeans.Interval;
    return Present(session::SaveRunningMeans(work, OutputName(*output, ".dat")), "means", out, err);
  }
  if (lines) {
    work.Settings.RunningMeans.LineIntervals = intervals;
    return Present(session::SaveLineIntervals(work, OutputName(*output, ".dat")), "means", out,
                   err);
  }
  if (nightly) {
    const int channel =
        IntegerArgument("--nightly", *nightly,
                        {1, work.Table.ChannelCount,
                         "--nightly: there is no channel " + *nightly + "; the file gives " +
                             std::to_string(work.Table.ChannelCount)});
    work.Binning.JdTrunc = jdTrunc;
    return Present(session::SaveNightlyMeans(work, channel,
                                             filter.value_or(analysis::DefaultFilterName(channel))),
                   "means", out, err);
  }
  if (channelMean)
    return Present(session::SaveChannelMeans(work, output ? OutputName(*output, ".dat") : ""),
                   "means", out, err);
  const session::Outcome outcome = session::AddGeometricMean(work);
  if (const int status = Present(outcome, "means", out, err)) return status;
  return Present(session::SaveTable(work, TableOutput(*output, format)), "means", out, err);
}

}  // namespace zet::cli
