#include "session/comparison.h"

#include "reduction/comparison_report.h"
#include "reduction/comparison_statistics.h"
#include "reduction/light_curve.h"
#include "table/data_file_writer.h"
#include "table/weights_file.h"

namespace zet::session {

namespace {

// The reduction menu's message boxes have no caption.
Outcome Reduction() {
  Outcome outcome;
  outcome.Caption.clear();
  return outcome;
}

Outcome RefuseWith(Outcome outcome, std::string reason) {
  outcome.Refusal = std::move(reason);
  return outcome;
}

// A report file, refused before anything is written when it would replace a loaded file.
base::ReplacingFile ReportFile(const Workspace& work, const std::string& name) {
  table::RefuseLoadedFile(name, work.Document.LoadedFiles);
  return base::ReplacingFile(name);
}

// zet.ini beside the document takes the settings in force.
void SaveSessionSettings(const Workspace& work) {
  const std::string& file = work.Document.SessionSettingsFile;
  if (!file.empty()) table::saveini(file, work.Settings);
}

}  // namespace

std::string ReportBase(const table::DocumentState& document) {
  return document.DocumentFiles.empty() ? document.DocumentPath : document.DocumentFiles.front();
}

Outcome ChooseComparison(Workspace& work, const reduction::ComparisonChoice& choice) {
  reduction::ApplyComparisonChoice(choice, work.Table, work.Settings.Comparison, work.Comparison);
  Outcome outcome = Reduction();
  outcome.Add(Settings | (choice.Reversed ? Data : Nothing));
  return outcome;
}

Outcome SetComparison(Workspace& work, const std::optional<reduction::ComparisonChoice>& choice) {
  Outcome outcome = choice ? ChooseComparison(work, *choice) : Reduction();
  SaveSessionSettings(work);
  return outcome;
}

WeightsOutcome DetermineWeights(Workspace& work, const reduction::Progress& goOn) {
  WeightsOutcome run{Reduction(), reduction::WeightStatus::Done};
  const std::string base = ReportBase(work.Document);
  const std::string lcName = reduction::ReportFileName(base, "_lc");
  const std::string statName = reduction::ReportFileName(base, "_stat");
  // Both names are checked before the solution changes.
  table::RefuseLoadedFile(lcName, work.Document.LoadedFiles);
  table::RefuseLoadedFile(statName, work.Document.LoadedFiles);
  reduction::WeightOutcome weights = reduction::DetermineWeights(
      work.Table, work.Settings.Comparison, work.Comparison, work.Threads, goOn);
  run.Status = weights.Status;
  if (weights.Status != reduction::WeightStatus::Done) {
    run.Result.Refusal = weights.Message;
    return run;
  }
  base::ReplacingFile lc(lcName), stat(statName);
  reduction::WriteLightCurveReport(lc, weights.Rows, work.Comparison, work.Settings.Comparison,
                                   work.Threads);
  reduction::WriteStatReport(stat, weights.Rows, work.Comparison, work.Settings.Comparison);
  base::CommitAll({&lc, &stat});
  run.Result.FilesWritten = {lc.FileName(), stat.FileName()};
  return run;
}

Outcome LightCurve(Workspace& work) {
  Outcome outcome = Reduction();
  base::ReplacingFile fin =
      ReportFile(work, reduction::ReportFileName(ReportBase(work.Document), "fin"));
  const reduction::LightCurveOutcome curve =
      reduction::LightCurve(work.Table, work.Settings.Comparison, work.Comparison, work.Threads);
  if (curve.Refusal) return RefuseWith(std::move(outcome), *curve.Refusal);
  outcome.Add(Data);
  reduction::WriteFinReport(fin, work.Table, work.Settings.Comparison, work.Comparison, curve,
                            work.Threads);
  fin.Commit();
  outcome.FilesWritten.push_back(fin.FileName());
  return outcome;
}

Outcome RunComparison(Workspace& work, const reduction::Progress& goOn) {
  SaveSessionSettings(work);
  WeightsOutcome weights = DetermineWeights(work, goOn);
  Outcome outcome = std::move(weights.Result);
  outcome.Add(Data);
  if (weights.Status == reduction::WeightStatus::Cancelled ||
      weights.Status == reduction::WeightStatus::Refused)
    return outcome;
  // What stopped the weights is told; the light curve goes on from the weights in force.
  if (outcome.Refused()) outcome.Messages.push_back(std::move(outcome.Refusal));
  outcome.Refusal.clear();
  const Outcome curve = LightCurve(work);
  if (curve.Refused()) return RefuseWith(std::move(outcome), curve.Refusal);
  outcome.FilesWritten.insert(outcome.FilesWritten.end(), curve.FilesWritten.begin(),
                              curve.FilesWritten.end());
  reduction::ApplyZeroPoint(work.Table, work.Settings.Comparison, work.Comparison);
  return outcome;
}

Outcome CorrectForComparison(Workspace& work) {
  const reduction::CorrectionOutcome correction =
      reduction::CorrectForComparison(work.Table, work.Settings.Comparison);
  Outcome outcome = Reduction();
  if (correction.Refusal) return RefuseWith(std::move(outcome), *correction.Refusal);
  outcome.Add(Data);
  if (!correction.Message.empty()) outcome.Messages.push_back(correction.Message);
  return outcome;
}

Outcome RunTwoComparisons(Workspace& work) {
  Outcome outcome = Reduction();
  const std::string base = reduction::WithoutExtension(work.Document.DocumentPath);
  const reduction::TwoComparisonResult result =
      reduction::RunTwoComparisons(work.Table, work.Settings.Comparison);
  if (result.Refusal) return RefuseWith(std::move(outcome), *result.Refusal);
  base::ReplacingFile report = ReportFile(work, base + "_Run2.txt");
  base::ReplacingFile curve = ReportFile(work, base + "_.dat");
  reduction::WriteTwoComparisonReport(report, result);
  reduction::WriteTwoComparisonCurve(curve, result);
  base::CommitAll({&report, &curve});
  outcome.FilesWritten = {report.FileName(), curve.FileName()};
  // The closing words name a file that is listed anyway: a note, not the result.
  outcome.Notes.push_back(reduction::TwoComparisonsDoneMessage(curve.FileName()));
  return outcome;
}

Outcome RunMultiStar(Workspace& work, bool allSimultaneous) {
  SaveSessionSettings(work);
  Outcome outcome = Reduction();
  base::ReplacingFile report =
      ReportFile(work, reduction::ReportFileName(ReportBase(work.Document), "_stat2"));
  const reduction::MultiStarResult result = reduction::RunMultiStar(
      work.Table, work.Settings.Comparison, work.Comparison, allSimultaneous);
  if (result.Refusal) return RefuseWith(std::move(outcome), *result.Refusal);
  outcome.Add(Data | Channels);
  reduction::WriteMultiStarReport(report, result, work.Table);
  report.Commit();
  outcome.FilesWritten.push_back(report.FileName());
  return outcome;
}

Outcome RemoveLinesWithZero(Workspace& work) {
  table::KeepCompleteRows(work.Table);
  Outcome outcome = Reduction();
  outcome.Add(Data);
  return outcome;
}

Outcome InverseSign(Workspace& work) {
  reduction::InverseSign(work.Table);
  Outcome outcome = Reduction();
  outcome.Add(Data);
  return outcome;
}

Outcome LeaveCompleteSets(Workspace& work) {
  reduction::LeaveOnlyCompleteSets(work.Table);
  Outcome outcome = Reduction();
  outcome.Add(Data);
  return outcome;
}

Outcome OpenWeightsFile(Workspace& work, const std::string& file) {
  table::WeightsTable weights;
  const int steppedOver = table::ReadWeightsFile(file, weights);
  reduction::TakeWeightsFile(weights, work.Comparison, work.Settings.Comparison);
  Outcome outcome;
  outcome.Add(Settings);
  if (steppedOver > 0) {
    outcome.Caption = "Open ini File";
    outcome.Notes.push_back("The file holds more than " + std::to_string(base::MaxChannels) +
                            " channels; " + std::to_string(steppedOver) +
                            " channel lines were not read.");
  }
  return outcome;
}

}  // namespace zet::session
