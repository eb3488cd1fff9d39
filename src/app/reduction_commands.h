#pragma once
// The commands of the Reduction menu built so far: the artificial comparison star (weights,
// light curve, RUN, the comparison-star dialog, correction by one star), the table edits of the
// same menu, and the two comparison-star statistics runs.
#include <optional>
#include <string>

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
  // The comparison-star dialog as RUN and the statistics runs open it: caption refreshed first;
  // "OK" applies the choice. False for "Cancel".
  bool AskComparison();
  // The weight determination through the long-task runner; false when it was cancelled or
  // refused, after its message.
  bool DetermineWeights();
  bool RunLightCurve();
  void SaveSessionSettings();
  // The file the reports are named after: the first file the last load dialog returned.
  std::string ReportBase() const;
  bool OriginalDataOfADocument() const;
  void Tell(const std::string& message);
  void TableChanged();

  MainWindow& window_;
};

}  // namespace zet::app
