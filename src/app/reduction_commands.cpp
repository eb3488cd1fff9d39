#include "app/reduction_commands.h"

#include "app/dialogs.h"
#include "app/dialogs/comparison_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"
#include "reduction/comparison_statistics.h"
#include "session/comparison.h"
#include "session/journaled.h"

namespace zet::app {

void ReductionCommands::RefreshCaption() {
  const reduction::ComparisonStar& settings = work_.Settings.Comparison;
  context_.SetItemCaption(ActionId::SetComparison,
                          QString::fromStdString(reduction::ComparisonCaption(
                              settings.ComparisonChannel, settings.ComparisonMagnitude)));
}

bool ReductionCommands::OriginalDataOfADocument() const {
  return work_.View.Mode == view::DataMode::OriginalData && !work_.Document.DocumentPath.empty();
}

std::optional<reduction::ComparisonChoice> ReductionCommands::AskChoice() {
  RefreshCaption();
  return context_.Dialog().ComparisonStar.Ask(work_.Table.ShownChannels,
                                              work_.Settings.Comparison.ComparisonChannel,
                                              work_.Settings.Comparison.ComparisonMagnitude);
}

bool ReductionCommands::AskComparison() {
  const std::optional<reduction::ComparisonChoice> choice = AskChoice();
  if (!choice) return false;
  session::Journaled(work_, [&] { return session::ChooseComparison(work_, *choice); });
  return true;
}

void ReductionCommands::WeightDetermination() {
  std::optional<session::WeightsOutcome> run;
  context_.LongWork().Run("Weight Determination", [&](const LongTask::Progress& goOn) {
    run = session::DetermineWeights(work_, goOn);
  });
  if (!run) return;
  context_.Present(run->Result);
  if (run->Status != reduction::WeightStatus::Refused &&
      run->Status != reduction::WeightStatus::Cancelled)
    work_.Switches.WeightsDetermined = true;
}

void ReductionCommands::LightCurve() {
  context_.Present(session::Journaled(work_, [&] { return session::LightCurve(work_); }));
}

void ReductionCommands::SetComparison() {
  if (!work_.Document.DocumentPath.empty()) {
    const std::optional<reduction::ComparisonChoice> choice = AskChoice();
    context_.Present(
        session::Journaled(work_, [&] { return session::SetComparison(work_, choice); }));
  }
  RefreshCaption();
}

void ReductionCommands::CorrectForComparison() {
  context_.Present(session::Journaled(work_, [&] { return session::CorrectForComparison(work_); }));
}

void ReductionCommands::Run() {
  if (!OriginalDataOfADocument()) return;
  if (!AskComparison()) return;
  std::optional<session::Outcome> outcome;
  context_.LongWork().Run("Weight Determination", [&](const LongTask::Progress& goOn) {
    outcome = session::Journaled(work_, [&] { return session::RunComparison(work_, goOn); });
  });
  if (outcome) context_.Present(*outcome);
}

void ReductionCommands::UseAllSimultaneous() {
  bool& on = work_.Switches.UseAllSimultaneous;
  on = !on;
}

void ReductionCommands::RunDifferences() {
  if (!OriginalDataOfADocument()) return;
  // The dialog is not offered for a table that cannot be three differences: the run refuses it.
  if (work_.Table.ShownChannels >= reduction::DifferenceChannels && !AskComparison()) return;
  context_.Present(session::RunTwoComparisons(work_));
}

void ReductionCommands::RunMStar() {
  if (!OriginalDataOfADocument()) return;
  if (!AskComparison()) return;
  context_.Present(session::Journaled(
      work_, [&] { return session::RunMultiStar(work_, work_.Switches.UseAllSimultaneous); }));
}

void ReductionCommands::RemoveLinesWithZero() {
  context_.Present(session::Journaled(work_, [&] { return session::RemoveLinesWithZero(work_); }));
}

void ReductionCommands::InverseSign() {
  context_.Present(session::Journaled(work_, [&] { return session::InverseSign(work_); }));
}

void ReductionCommands::LeaveCompleteSets() {
  context_.Present(session::Journaled(work_, [&] { return session::LeaveCompleteSets(work_); }));
}

}  // namespace zet::app
