#pragma once
// The commands of the Reduction menu built so far: the artificial comparison star (weights,
// light curve, RUN, the comparison-star dialog, correction by one star), the table edits of the
// same menu, and the two comparison-star statistics runs.

#include <optional>

#include "reduction/comparison_solution.h"

namespace zet::app {

class MainWindow;

class ReductionCommands {
 public:
  explicit ReductionCommands(MainWindow& window) : window_(window) {}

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

  MainWindow& window_;
};

}  // namespace zet::app
