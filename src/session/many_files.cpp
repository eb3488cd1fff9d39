#include "session/many_files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "analysis/method_report.h"
#include "analysis/periodogram_summary.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "session/periodogram.h"
#include "session/workspace.h"
#include "table/data_file_writer.h"
#include "table/document.h"

namespace zet::session {
namespace {

namespace fs = std::filesystem;

// H:MM:SS.
std::string Clock(double seconds) {
  const long long s = std::llround(seconds);
  auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return std::to_string(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
}

// What the scan of one file leaves for the report.
struct FileScan {
  bool Done = false;
  bool Computed = false;
  bool Skipped = false;
  std::vector<std::string> Written;
  std::string Notes;  // lines joined by line feeds
  std::optional<std::string> SummaryLine;

  void Note(const std::string& text) { Notes += (Notes.empty() ? "" : "\n") + text; }
};

// A file's name as the file system resolves it, whether or not it exists yet.
std::string Resolved(const std::string& name) {
  std::error_code error;
  const fs::path path = fs::weakly_canonical(fs::absolute(name, error), error);
  return error ? fs::path(name).lexically_normal().string() : path.string();
}

// Why the run leaves out file `i` of the list, or empty. A run reads none of its own outputs:
// neither a file it writes, nor one named as it names them in their folder, so that a rerun over
// the same glob does not take the last run's periodograms for light curves.
class OwnOutputs {
 public:
  explicit OwnOutputs(const ManyFilesRequest& request) {
    const analysis::PeriodogramCheck check =
        analysis::CheckPeriodogramFields(request.Fields, 0, '.');
    if (!check.Stored) return;  // every file is refused for its fields
    const std::string tag = "p" + std::to_string(check.Values.TrendDegree) + "t" +
                            std::to_string(check.Values.HarmonicDegree);
    suffixes_ = {tag + ".dat", tag + ".p"};
    for (std::size_t i = 0; i < request.Files.size(); ++i) {
      inputs_.push_back(Resolved(request.Files[i]));
      stems_.push_back(Resolved(PeriodogramStemIn(request.OutputFolder, request.Files[i])));
      folders_.insert(fs::path(stems_.back()).parent_path().string());
      for (const std::string& suffix : suffixes_) outputs_.emplace(stems_.back() + suffix, i);
      firstInput_.emplace(inputs_.back(), i);
      firstStem_.emplace(stems_.back(), i);
    }
  }
  std::string Reason(std::size_t i) const {
    if (inputs_.empty()) return "";
    const std::string& file = inputs_[i];
    if (const auto at = outputs_.find(file); at != outputs_.end())
      return "skipped: an output of this run (of file " + std::to_string(at->second + 1) + ")";
    const fs::path path(file);
    const std::string name = path.filename().string();
    for (const std::string& suffix : suffixes_)
      if (name.size() > suffix.size() && name.ends_with(suffix) &&
          folders_.count(path.parent_path().string()))
        return "skipped: named as this run names its outputs";
    if (const std::size_t j = firstInput_.at(file); j != i)
      return "skipped: listed before as file " + std::to_string(j + 1);
    if (const std::size_t j = firstStem_.at(stems_[i]); j != i)
      return "skipped: its periodogram would replace that of file " + std::to_string(j + 1);
    return "";
  }

 private:
  std::vector<std::string> suffixes_, inputs_, stems_;
  std::set<std::string> folders_;
  std::map<std::string, std::size_t> outputs_, firstInput_, firstStem_;
};

}  // namespace

std::string ProgressText(int finished, int count, const std::string& unit, double seconds) {
  return std::to_string(finished) + "/" + std::to_string(count) + " " + unit + ", " +
         Clock(seconds) + " elapsed, about " + Clock(seconds / finished * (count - finished)) +
         " left";
}

std::string FilesProgressText(int finished, int count, double seconds) {
  return ProgressText(finished, count, "files", seconds);
}

std::string ManyFilesEndText(const ManyFilesRun& run) {
  return (run.Stopped ? "stopped: " : "") + std::to_string(run.Done) + " of " +
         std::to_string(run.Count) + " files scanned, " + std::to_string(run.Computed) +
         " computed, " + (run.Skipped ? std::to_string(run.Skipped) + " skipped, " : "") +
         base::FixedText(static_cast<base::Real>(run.Seconds), 0, 4) + " seconds passed";
}

ManyFilesRun ScanManyFiles(const ManyFilesRequest& request, const ManyFilesWatch& watch) {
  auto goOn = [&] { return !watch.GoOn || watch.GoOn(); };
  if (request.Shard < 1 || request.Shard > request.Shards) {
    ManyFilesRun refused;
    refused.Outcome.Refusal = "the shard K/N needs 1 <= K <= N";
    return refused;
  }
  // The files of this run with their places in the whole list.
  if (!request.OutputFolder.empty()) {
    std::error_code error;
    if (!fs::is_directory(request.OutputFolder, error)) {
      ManyFilesRun refused;
      refused.Outcome.Refusal = "the output folder " + request.OutputFolder + " is not a folder";
      return refused;
    }
  }
  std::vector<std::pair<int, std::string>> files;
  for (std::size_t i = request.Shard - 1; i < request.Files.size(); i += request.Shards)
    files.emplace_back(static_cast<int>(i) + 1, request.Files[i]);
  ManyFilesRun run;
  run.Many = request.Files.size() > 1 || !request.SummaryFile.empty();
  run.Count = static_cast<int>(files.size());
  std::optional<OwnOutputs> own;
  if (run.Many) own.emplace(request);
  // No output of the run may replace one of its listed files, not even one it skips as an output
  // of its own (it may be data named like one): their identities are taken once.
  const table::LoadedIdentities runFiles(request.Files);
  // The summary's target is checked before the first scan, so a long run cannot end without it.
  std::optional<base::ReplacingFile> summary;
  if (!request.SummaryFile.empty()) {
    runFiles.Refuse(request.SummaryFile);
    summary.emplace(request.SummaryFile);
  }
  const int count = run.Count, threads = std::max(1, request.Threads.Threads);
  const bool many = run.Many;
  const int outer = count > threads ? threads : 1;
  const int inner = count > threads ? 1 : threads;
  std::vector<FileScan> scans(count);
  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::mutex reportMutex;
  int finished = 0;
  // Many files are committed in groups; a file counts as finished once its files are in place.
  std::mutex commitMutex;
  std::map<std::string, std::string> commitErrors;  // by the ".p" file's name; "" when in place
  std::optional<base::ReplacementBatch> commits;
  if (many)
    commits.emplace([&](const std::vector<std::string>& names, const base::IoError* error) {
      std::lock_guard<std::mutex> lock(commitMutex);
      commitErrors[names.front()] = error ? error->what() : "";
    });
  // Whether the file's scan came to an end (refused, failed or computed) rather than stopped.
  auto scanOne = [&](int i) {
    FileScan& scan = scans[i];
    const auto& [index, file] = files[i];
    const std::string named = many ? file + ": " : std::string();
    if (const std::string reason = own ? own->Reason(index - 1) : ""; !reason.empty()) {
      scan.Note(file + ": " + reason);
      scan.Skipped = true;
      return true;
    }
    try {
      Workspace own;
      own.Threads = {inner};
      own.Document.ChannelReader = formats::ChannelReaderFor(request.Import);
      table::OpenDocument(own.Table, own.Document, own.Settings, {file}, true, own.Threads);
      if (request.UseSigma) table::ExtractErrorChannels(own.Table);
      const analysis::Real span = analysis::TableTimeSpan(own.Table);
      const analysis::PeriodogramCheck check =
          request.CountFromSpan
              ? analysis::CheckPeriodogramFieldsOverSpan(request.Fields, span, '.')
              : analysis::CheckPeriodogramFields(request.Fields, span, '.');
      if (!check.OkEnabled) {
        scan.Note(file + ": " + SpanRefusal(check));
        return true;
      }
      if (check.CountChosen) scan.Note(named + ChosenCountNote(check));
      own.Fit = request.Fit;
      const PeriodogramScan scanned = ScanPeriodogram(
          own,
          {check.Values, request.UseSigma, request.AllChannels, request.Method,
           request.OutputFolder, request.ParametersOnly, request.Amplitude, request.Window,
           request.FalseAlarmTrials, request.FalseAlarmSeed},
          [&](int, int) { return goOn(); }, commits ? &*commits : nullptr, &runFiles);
      if (scanned.Stopped) return false;
      scan.Done = true;
      scan.Note(named + scanned.Outcome.Messages.front());
      if (scanned.Outcome.FilesWritten.empty()) return true;
      scan.Computed = true;
      scan.Written = scanned.Outcome.FilesWritten;
      if (scanned.Method) {
        scan.SummaryLine = analysis::MethodSummaryLine(index, file, *scanned.Method);
        return true;
      }
      if (!scanned.Peaks) return true;
      analysis::SummaryRow row = *scanned.Peaks;
      row.Index = index;
      row.File = file;
      scan.SummaryLine = analysis::SummaryLine(row);
      scan.Note(named + PeakText(row));
      for (const analysis::WindowPeak& peak : scanned.WindowPeaks)
        scan.Note(named + analysis::WindowPeakText(peak));
    } catch (const std::exception& error) {
      // One file that fails, for whatever reason, is named; the run goes on with the others.
      scan.Notes = file + ": " + error.what();
    }
    return true;
  };
  auto scanFile = [&](int i) {
    if (!goOn() || !scanOne(i) || !many) return;
    std::lock_guard<std::mutex> lock(reportMutex);
    ++finished;
    if (watch.FileDone) watch.FileDone(finished, count, seconds());
  };
  base::ParallelFor(count, outer, scanFile);
  // Stopped or not, the files scanned to the end are put in place.
  if (commits) commits->Commit();

  std::vector<std::string> lines;
  for (FileScan& scan : scans) {
    if (commits && scan.Computed) {
      const std::string& error = commitErrors[scan.Written.front()];
      if (!error.empty()) {
        scan.Note(error);
        scan.Computed = false;
        scan.Written.clear();
        scan.SummaryLine.reset();
      }
    }
    if (!scan.Notes.empty()) run.Outcome.Notes.push_back(scan.Notes);
    for (const std::string& name : scan.Written) run.Outcome.FilesWritten.push_back(name);
    run.Done += scan.Done;
    run.Computed += scan.Computed;
    run.Skipped += scan.Skipped;
    run.Failed += !scan.Computed && !scan.Skipped && !scan.Notes.empty();
    if (scan.SummaryLine) lines.push_back(*scan.SummaryLine);
  }
  if (summary) {
    summary->WriteLine(analysis::MethodSummaryHeader(request.Method.Method));
    summary->WriteLine(analysis::SummaryListLine(
        analysis::SummaryListOf(request.Files, request.Shard, request.Shards)));
    for (const std::string& line : lines) summary->WriteLine(line);
    summary->Commit();
    run.Outcome.FilesWritten.push_back(request.SummaryFile);
  }
  run.Stopped = !goOn();
  run.Seconds = seconds();
  if (many) run.Outcome.Notes.push_back(ManyFilesEndText(run));
  return run;
}

Outcome MergeSummaries(const std::string& output, const std::vector<std::string>& summaries) {
  std::vector<analysis::SummaryShard> shards;
  std::vector<std::string> lines;
  for (const std::string& summary : summaries) {
    analysis::SummaryShard& shard = shards.emplace_back();
    shard.Name = summary;
    base::LineReader reader(summary);
    std::string_view line;
    while (reader.Next(line)) shard.Lines.emplace_back(line);
    lines.insert(lines.end(), shard.Lines.begin(), shard.Lines.end());
  }
  std::string error;
  const std::optional<analysis::SummaryList> list = analysis::CheckSummaryShards(shards, error);
  if (!list) return Outcome::Refuse(error);
  const auto merged = analysis::MergeSummaryLines(lines, error);
  if (!merged) return Outcome::Refuse(error);
  const auto header = analysis::MergedSummaryHeader(lines, error);
  if (!header) return Outcome::Refuse(error);
  table::RefuseLoadedFile(output, summaries);
  // One file under two indexes: the list held it twice, or a run read its own outputs. The file
  // name comes after as many fields as the header names before it.
  const long long before = std::count(header->begin(), header->end(), ' ') - 1;
  std::map<std::string, std::string> byFile;
  for (const std::string& line : *merged) {
    std::size_t at = 0;
    for (long long field = 0; field < before && at != std::string::npos; ++field)
      at = line.find(' ', at + 1);
    if (at == std::string::npos) continue;
    const std::string file = line.substr(at + 1), index = line.substr(0, line.find(' '));
    if (const auto [seen, added] = byFile.emplace(file, index); !added)
      return Outcome::Refuse(file + " is file " + seen->second + " and file " + index);
  }
  base::ReplacingFile file(output);
  file.WriteLine(*header);
  file.WriteLine(analysis::SummaryListLine(*list));
  for (const std::string& line : *merged) file.WriteLine(line);
  file.Commit();
  Outcome outcome;
  outcome.FilesWritten.push_back(output);
  outcome.Messages.push_back(std::to_string(merged->size()) + " files");
  return outcome;
}

}  // namespace zet::session
