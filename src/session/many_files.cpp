#include "session/many_files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <optional>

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
  std::vector<std::string> Written;
  std::string Notes;  // lines joined by line feeds
  std::optional<std::string> SummaryLine;

  void Note(const std::string& text) { Notes += (Notes.empty() ? "" : "\n") + text; }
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
         " computed, " + base::FixedText(static_cast<base::Real>(run.Seconds), 0, 4) +
         " seconds passed";
}

ManyFilesRun ScanManyFiles(const ManyFilesRequest& request, const ManyFilesWatch& watch) {
  auto goOn = [&] { return !watch.GoOn || watch.GoOn(); };
  if (request.Shard < 1 || request.Shard > request.Shards) {
    ManyFilesRun refused;
    refused.Outcome.Refusal = "the shard K/N needs 1 <= K <= N";
    return refused;
  }
  // The files of this run with their places in the whole list.
  std::vector<std::pair<int, std::string>> files;
  for (std::size_t i = request.Shard - 1; i < request.Files.size(); i += request.Shards)
    files.emplace_back(static_cast<int>(i) + 1, request.Files[i]);
  // The summary's target is checked before the first scan, so a long run cannot end without it.
  // No output of the run may replace one of its files: their identities are taken once.
  const table::LoadedIdentities runFiles(request.Files);
  std::optional<base::ReplacingFile> summary;
  if (!request.SummaryFile.empty()) {
    runFiles.Refuse(request.SummaryFile);
    summary.emplace(request.SummaryFile);
  }
  ManyFilesRun run;
  run.Many = request.Files.size() > 1 || !request.SummaryFile.empty();
  run.Count = static_cast<int>(files.size());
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
    try {
      Workspace own;
      own.Threads = {inner};
      table::OpenDocument(own.Table, own.Document, own.Settings, {file}, true, own.Threads);
      if (request.UseSigma) table::ExtractErrorChannels(own.Table);
      const analysis::PeriodogramCheck check =
          analysis::CheckPeriodogramFields(request.Fields, analysis::TableTimeSpan(own.Table), '.');
      if (!check.OkEnabled) {
        scan.Note(file + ": " + SpanRefusal(check));
        return true;
      }
      own.Fit = request.Fit;
      const PeriodogramScan scanned = ScanPeriodogram(
          own, {check.Values, request.UseSigma, request.AllChannels, request.Method,
           request.ParametersOnly},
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
    run.Failed += !scan.Computed && !scan.Notes.empty();
    if (scan.SummaryLine) lines.push_back(*scan.SummaryLine);
  }
  if (summary) {
    summary->WriteLine(analysis::MethodSummaryHeader(request.Method.Method));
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
  std::vector<std::string> lines;
  for (const std::string& summary : summaries) {
    base::LineReader reader(summary);
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
  }
  std::string error;
  const auto merged = analysis::MergeSummaryLines(lines, error);
  const auto header = merged ? analysis::MergedSummaryHeader(lines, error) : std::nullopt;
  if (!header) return Outcome::Refuse(error);
  table::RefuseLoadedFile(output, summaries);
  base::ReplacingFile file(output);
  file.WriteLine(*header);
  for (const std::string& line : *merged) file.WriteLine(line);
  file.Commit();
  Outcome outcome;
  outcome.FilesWritten.push_back(output);
  outcome.Messages.push_back(std::to_string(merged->size()) + " files");
  return outcome;
}

}  // namespace zet::session
