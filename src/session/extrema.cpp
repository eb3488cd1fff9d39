#include "session/extrema.h"

#include "analysis/ephemeris.h"
#include "analysis/timing_windows.h"
#include "base/text_file.h"
#include "session/fit.h"
#include "session/report_file.h"
#include "table/data_file_writer.h"
#include "table/document.h"

namespace zet::session {

std::string ExtremaDataFile(const Workspace& work) {
  return work.Document.DocumentFiles.empty() ? work.Document.DocumentPath
                                             : work.Document.DocumentFiles[0];
}

ExtremumIntervals ReadIntervals(const Workspace& work, const std::string& file) {
  ExtremumIntervals intervals;
  intervals.File = file.empty() ? table::PointListPathOf(ExtremaDataFile(work)) : file;
  if (!base::FileCanBeRead(intervals.File)) {
    intervals.Result =
        Outcome::Refuse("file with intervals for extrema " + intervals.File + " not found");
    return intervals;
  }
  // A list of times: their rows, with the form said and the windows left out named.
  const analysis::WindowList windows = analysis::ReadTimingWindows(intervals.File, work.Table);
  if (windows.Form == analysis::IntervalForm::Times) {
    for (const analysis::TimingWindow& window : windows.Windows)
      intervals.List.Intervals.push_back(window.Rows);
    intervals.List.Skipped = windows.Skipped;
    intervals.Result.Notes.push_back(intervals.File + " read as " +
                                     analysis::IntervalFormName(windows.Form));
    for (const std::string& few : windows.TooFew)
      intervals.Result.Notes.push_back(few + ": skipped");
    return intervals;
  }
  intervals.List = analysis::ReadExtremumIntervals(intervals.File, work.Table.RowCount);
  return intervals;
}

analysis::PhaseElements TakeTypedElements(Workspace& work, const std::string& epoch,
                                          const std::string& period) {
  analysis::PhaseElements elements = analysis::PhaseElementsOf(work.Settings.LightElements);
  if (analysis::TakeEpochAndPeriod(epoch, period, elements)) {
    analysis::StorePhaseElements(elements, work.Settings.LightElements);
    StoreAnalysisSettings(work);
  }
  return elements;
}

namespace {

// The records go to the ".ext" file of the data file, never into a file the table came from.
void AppendRecords(const Workspace& work, const std::string& text) {
  const std::string file = analysis::ExtremumFileOf(ExtremaDataFile(work));
  table::RefuseLoadedFile(file, work.Document.LoadedFiles);
  analysis::AppendExtremumFile(file, text);
}

}  // namespace

LocalFitRun TimeExtremum(Workspace& work, const analysis::LocalFitRequest& request) {
  view::ViewState& view = work.View;
  view.FirstRow = request.Rows.First;
  view.LastRow = request.Rows.Last;
  view.TimeStart = work.Table.Time[request.Rows.First];
  view.TimeEnd = work.Table.Time[request.Rows.Last];
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  work.FitShown.On = true;
  const analysis::LocalFitOutcome outcome =
      analysis::choose_p(work.Table, request, work.Fit, work.Normal);
  LocalFitRun run;
  run.Lines = outcome.Lines;
  run.Timed = outcome.Best.has_value();
  work.ExtremumTimed = outcome.Best.has_value();
  if (outcome.Best) work.Extremum = outcome.Best->Extremum;
  if (!outcome.Note.empty()) run.Result.Notes.push_back(outcome.Note);
  if (!outcome.ExtRecord.empty()) {
    AppendRecords(work, outcome.ExtRecord);
    run.Result.FilesWritten.push_back(analysis::ExtremumFileOf(ExtremaDataFile(work)));
  }
  run.Result.Add(View);
  return run;
}

LocalFitRun TimeAllExtrema(Workspace& work, const std::vector<analysis::RowRange>& intervals,
                           analysis::LocalFitRequest request) {
  LocalFitRun all;
  if (request.WriteToFile) AppendRecords(work, std::string(analysis::ExtremumFileHeader) + "\r\n");
  for (const analysis::RowRange& rows : intervals) {
    request.Rows = rows;
    const LocalFitRun one = TimeExtremum(work, request);
    all.Lines.insert(all.Lines.end(), one.Lines.begin(), one.Lines.end());
    all.Lines.push_back("");
    all.Timed += one.Timed;
    all.Result.Notes.insert(all.Result.Notes.end(), one.Result.Notes.begin(),
                            one.Result.Notes.end());
  }
  if (request.WriteToFile)
    all.Result.FilesWritten.push_back(analysis::ExtremumFileOf(ExtremaDataFile(work)));
  all.Result.Add(View);
  return all;
}

SearchRun SearchExtremum(const Workspace& work, const std::string& folder,
                         const analysis::SearchProgress& progress, int bandWindows) {
  const std::vector<std::string>& loaded = work.Document.LoadedFiles;
  const std::string names[4] = {
      InFolder(folder, SearchMaximaFile), InFolder(folder, SearchMinimaFile),
      InFolder(folder, SearchCleanMaximaFile), InFolder(folder, SearchCleanMinimaFile)};
  for (const std::string& name : names) table::RefuseLoadedFile(name, loaded);
  // All four are checked before the search and replace their predecessors together.
  base::ReplacingFile maxima(names[0]), minima(names[1]), cleanMaxima(names[2]),
      cleanMinima(names[3]);
  base::ReplacingFile* candidates[2] = {&maxima, &minima};
  base::ReplacingFile* cleaned[2] = {&cleanMaxima, &cleanMinima};
  analysis::CandidateSink sink;
  sink.Lines = [&candidates](int kind, const std::string& text) { candidates[kind]->Write(text); };
  // The candidates reach the disk while they are thinned out.
  sink.Done = [&maxima, &minima] {
    maxima.Finish();
    minima.Finish();
  };
  SearchRun run;
  run.Found = analysis::SearchExtremum(work.Table, sink, work.Threads, progress, bandWindows);
  if (!run.Found) return run;
  for (int kind = 0; kind < 2; ++kind)
    for (const analysis::ExtremumCandidate& c : run.Found->Kept[kind])
      cleaned[kind]->WriteLine(analysis::CleanedLine(c));
  base::CommitAll({&maxima, &minima, &cleanMaxima, &cleanMinima});
  for (const std::string& name : names) run.Result.FilesWritten.push_back(name);
  return run;
}

}  // namespace zet::session
