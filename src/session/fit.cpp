#include "session/fit.h"

#include "analysis/fit_report.h"
#include "analysis/period_correction.h"
#include "base/text_file.h"
#include "session/report_file.h"
#include "view/scaling.h"

namespace zet::session {

namespace {

AnalysisSettingsTaken Take(Workspace& work, bool fitAlways) {
  AnalysisSettingsTaken taken;
  // Both marks are taken, so that neither hands the same load over twice.
  const bool fitChanged = table::TakeChange(work.Settings, table::FitGroup);
  if (fitAlways || fitChanged) {
    taken.Notes = analysis::LoadFitSettings(work.Settings, work.Fit);
    taken.Fit = true;
  }
  if (table::TakeChange(work.Settings, table::PeriodogramGroup)) {
    for (std::string& note : analysis::LoadPeriodogramSettings(work.Settings, work.Periodogram))
      taken.Notes.push_back(std::move(note));
    taken.Periodogram = true;
  }
  return taken;
}

}  // namespace

AnalysisSettingsTaken TakeAnalysisSettings(Workspace& work) {
  return Take(work, false);
}

AnalysisSettingsTaken TakeReadAnalysisSettings(Workspace& work) {
  return Take(work, base::FileCanBeRead(work.Document.SessionSettingsFile));
}

void StoreAnalysisSettings(Workspace& work) {
  analysis::StoreFitSettings(work.Fit, work.Settings);
  analysis::StorePeriodogramSettings(work.Periodogram, work.Settings);
  const std::string& file = work.Document.SessionSettingsFile;
  if (!file.empty()) table::saveini(file, work.Settings);
}

int FitChannels(const Workspace& work) {
  return work.Fit.AllChannels ? std::max(1, work.Table.ShownChannels) : 1;
}

FitRun RunMainFit(Workspace& work, const std::string& folder) {
  FitRun run;
  if (!work.FitShown.On) return run;
  run.Result.Add(View);
  const auto& corrections = work.Fit.PeriodCorrection;
  if (corrections[0] || corrections[1] || corrections[2]) {
    const PeriodCorrection corrected = CorrectFitPeriods(work, folder);
    for (int p = 0; p < 3; ++p) run.PeriodRefined[p] = corrected.Result.Periods[p].Refined;
    for (const std::string& note : corrected.Outcome.Notes) run.Result.Notes.push_back(note);
  }
  const analysis::RowRange rows =
      analysis::FitRows(work.Table, work.Fit, work.View.FirstRow, work.View.LastRow);
  const analysis::FitOutcome outcome =
      analysis::RunFit(work.Table, rows, FitChannels(work), work.Fit, work.Normal);
  // Without one fitted channel there is nothing to draw, report or subtract.
  if (outcome.ChannelsFitted == 0) work.FitShown.On = false;
  if (!outcome.Message.empty()) run.Result.Notes.push_back(outcome.Message);
  return run;
}

FitRun ShowFit(Workspace& work, const analysis::FitSettings& model, const std::string& folder) {
  work.Fit = model;
  work.FitShown.On = true;
  FitRun run = RunMainFit(work, folder);
  run.Result.Add(View);
  return run;
}

FitRun SetFit(Workspace& work, const analysis::FitSettings& model, const std::string& folder) {
  work.Fit = model;
  StoreAnalysisSettings(work);
  FitRun run = ShowFit(work, model, folder);
  run.Result.Add(Settings);
  return run;
}

FitRun LocateAndFit(Workspace& work, const std::string& folder) {
  view::LocateWindow(work.View, work.Table);
  FitRun run = RunMainFit(work, folder);
  run.Result.Changed = Nothing;
  work.PictureSaved = false;
  return run;
}

Outcome HideFit(Workspace& work) {
  work.FitShown.On = false;
  Outcome outcome;
  outcome.Add(View);
  return outcome;
}

FitRun ToggleFit(Workspace& work, const std::string& folder) {
  const AnalysisSettingsTaken taken = TakeAnalysisSettings(work);
  work.FitShown.On = !work.FitShown.On;
  FitRun run = RunMainFit(work, folder);
  run.Result.Notes.insert(run.Result.Notes.begin(), taken.Notes.begin(), taken.Notes.end());
  run.Result.Add(View);
  return run;
}

namespace {

bool Reported(const Workspace& work, ReportWhen when) {
  return work.FitShown.On || when == ReportWhen::AnyRun;
}

ReportPart CoefficientReport(const Workspace& work, const std::string& folder) {
  return {InFolder(folder, CoefficientReportFile), [&work](const LinePut& put) {
            for (const std::string& line :
                 analysis::CoefficientReportLines(work.Table, work.Fit, work.Normal))
              put(line);
          }};
}

ReportPart ApproximationReport(const Workspace& work, const std::string& file) {
  return {file.empty() ? ApproximationFile : file, [&work](const LinePut& put) {
            const analysis::ApproximationGrid grid = analysis::ApproximationGridOf(
                work.Table, work.PhaseRanges.Phase0To2,
                work.PhaseRanges.PhaseMinusHalf || work.View.PhaseCurveOn);
            analysis::ApproximationLines(work.Fit, work.Normal, FitChannels(work), grid, put);
          }};
}

}  // namespace

Outcome WriteFitReport(const Workspace& work, const std::string& folder, ReportWhen when) {
  Outcome outcome;
  if (!Reported(work, when)) return outcome;
  const ReportPart report = CoefficientReport(work, folder);
  WriteReportFiles({report}, work.Document.LoadedFiles);
  outcome.FilesWritten.push_back(report.File);
  return outcome;
}

Outcome SaveApproximation(const Workspace& work, const std::string& file) {
  Outcome outcome;
  if (!work.FitShown.On) return outcome;
  const ReportPart report = ApproximationReport(work, file);
  WriteReportFiles({report}, work.Document.LoadedFiles);
  outcome.FilesWritten.push_back(report.File);
  return outcome;
}

Outcome WriteFitReportAndApproximation(const Workspace& work, const std::string& folder,
                                       const std::string& approximation) {
  std::vector<ReportPart> parts = {CoefficientReport(work, folder)};
  // Without a fitted channel the approximation would be a table of absent values.
  if (!approximation.empty() && work.FitShown.On)
    parts.push_back(ApproximationReport(work, approximation));
  WriteReportFiles(parts, work.Document.LoadedFiles);
  Outcome outcome;
  for (const ReportPart& part : parts) outcome.FilesWritten.push_back(part.File);
  return outcome;
}

Outcome SaveDataAndApproximation(const Workspace& work, const std::string& file) {
  Outcome outcome;
  if (!work.FitShown.On) return outcome;
  const std::string name = file.empty() ? ApproximationFile : file;
  WriteReportFile(name, work.Document.LoadedFiles, [&](const LinePut& put) {
    analysis::DataAndApproximationLines(work.Table, work.Fit, work.Normal, FitChannels(work), put);
  });
  outcome.FilesWritten.push_back(name);
  return outcome;
}

Outcome Detrend(Workspace& work, bool trendOnly) {
  Outcome outcome;
  if (analysis::Detrend(work.Table, FitChannels(work), work.Fit, work.Normal, work.FitShown,
                        trendOnly))
    outcome.Add(Data);
  return outcome;
}

Outcome TogglePhase0To2(Workspace& work) {
  const analysis::TimeWindow window = analysis::TogglePhase0To2(work.PhaseRanges, work.Table);
  Outcome outcome;
  if (!work.DataLoaded) return outcome;
  work.View.TimeStart = window.TimeStart;
  work.View.TimeEnd = window.TimeEnd;
  work.View.TimeWidth = window.TimeEnd - window.TimeStart;
  outcome.Add(View);
  return outcome;
}

}  // namespace zet::session
