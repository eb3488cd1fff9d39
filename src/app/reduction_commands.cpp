#include "app/reduction_commands.h"

#include "app/dialogs/comparison_dialog.h"
#include "app/main_window.h"
#include "reduction/comparison_statistics.h"
#include "session/comparison.h"

namespace zet::app {

void ReductionCommands::RefreshCaption() {
  const reduction::ComparisonStar& settings = window_.Work().Settings.Comparison;
  window_.Action(ActionId::SetComparison)
      ->setText(QString::fromStdString(
          reduction::ComparisonCaption(settings.ComparisonChannel, settings.ComparisonMagnitude)));
}

bool ReductionCommands::OriginalDataOfADocument() const {
  const Workspace& work = window_.Work();
  return work.View.Mode == view::DataMode::OriginalData && !work.Document.DocumentPath.empty();
}

std::optional<reduction::ComparisonChoice> ReductionCommands::AskChoice() {
  Workspace& work = window_.Work();
  RefreshCaption();
  return window_.ComparisonStar().Ask(work.Table.ShownChannels,
                                      work.Settings.Comparison.ComparisonChannel,
                                      work.Settings.Comparison.ComparisonMagnitude);
}

bool ReductionCommands::AskComparison() {
  const std::optional<reduction::ComparisonChoice> choice = AskChoice();
  if (!choice) return false;
  session::ChooseComparison(window_.Work(), *choice);
  return true;
}

void ReductionCommands::WeightDetermination() {
  std::optional<session::WeightsOutcome> run;
  window_.LongWork().Run("Weight Determination", [&](const LongTask::Progress& goOn) {
    run = session::DetermineWeights(window_.Work(), goOn);
  });
  if (!run) return;
  window_.Present(run->Result);
  if (run->Status != reduction::WeightStatus::Refused &&
      run->Status != reduction::WeightStatus::Cancelled)
    window_.Work().Switches.WeightsDetermined = true;
}

void ReductionCommands::LightCurve() {
  window_.Present(session::LightCurve(window_.Work()));
}

void ReductionCommands::SetComparison() {
  if (!window_.Work().Document.DocumentPath.empty())
    window_.Present(session::SetComparison(window_.Work(), AskChoice()));
  RefreshCaption();
}

void ReductionCommands::CorrectForComparison() {
  window_.Present(session::CorrectForComparison(window_.Work()));
}

void ReductionCommands::Run() {
  if (!OriginalDataOfADocument()) return;
  if (!AskComparison()) return;
  std::optional<session::Outcome> outcome;
  window_.LongWork().Run("Weight Determination", [&](const LongTask::Progress& goOn) {
    outcome = session::RunComparison(window_.Work(), goOn);
  });
  if (outcome) window_.Present(*outcome);
}

void ReductionCommands::UseAllSimultaneous() {
  bool& on = window_.Work().Switches.UseAllSimultaneous;
  on = !on;
}

void ReductionCommands::RunDifferences() {
  if (!OriginalDataOfADocument()) return;
  // The dialog is not offered for a table that cannot be three differences: the run refuses it.
  if (window_.Work().Table.ShownChannels >= reduction::DifferenceChannels && !AskComparison())
    return;
  window_.Present(session::RunTwoComparisons(window_.Work()));
}

void ReductionCommands::RunMStar() {
  if (!OriginalDataOfADocument()) return;
  if (!AskComparison()) return;
  window_.Present(
      session::RunMultiStar(window_.Work(), window_.Work().Switches.UseAllSimultaneous));
}

void ReductionCommands::RemoveLinesWithZero() {
  window_.Present(session::RemoveLinesWithZero(window_.Work()));
}

void ReductionCommands::InverseSign() {
  window_.Present(session::InverseSign(window_.Work()));
}

void ReductionCommands::LeaveCompleteSets() {
  window_.Present(session::LeaveCompleteSets(window_.Work()));
}

}  // namespace zet::app
