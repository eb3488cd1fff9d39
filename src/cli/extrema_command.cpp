#include <chrono>
#include <mutex>
#include <ostream>

#include "analysis/ephemeris.h"
#include "base/thread_pool.h"
#include "cli/arguments.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/stop_on_signals.h"
#include "cli/subcommands.h"
#include "session/extrema.h"
#include "session/many_files.h"
#include "table/document.h"

namespace zet::cli {

const char* const ExtremaHelp =
    "Usage: zet-batch extrema FILE [--intervals LIST] [--best | --order S]\n"
    "                 [--epoch T0] [--period P] [--threads N]\n"
    "       zet-batch extrema FILE --search [--progress S] [--threads N]\n"
    "Loads FILE as \"&Open\" does and times the extremum of channel 1 in every interval of LIST\n"
    "(default: FILE with its last character replaced by \"!\", the list keys 9 and 0 write) as\n"
    "\"for all extrema\" does: local polynomials of degree 2..7 (--best, the default) or S\n"
    "(--order, 3..9), the most precise kept, with cycle, O-C and phase against the light\n"
    "elements of \"zet.ini\" beside FILE (or --epoch and --period). The table of each interval is\n"
    "printed; the header and one record per interval are appended to FILE with its last three\n"
    "characters replaced by \"ext\".\n"
    "  --search     \"search extremum\" instead: parabolas over every window of channel 1, the\n"
    "               candidates in \"max3.dat\" and \"min3.dat\", thinned out in \"max3cline.dat\"\n"
    "               and \"min3cline.dat\" (current directory)\n"
    "  --progress S  with --search: the parts done, elapsed and remaining time on stderr every\n"
    "               S seconds; Ctrl+C then stops the search and writes nothing (exit code 130)\n"
    "  --threads N  threads for the sort and the search, 1 to 1024 (default: every core)\n";

int RunExtremaCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::optional<std::string> intervals = arguments.TakeValue("--intervals");
  const bool best = arguments.TakeFlag("--best");
  const std::optional<std::string> order = arguments.TakeValue("--order");
  const std::optional<std::string> epoch = arguments.TakeValue("--epoch");
  const std::optional<std::string> period = arguments.TakeValue("--period");
  const bool search = arguments.TakeFlag("--search");
  const std::optional<std::string> progressText = arguments.TakeValue("--progress");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");
  if (best && order) throw UsageError("give --best or --order, not both");
  if (search && (intervals || best || order || epoch || period))
    throw UsageError("--search takes no intervals, degrees or elements");
  if (progressText && !search) throw UsageError("--progress is for --search");
  const double progressSeconds =
      progressText ? static_cast<double>(NumberArgument("--progress", *progressText)) : 0;
  if (!(progressSeconds >= 0)) throw UsageError("--progress: seconds, at least 0");

  analysis::LocalFitRequest request;
  if (order) {
    request.Choice = analysis::DegreeChoice::Fixed;
    request.FixedDegree =
        IntegerArgument("--order", *order, {3, 9, "--order: a degree from 3 to 9"});
  }
  const base::Real epochValue = epoch ? NumberArgument("--epoch", *epoch) : 0;
  const base::Real periodValue = period ? NumberArgument("--period", *period) : 0;
  if (period && !(periodValue > 0)) throw UsageError("--period: a period must be positive");

  session::Workspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  table::OpenDocument(work.Table, work.Document, work.Settings, files, true, work.Threads);

  if (search) {
    std::optional<StopOnSignals> signals;
    analysis::SearchProgress progress;
    std::mutex shown;
    double lastShown = 0;
    int lastDone = 0;
    const auto start = std::chrono::steady_clock::now();
    if (progressText) {
      signals.emplace();
      // Called from the search's threads.
      progress = [&](int done, int total) {
        std::lock_guard<std::mutex> lock(shown);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (done > lastDone && (seconds - lastShown >= progressSeconds || done == total)) {
          lastShown = seconds;
          lastDone = done;
          err << session::ProgressText(done, total, "parts", seconds) << "\n";
        }
        return !StopRequested;
      };
    }
    const session::SearchRun run = session::SearchExtremum(work, "", progress);
    StopRequested = false;
    if (!run.Found) {
      err << "stopped: nothing written\n";
      return 130;
    }
    out << "maxima: " << run.Found->Maxima << " candidates, " << run.Found->CleanMaxima << " kept\n"
        << "minima: " << run.Found->Minima << " candidates, " << run.Found->CleanMinima
        << " kept\n";
    ListFiles(run.Result.FilesWritten, out);
    return 0;
  }

  request.Elements = analysis::PhaseElementsOf(work.Settings.LightElements);
  if (epoch || period)
    request.Elements =
        analysis::MakePhaseElements(period ? periodValue : request.Elements.P,
                                    epoch ? epochValue : request.Elements.T0, request.Elements.Q);
  request.ShowPhases = analysis::HasPeriod(request.Elements);
  request.WriteToFile = true;

  const session::ExtremumIntervals read = session::ReadIntervals(work, intervals.value_or(""));
  if (read.Result.Refused()) {
    err << read.Result.Refusal << "\n";
    return 1;
  }
  if (read.List.Skipped > 0)
    err << read.List.Skipped << " lines of " << read.File << " hold no interval of rows\n";

  const session::LocalFitRun run = session::TimeAllExtrema(work, read.List.Intervals, request);
  for (const std::string& line : run.Lines) out << line << "\n";
  for (const std::string& note : run.Result.Notes) err << "zet-batch extrema: " << note << "\n";
  out << run.Timed << " of " << read.List.Intervals.size()
      << " intervals timed; records appended to " << run.Result.FilesWritten.front() << "\n";
  return run.Timed > 0 ? 0 : 1;
}

}  // namespace zet::cli
