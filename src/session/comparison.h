#pragma once
// The artificial comparison star of the Reduction menu as operations: "Choose comparison star",
// "&Weight Determination", "&Light curve", "&RUN", "&Correct for comparison", the two
// comparison-star statistics runs, and "Open ini File" of the weights. The
// reports are named after the document's first file and written here; the window and zet-batch
// run the same functions.
#include <optional>
#include <string>

#include "reduction/comparison_solution.h"
#include "reduction/weight_determination.h"
#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

// The file the reports are named after: the first file of the document.
std::string ReportBase(const table::DocumentState& document);

// "OK" of "Choose comparison star": the star in force, the means and weights cleared, channels
// negated for "Reversed magnitude". `choice` comes from reduction::ParseComparisonFields.
Outcome ChooseComparison(Workspace& work, const reduction::ComparisonChoice& choice);
// "&Set Comparison": the choice when one was confirmed, then zet.ini beside the document.
Outcome SetComparison(Workspace& work, const std::optional<reduction::ComparisonChoice>& choice);

struct WeightsOutcome {
  Outcome Result;
  reduction::WeightStatus Status = reduction::WeightStatus::Done;
};
// "&Weight Determination": the solution and the "_lc" and "_stat" reports; any other status than
// Done is a refusal with its message (Cancelled with none). `goOn` is asked after every pass.
WeightsOutcome DetermineWeights(Workspace& work, const reduction::Progress& goOn = {});
// "&Light curve" from the means and weights in force, with its "fin" report.
Outcome LightCurve(Workspace& work);
// "&RUN" after the choice: zet.ini, the weights, the light curve whatever the weights reported
// (unless refused or cancelled), and the zero point of the comparison star.
Outcome RunComparison(Workspace& work, const reduction::Progress& goOn = {});
// "&Correct for comparison" by the one comparison star.
Outcome CorrectForComparison(Workspace& work);
// "Run (V-C1,+-,V-C2,+-,c1-C2,+-)": "_Run2.txt" and "_.dat" beside the document.
Outcome RunTwoComparisons(Workspace& work);
// "Run    m*(x,+-)": zet.ini, "_stat2" and the table rewritten.
Outcome RunMultiStar(Workspace& work, bool allSimultaneous);

// The table edits of the same menu: "&Remove lines with zero", "&Inverse Sign", "leave only
// complete sets".
Outcome RemoveLinesWithZero(Workspace& work);
Outcome InverseSign(Workspace& work);
Outcome LeaveCompleteSets(Workspace& work);

// "Open ini File": the means, weights and comparison star of a weights file ("Save ini File" is
// session::SaveWeights).
Outcome OpenWeightsFile(Workspace& work, const std::string& file);

}  // namespace zet::session
