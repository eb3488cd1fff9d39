#include "session/timings.h"

#include <filesystem>
#include <variant>

#include "analysis/ephemeris_fit_report.h"
#include "base/line_reader.h"
#include "base/number_text.h"
#include "base/replacing_file.h"
#include "formats/table_export.h"
#include "session/extrema.h"
#include "session/fit.h"
#include "table/data_file_writer.h"
#include "table/document.h"
#include "table/key_files.h"

namespace zet::session {

namespace {

constexpr std::size_t MaxTimingsFileBytes = std::size_t(1) << 28;

bool IsCsv(const std::string& file) {
  return formats::TableFormatOfName(file) == formats::TableFormat::Csv;
}

std::string BaseName(const std::string& file) {
  return std::filesystem::path(file).filename().string();
}

void WriteTimingsTable(const std::string& file, const std::vector<std::string>& loaded,
                       const formats::ColumnTable& columns) {
  table::RefuseLoadedFile(file, loaded);
  base::ReplacingFile out(file);
  out.Write(IsCsv(file) ? formats::CsvColumnText(columns) : formats::EcsvColumnText(columns));
  out.Commit();
}

}  // namespace

Outcome AppendTimings(const Workspace& work, const std::string& file,
                      const std::vector<analysis::Timing>& timings, const table::TimeScale& scale) {
  table::RefuseLoadedFile(file, work.Document.LoadedFiles);
  const formats::ColumnTable columns = analysis::TimingsTableOf(timings, scale);
  std::string text;
  const std::string existing =
      base::FileCanBeRead(file) ? base::ReadFileText(file, MaxTimingsFileBytes) : "";
  if (existing.find_first_not_of(" \t\r\n") == std::string::npos) {
    text = IsCsv(file) ? formats::CsvColumnText(columns) : formats::EcsvColumnText(columns);
  } else {
    const analysis::TimingList held = analysis::ReadTimingsText(existing, file);
    if (held.Scale && held.Scale->Known() && scale.Known() && !(*held.Scale == scale))
      return Outcome::Refuse(file + " holds times in " + table::TimeScaleText(*held.Scale) +
                             ", these are in " + table::TimeScaleText(scale) +
                             ": nothing appended");
    text = IsCsv(file) ? formats::CsvColumnRows(columns) : formats::EcsvColumnRows(columns);
  }
  table::AppendToFile(file, text);
  Outcome outcome;
  outcome.FilesWritten.push_back(file);
  return outcome;
}

TimingRun TimeTimingWindows(Workspace& work, const TimingRequest& request) {
  TimingRun run;
  const table::ObservationTable& table = work.Table;
  analysis::TimingRunRequest timing = request.Run;
  const std::string dataFile = ExtremaDataFile(work);
  timing.Source = BaseName(dataFile);
  analysis::WindowList windows;
  if (request.AroundEphemeris) {
    const analysis::PhaseElements& elements = timing.Local.Elements;
    if (!analysis::HasPeriod(elements)) {
      run.Result = Outcome::Refuse("--around-ephemeris: the light elements have no period");
      return run;
    }
    const base::Real halfWidth =
        request.HalfWidth > 0 ? request.HalfWidth : DefaultHalfWidthInPeriods * elements.P;
    windows = analysis::WindowsAroundEphemeris(
        table, elements, halfWidth,
        request.Secondary ? std::optional<base::Real>(timing.SecondaryPhase) : std::nullopt);
    run.Result.Notes.push_back(std::to_string(windows.Windows.size() + windows.TooFew.size()) +
                               " events predicted inside the data, windows of +/- " +
                               base::GeneralText(halfWidth));
  } else {
    const std::string file =
        request.IntervalFile.empty() ? table::PointListPathOf(dataFile) : request.IntervalFile;
    if (!base::FileCanBeRead(file)) {
      run.Result = Outcome::Refuse("file with intervals for extrema " + file + " not found");
      return run;
    }
    windows = analysis::ReadTimingWindows(file, table);
    run.Result.Notes.push_back(file + " read as " + analysis::IntervalFormName(windows.Form));
    if (windows.Skipped > 0)
      run.Result.Notes.push_back(std::to_string(windows.Skipped) + " lines of " + file +
                                 " hold no " + analysis::IntervalFormName(windows.Form));
  }
  for (const std::string& few : windows.TooFew) run.Result.Notes.push_back(few + ": skipped");
  run.Result.Notes.push_back(table::TimesInText(table.Times));
  run.Windows = static_cast<int>(windows.Windows.size());

  const std::vector<analysis::WindowTiming> timed =
      analysis::TimeWindows(table, windows.Windows, timing, work.Fit, work.Threads);
  std::string records;
  for (const analysis::WindowTiming& one : timed) {
    run.Lines.insert(run.Lines.end(), one.Lines.begin(), one.Lines.end());
    run.Lines.push_back("");
    records += one.ExtRecord;
    if (one.Timed) run.Timings.push_back(*one.Timed);
  }
  run.Timed = static_cast<int>(run.Timings.size());
  if (timing.Method == analysis::TimingMethod::Polynomial && timing.Local.WriteToFile) {
    const std::string ext = analysis::ExtremumFileOf(dataFile);
    table::RefuseLoadedFile(ext, work.Document.LoadedFiles);
    analysis::AppendExtremumFile(ext, std::string(analysis::ExtremumFileHeader) + "\r\n" + records);
    run.Result.FilesWritten.push_back(ext);
  }
  if (!request.TimingsFile.empty()) {
    const Outcome appended = AppendTimings(work, request.TimingsFile, run.Timings, table.Times);
    if (appended.Refused()) {
      run.Result.Refusal = appended.Refusal;
      return run;
    }
    run.Result.FilesWritten.push_back(request.TimingsFile);
  }
  // The window shows the last window's best fit, as after the dialog's last step.
  if (!windows.Windows.empty() && timing.Method == analysis::TimingMethod::Polynomial) {
    const analysis::RowRange rows = windows.Windows.back().Rows;
    work.View.FirstRow = rows.First;
    work.View.LastRow = rows.Last;
    work.View.TimeStart = table.Time[rows.First];
    work.View.TimeEnd = table.Time[rows.Last];
    work.View.TimeWidth = work.View.TimeEnd - work.View.TimeStart;
    work.FitShown.On = true;
    analysis::LocalFitRequest last = timing.Local;
    last.Rows = rows;
    const analysis::LocalFitOutcome outcome =
        analysis::choose_p(table, last, work.Fit, work.Normal);
    work.ExtremumTimed = outcome.Best.has_value();
    if (outcome.Best) work.Extremum = outcome.Best->Extremum;
  }
  run.Result.Add(View);
  return run;
}

LocalFitRun TimeIntervalsBySymmetry(Workspace& work,
                                    const std::vector<analysis::RowRange>& intervals,
                                    const analysis::LocalFitRequest& request) {
  LocalFitRun run;
  std::vector<analysis::TimingWindow> windows;
  for (const analysis::RowRange& rows : intervals) {
    if (rows.First < 1 || rows.Last > work.Table.RowCount || rows.First >= rows.Last) continue;
    analysis::TimingWindow window;
    window.Rows = rows;
    windows.push_back(window);
  }
  if (windows.empty()) return run;
  analysis::TimingRunRequest timing;
  timing.Local = request;
  timing.Method = analysis::TimingMethod::Kvw;
  timing.Source = BaseName(ExtremaDataFile(work));
  const std::vector<analysis::WindowTiming> timed =
      analysis::TimeWindows(work.Table, windows, timing, work.Fit, work.Threads);
  for (std::size_t k = 0; k < timed.size(); ++k) {
    run.Lines.insert(run.Lines.end(), timed[k].Lines.begin(), timed[k].Lines.end());
    if (timed[k].Timed && request.ShowPhases && timed[k].Timed->HasEpoch)
      run.Lines.push_back(std::string(analysis::KindName(timed[k].Timed->Kind)) +
                          "  E=" + base::GeneralText(timed[k].Timed->Epoch) +
                          "  O-C=" + base::FixedPrecisionText(timed[k].Timed->OMinusC, 8, 5));
    if (timed.size() > 1) run.Lines.push_back("");
    run.Timed += timed[k].Timed.has_value();
  }
  const analysis::RowRange rows = windows.back().Rows;
  work.View.FirstRow = rows.First;
  work.View.LastRow = rows.Last;
  work.View.TimeStart = work.Table.Time[rows.First];
  work.View.TimeEnd = work.Table.Time[rows.Last];
  work.View.TimeWidth = work.View.TimeEnd - work.View.TimeStart;
  work.ExtremumTimed = timed.back().Timed.has_value();
  if (timed.back().Timed) {
    work.Extremum = {};
    work.Extremum.T_ext = timed.back().Timed->Time;
    work.Extremum.SigmaT = timed.back().Timed->Error;
  }
  run.Result.Add(View);
  return run;
}

Outcome TakeFittedElements(Workspace& work, const analysis::EphemerisFit& fit) {
  if (!(fit.P > 0)) return Outcome::Refuse("the fitted period is not positive");
  analysis::StorePhaseElements(analysis::MakePhaseElements(fit.P, fit.T0, fit.Q),
                               work.Settings.LightElements);
  StoreAnalysisSettings(work);
  Outcome outcome;
  outcome.Add(Settings | View);
  return outcome;
}

TimingsRead ReadTimingFiles(const std::vector<std::string>& files) {
  TimingsRead read;
  std::optional<table::TimeScale> known;
  for (const std::string& file : files) {
    if (!base::FileCanBeRead(file)) {
      read.Result = Outcome::Refuse("cannot read the timings " + file);
      return read;
    }
    const analysis::TimingList list =
        analysis::ReadTimingsText(base::ReadFileText(file, MaxTimingsFileBytes), BaseName(file));
    if (list.Skipped > 0)
      read.Result.Notes.push_back(std::to_string(list.Skipped) + " lines of " + file +
                                  " hold no timing");
    if (list.Scale && list.Scale->Known()) {
      if (known && !(*known == *list.Scale)) {
        read.Result =
            Outcome::Refuse(file + " holds times in " + table::TimeScaleText(*list.Scale) +
                            ", the timings before "
                            "it in " +
                            table::TimeScaleText(*known));
        return read;
      }
      known = list.Scale;
    }
    read.Timings.insert(read.Timings.end(), list.Timings.begin(), list.Timings.end());
  }
  if (known) read.Scale = *known;
  return read;
}

std::vector<std::string> TimingLines(const std::vector<analysis::Timing>& timings) {
  std::vector<std::string> lines{"time  error  kind  epoch  o_c  method  source"};
  for (const analysis::Timing& t : timings)
    lines.push_back(base::ExactText(t.Time) + "  " + base::GeneralText(t.Error) + "  " +
                    analysis::KindName(t.Kind) + "  " +
                    (t.HasEpoch ? base::GeneralText(t.Epoch) : "-") + "  " +
                    (t.HasEpoch ? base::FixedPrecisionText(t.OMinusC, 8, 6) : "-") + "  " +
                    (t.Method.empty() ? "-" : t.Method) + "  " + t.Source);
  return lines;
}

namespace {

// The epochs against `elements`; a timing read without a kind counts as the nearer minimum.
void Recompute(std::vector<analysis::Timing>& timings, const analysis::PhaseElements& elements,
               base::Real secondaryPhase) {
  for (analysis::Timing& t : timings) {
    if (!t.KindKnown) t.Kind = analysis::NearestMinimumKind(elements, secondaryPhase, t.Time);
    analysis::AssignEpoch(t, elements, secondaryPhase);
  }
}

}  // namespace

Outcome RecomputeOC(const Workspace& work, const OcRequest& request) {
  TimingsRead read = ReadTimingFiles(request.Files);
  if (read.Result.Refused()) return read.Result;
  if (read.Timings.empty()) return Outcome::Refuse("no timings read");
  Recompute(read.Timings, request.Elements, request.SecondaryPhase);
  Outcome outcome = read.Result;
  outcome.Notes.push_back(table::TimesInText(read.Scale));
  outcome.Messages = TimingLines(read.Timings);
  if (!request.Output.empty()) {
    WriteTimingsTable(request.Output, work.Document.LoadedFiles,
                      analysis::TimingsTableOf(read.Timings, read.Scale));
    outcome.FilesWritten.push_back(request.Output);
  }
  return outcome;
}

EphemerisRun FitEphemerisToTimings(const Workspace& work, const EphemerisRequest& request) {
  EphemerisRun run;
  TimingsRead read = ReadTimingFiles(request.Files);
  if (read.Result.Refused()) {
    run.Result = read.Result;
    return run;
  }
  if (request.Elements) Recompute(read.Timings, *request.Elements, request.SecondaryPhase);
  const auto fitted = analysis::FitEphemeris(read.Timings, request.Quadratic, request.Weights);
  if (const std::string* refusal = std::get_if<std::string>(&fitted)) {
    run.Result = Outcome::Refuse(*refusal);
    return run;
  }
  run.Result = read.Result;
  run.Fit = std::get<analysis::EphemerisFit>(fitted);
  run.Timings = read.Timings;
  run.Scale = read.Scale;
  run.Result.Messages = analysis::EphemerisReportLines(*run.Fit, run.Timings, run.Scale);
  if (!request.Output.empty()) {
    WriteTimingsTable(request.Output, work.Document.LoadedFiles,
                      analysis::EphemerisTableOf(*run.Fit, run.Scale));
    run.Result.FilesWritten.push_back(request.Output);
  }
  return run;
}

OcDiagramData OcDiagramOf(const std::vector<std::string>& files, bool quadratic) {
  OcDiagramData data;
  TimingsRead read = ReadTimingFiles(files);
  data.Result = read.Result;
  if (read.Result.Refused()) return data;
  if (read.Timings.empty()) {
    data.Result = Outcome::Refuse("no timings read");
    return data;
  }
  bool errors = true;
  for (const analysis::Timing& t : read.Timings) {
    if (!t.HasEpoch) {
      data.Result = Outcome::Refuse("the timing at " + base::ExactText(t.Time) +
                                    " has no epoch: give it one with \"oc\" first");
      return data;
    }
    errors = errors && t.Error > 0;
  }
  // The fit of O-C against E: the same residuals as a fit of the times.
  std::vector<analysis::Timing> oc = read.Timings;
  for (analysis::Timing& t : oc) t.Time = t.OMinusC;
  const auto fitted = analysis::FitEphemeris(
      oc, quadratic,
      errors ? analysis::EphemerisWeights::Sigma : analysis::EphemerisWeights::Equal);
  if (const std::string* refusal = std::get_if<std::string>(&fitted))
    data.Result.Notes.push_back("no ephemeris drawn: " + *refusal);
  else
    data.Fit = std::get<analysis::EphemerisFit>(fitted);
  data.Timings = std::move(read.Timings);
  return data;
}

}  // namespace zet::session
