#pragma once
// The commands of the Reduction menu built so far: the artificial comparison star (weights,
// light curve, RUN, the comparison-star dialog, correction by one star), the table edits of the
// same menu, and the two comparison-star statistics runs.

#include <optional>

#include "app/command_context.h"
#include "reduction/comparison_solution.h"

namespace zet::app {

class ReductionCommands {
 public:
  explicit ReductionCommands(CommandContext& context) : context_(context), work_(context.Work()) {}

  void WeightDetermination();
  void LightCurve();
  void SetComparison();
  void CorrectForComparison();
  void Run();
  void UseAllSimultaneous();
  void RunDifferences();
  void RunMStar();
  void RemoveLinesWithZero();
  void InverseSign();
  void LeaveCompleteSets();

  // "&Set Comparison (m_c=...)" from the comparison star in force.
  void RefreshCaption();

 private:
  // The comparison-star dialog, its caption refreshed first; nullopt for "Cancel".
  std::optional<reduction::ComparisonChoice> AskChoice();
  // The dialog as RUN and the statistics runs open it: "OK" applies the choice. False for
  // "Cancel".
  bool AskComparison();
  bool OriginalDataOfADocument() const;

  CommandContext& context_;
  Workspace& work_;
};

}  // namespace zet::app
