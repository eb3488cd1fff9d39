#include <chrono>
#include <mutex>
#include <ostream>
#include <string>

#include "analysis/ephemeris.h"
#include "analysis/timing_windows.h"
#include "base/decimal_text.h"
#include "base/line_reader.h"
#include "base/thread_pool.h"
#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/stop_on_signals.h"
#include "cli/subcommands.h"
#include "session/extrema.h"
#include "session/many_files.h"
#include "session/timings.h"
#include "table/document.h"

namespace zet::cli {

const std::string ExtremaHelpText =
    std::string(
        "Usage: zet-batch extrema FILE [--intervals LIST] [--best | --order S]\n"
        "                 [--epoch T0] [--period P] [--threads N]\n"
        "       zet-batch extrema FILE --around-ephemeris [--half-width W] [--secondary [PHASE]]\n"
        "                 [--method polynomial|kvw] [--timings OUT] [--epoch T0] [--period P]\n"
        "       zet-batch extrema FILE --search [--progress S] [--threads N]\n"
        "Times the maximum or minimum of channel 1 in every interval of LIST (default: FILE with\n"
        "its last character replaced by \"!\", the list the window's keys 9 and 0 write; the\n"
        "window's \"for all extrema\"): local polynomials of degree 2..7 (--best, the default) or S\n"
        "(--order, 3..9), the most precise kept, with cycle, O-C and phase against the light\n"
        "elements of \"zet.ini\" beside FILE (or --epoch and --period). The table of each interval is\n"
        "printed; the header and one record per interval are appended to FILE with its last three\n"
        "characters replaced by \"ext\". LIST may hold pairs of times (\"T1 T2\" per line) instead of\n"
        "rows; the form found is said on standard error, and a window with fewer than 5 points is\n"
        "named and skipped.\n"
        "  --around-ephemeris  a window around every primary minimum (or maximum) the light elements\n"
        "               predict inside the data instead of LIST\n"
        "  --half-width W  days on either side of each predicted event (default: 0.05 P)\n"
        "  --secondary [PHASE]  windows around the secondary minima too, at phase PHASE (default\n"
        "               0.5); they get the epoch E + PHASE and their O-C from it\n"
        "  --method M   polynomial (default: the local fits above) or kvw (Kwee-van Woerden: the\n"
        "               symmetry of the two branches; no \".ext\" record)\n"
        "  --timings OUT  append every timing to the table OUT (.ecsv, or .csv), the header first\n"
        "               when OUT is new: time, error, kind (primary, secondary, maximum), epoch,\n"
        "               o_c, method, source, with the table's time scale\n"
        "  --search     \"search extremum\" instead: parabolas over every window of channel 1, the\n"
        "               candidates in \"max3.dat\" and \"min3.dat\", thinned out in \"max3cline.dat\"\n"
        "               and \"min3cline.dat\" (current directory)\n"
        "  --progress S  with --search: the parts done, elapsed and remaining time on stderr every\n"
        "               S seconds; Ctrl+C then stops the search and writes nothing (exit code 130)\n"
        "  --threads N  threads for the sort, the windows and the search, 1 to 1024 (default: every\n"
        "               core)\n") +
    ImportOptionsHelp;
const char* const ExtremaHelp = ExtremaHelpText.c_str();

namespace {

// "--secondary" with an optional phase after it: the next word when it is a number.
std::optional<base::Real> TakeSecondary(std::vector<std::string>& args, bool& given) {
  given = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--") break;
    if (args[k] != "--secondary") continue;
    if (given) throw UsageError("--secondary is given more than once");
    given = true;
    base::Real phase = 0;
    if (k + 1 < args.size() && base::ParseDecimal(args[k + 1], phase)) {
      if (!(phase > 0 && phase < 1)) throw UsageError("--secondary: a phase between 0 and 1");
      args.erase(args.begin() + k, args.begin() + k + 2);
      return phase;
    }
    args.erase(args.begin() + k);
    --k;
  }
  return std::nullopt;
}

}  // namespace

int RunExtremaCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  bool secondary = false;
  const std::optional<base::Real> secondaryPhase = TakeSecondary(args, secondary);
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::optional<std::string> intervals = arguments.TakeValue("--intervals");
  const bool around = arguments.TakeFlag("--around-ephemeris");
  const std::optional<std::string> halfWidth = arguments.TakeValue("--half-width");
  const std::optional<std::string> methodText = arguments.TakeValue("--method");
  const std::optional<std::string> timingsFile = arguments.TakeValue("--timings");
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
  if (search && (around || halfWidth || secondary || methodText || timingsFile))
    throw UsageError("--search takes no windows, method or timings");
  if (around && intervals) throw UsageError("give --intervals or --around-ephemeris, not both");
  if ((halfWidth || secondary) && !around)
    throw UsageError("--half-width and --secondary go with --around-ephemeris");
  if (timingsFile && timingsFile->empty()) throw UsageError("--timings: the file name is empty");
  const base::Real halfWidthValue = halfWidth ? NumberArgument("--half-width", *halfWidth) : 0;
  if (halfWidth && !(halfWidthValue > 0)) throw UsageError("--half-width: days, more than 0");
  std::optional<analysis::TimingMethod> method;
  if (methodText) {
    method = analysis::ParseMethod(*methodText);
    if (!method) throw UsageError("--method: polynomial or kvw");
  }
  if (method == analysis::TimingMethod::Kvw && order)
    throw UsageError("--order is for the polynomial method");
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

  BatchWorkspace work;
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

  // Rows listed without the options of the timings chain: the records and output as always.
  bool timesListed = false;
  if (!around) {
    const std::string file =
        intervals.value_or(table::PointListPathOf(session::ExtremaDataFile(work)));
    timesListed = base::FileCanBeRead(file) && analysis::ReadTimingWindows(file, work.Table).Form ==
                                                   analysis::IntervalForm::Times;
  }
  if (around || timesListed || method || timingsFile) {
    session::TimingRequest timing;
    timing.IntervalFile = intervals.value_or("");
    timing.AroundEphemeris = around;
    timing.HalfWidth = halfWidthValue;
    timing.Secondary = secondary;
    timing.Run.Local = request;
    timing.Run.Method = method.value_or(analysis::TimingMethod::Polynomial);
    timing.Run.SecondaryPhase = secondaryPhase.value_or(analysis::DefaultSecondaryPhase);
    timing.TimingsFile = timingsFile.value_or("");
    const session::TimingRun run = session::TimeTimingWindows(work, timing);
    for (const std::string& note : run.Result.Notes) err << "zet-batch extrema: " << note << "\n";
    if (run.Result.Refused()) {
      err << "zet-batch extrema: " << run.Result.Refusal << "\n";
      return 1;
    }
    for (const std::string& line : run.Lines) out << line << "\n";
    out << run.Timed << " of " << run.Windows << " windows timed";
    for (const std::string& file : run.Result.FilesWritten) out << "; written to " << file;
    out << "\n";
    return run.Timed > 0 ? 0 : 1;
  }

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
