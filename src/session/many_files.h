#pragma once
// The periodogram of many files with the same settings, as a survey runs it: every file loaded
// on its own and scanned as the document is, the files spread over the threads, an optional
// summary of the peaks, a shard of the list, and a clean stop. Also the joining of the shards'
// summaries.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/method_scan.h"
#include "analysis/periodogram_settings.h"
#include "base/thread_pool.h"
#include "formats/import_request.h"
#include "session/outcome.h"

namespace zet::session {

struct ManyFilesRequest {
  std::vector<std::string> Files;  // the whole list
  int Shard = 1, Shards = 1;       // this run scans the files Shard, Shard + Shards, ...
  // The fields, checked for each file against its own time span as the dialog checks them.
  analysis::PeriodogramFields Fields = analysis::FieldsOf(analysis::PeriodogramSettings{});
  analysis::FitSettings Fit;  // the model's switches
  bool UseSigma = false;      // the even channels are the errors of the odd ones
  bool AllChannels = false;
  // The search, as analysis::CheckMethodFields accepted it; least squares unless another.
  analysis::MethodSettings Method{};
  std::string SummaryFile;   // empty: no summary, else the method's header and columns
  std::string OutputFolder;  // where the periodograms go; empty: beside each file
  bool ParametersOnly = false;  // least squares: each file's ".p" only, no ".dat"
  // No count was given: a file whose span refuses the fields' count is scanned with the fewest
  // test frequencies that pass (analysis::CheckPeriodogramFieldsOverSpan), and a note says it.
  bool CountFromSpan = false;
  bool Amplitude = false, Window = false;  // as PeriodogramRequest has them
  formats::ImportRequest Import;  // how each file from elsewhere is read
  int FalseAlarmTrials = 0;
  std::uint64_t FalseAlarmSeed = 1;
  base::Parallelism Threads;
};

// Asked while the files are scanned, from several threads: GoOn often (false stops the run),
// FileDone once the scan of a file came to its end (computed, refused or failed; not stopped),
// one call at a time, with the seconds since the start; only in a run of many files.
struct ManyFilesWatch {
  std::function<bool()> GoOn;
  std::function<void(int finished, int count, double seconds)> FileDone;
};

struct ManyFilesRun {
  // Notes: what each file left, in file order (its name first when the run is of many files);
  // FilesWritten: each file's ".p" and ".dat" (the ".p" alone when ParametersOnly), then
  // the summary.
  session::Outcome Outcome;
  bool Many = false;     // more than one file, or a summary: each file is named in its notes
  bool Stopped = false;  // the files finished keep their periodograms and the summary holds them
  int Count = 0;         // the files of this shard
  int Done = 0;          // scanned (not stopped, not refused, not failed)
  int Computed = 0;      // with files written
  int Failed = 0;        // named with a reason and not computed
  int Skipped = 0;       // named and left out: an output of this run, or listed before
  double Seconds = 0;
};

// The files of the shard, each as "&Open" loads it and ScanPeriodogram scans it; more files than
// threads give one thread per file, so that small files pay no piece overhead. Many files are
// committed in groups, and a file counts as computed once its files are in place. A file that
// fails for any reason is named and the run goes on. The summary is written in any case, with the
// files computed, in list order, after a line that records the whole list and the shard. A run
// never reads its own outputs: a file that is one, or is named as they are in their folder, or
// was listed before, is skipped with a note. The output folder and the summary are checked before
// the first scan. A shard outside 1 <= K <= N, or an output folder that is none, is refused.
// Throws base::IoError for the summary only.
ManyFilesRun ScanManyFiles(const ManyFilesRequest& request, const ManyFilesWatch& watch);

// "F/N UNIT, H:MM:SS elapsed, about H:MM:SS left", the time left as the pace so far gives it.
std::string ProgressText(int finished, int count, const std::string& unit, double seconds);
// "F/N files, H:MM:SS elapsed, about H:MM:SS left".
std::string FilesProgressText(int finished, int count, double seconds);
// "[stopped: ]D of N files scanned, C computed[, K skipped], S seconds passed".
std::string ManyFilesEndText(const ManyFilesRun& run);

// The summaries of the shards joined into `output` in list order, by the index each line starts
// with, under the header they share. Refuses, and writes nothing, unless the summaries are the
// shards 1..N of one list, each once, with every line a summary line of its shard, no file under
// two indexes, and one method.
Outcome MergeSummaries(const std::string& output, const std::vector<std::string>& summaries);

}  // namespace zet::session
