#include "app/reduction_commands.h"

#include "app/dialogs/comparison_dialog.h"
#include "app/main_window.h"
#include "reduction/comparison_statistics.h"
#include "reduction/light_curve.h"
#include "reduction/weight_determination.h"
#include "table/settings_file.h"

namespace zet::app {

void ReductionCommands::RefreshCaption() {
  const reduction::ComparisonStar& settings = window_.Work().Settings.Comparison;
  window_.Action(ActionId::SetComparison)
      ->setText(QString::fromStdString(
          reduction::ComparisonCaption(settings.ComparisonChannel, settings.ComparisonMagnitude)));
}

std::string ReductionCommands::ReportBase() const {
  const table::DocumentState& document = window_.Work().Document;
  return document.DocumentFiles.empty() ? document.DocumentPath : document.DocumentFiles.front();
}

bool ReductionCommands::OriginalDataOfADocument() const {
  const Workspace& work = window_.Work();
  return work.View.Mode == view::DataMode::OriginalData && !work.Document.DocumentPath.empty();
}

void ReductionCommands::Tell(const std::string& message) {
  if (!message.empty()) window_.Ask().Inform(QString(), QString::fromStdString(message));
}

void ReductionCommands::TableChanged() {
  window_.Rescale();
  window_.Redraw();
}

void ReductionCommands::SaveSessionSettings() {
  const Workspace& work = window_.Work();
  table::saveini(work.Document.SessionSettingsFile, work.Settings);
}

bool ReductionCommands::AskComparison() {
  Workspace& work = window_.Work();
  RefreshCaption();
  const std::optional<reduction::ComparisonChoice> choice = window_.ComparisonStar().Ask(
      work.Table.ShownChannels, work.Settings.Comparison.ComparisonChannel,
      work.Settings.Comparison.ComparisonMagnitude);
  if (!choice) return false;
  reduction::ApplyComparisonChoice(*choice, work.Table, work.Settings.Comparison, work.Comparison);
  return true;
}

bool ReductionCommands::DetermineWeights() {
  Workspace& work = window_.Work();
  std::optional<reduction::WeightOutcome> outcome;
  const std::string reportBase = ReportBase();
  window_.LongWork().Run("Weight Determination", [&](const LongTask::Progress& goOn) {
    outcome = reduction::DetermineWeights(work.Table, work.Settings.Comparison, work.Comparison,
                                          reportBase, work.Threads, goOn);
  });
  if (!outcome || outcome->Status == reduction::WeightStatus::Cancelled) return false;
  Tell(outcome->Message);
  return outcome->Status != reduction::WeightStatus::Refused;
}

bool ReductionCommands::RunLightCurve() {
  Workspace& work = window_.Work();
  const reduction::LightCurveOutcome outcome = reduction::LightCurve(
      work.Table, work.Settings.Comparison, work.Comparison, ReportBase(), work.Threads);
  if (outcome.Refusal) {
    Tell(*outcome.Refusal);
    return false;
  }
  return true;
}

void ReductionCommands::WeightDetermination() {
  if (DetermineWeights()) window_.SetChecked(ActionId::WeightDetermination, true);
}

void ReductionCommands::LightCurve() {
  if (RunLightCurve()) TableChanged();
}

void ReductionCommands::SetComparison() {
  if (!window_.Work().Document.DocumentPath.empty()) {
    AskComparison();
    SaveSessionSettings();
  }
  RefreshCaption();
}

void ReductionCommands::CorrectForComparison() {
  Workspace& work = window_.Work();
  const reduction::CorrectionOutcome outcome =
      reduction::CorrectForComparison(work.Table, work.Settings.Comparison);
  if (outcome.Refusal) {
    Tell(*outcome.Refusal);
    return;
  }
  TableChanged();
  Tell(outcome.Message);
}

void ReductionCommands::Run() {
  if (!OriginalDataOfADocument()) return;
  if (!AskComparison()) return;
  Workspace& work = window_.Work();
  SaveSessionSettings();
  window_.Rescale();
  // The light curve follows whatever the weight determination reported, as long as it ran.
  if (DetermineWeights() && RunLightCurve())
    reduction::ApplyZeroPoint(work.Table, work.Settings.Comparison, work.Comparison);
  TableChanged();
}

void ReductionCommands::UseAllSimultaneous() {
  window_.SetChecked(ActionId::UseAllSimultaneous, !window_.Checked(ActionId::UseAllSimultaneous));
}

void ReductionCommands::RunDifferences() {
  if (!OriginalDataOfADocument()) return;
  Workspace& work = window_.Work();
  if (work.Table.ShownChannels < reduction::DifferenceChannels) {
    Tell(reduction::TooFewDifferencesMessage);
    return;
  }
  if (!AskComparison()) return;
  const reduction::StatisticsOutcome outcome = reduction::RunTwoComparisons(
      work.Table, work.Settings.Comparison, work.Document.DocumentPath);
  Tell(outcome.Message);
}

void ReductionCommands::RunMStar() {
  if (!OriginalDataOfADocument()) return;
  if (!AskComparison()) return;
  Workspace& work = window_.Work();
  SaveSessionSettings();
  const reduction::StatisticsOutcome outcome =
      reduction::RunMultiStar(work.Table, work.Settings.Comparison, work.Comparison, ReportBase(),
                              window_.Checked(ActionId::UseAllSimultaneous));
  if (outcome.TableChanged) {
    window_.SyncChannelSpinner();
    TableChanged();
  }
  Tell(outcome.Message);
}

void ReductionCommands::RemoveLinesWithZero() {
  table::KeepCompleteRows(window_.Work().Table);
  TableChanged();
}

void ReductionCommands::InverseSign() {
  reduction::InverseSign(window_.Work().Table);
  TableChanged();
}

void ReductionCommands::LeaveCompleteSets() {
  reduction::LeaveOnlyCompleteSets(window_.Work().Table);
  TableChanged();
}

}  // namespace zet::app
