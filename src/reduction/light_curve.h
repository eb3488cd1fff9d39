#pragma once
// The commands that change the table with the artificial comparison star or one comparison star:
// "&Light curve" (its "fin" report made by reduction/comparison_report), the zero point of "&RUN",
// "&Correct for comparison",
// "&Inverse Sign", "leave only complete sets".
#include <optional>
#include <string>
#include <vector>

#include "base/thread_pool.h"
#include "reduction/comparison_solution.h"

namespace zet::reduction {

struct LightCurveOutcome {
  std::optional<std::string> Refusal;  // set: nothing was changed
  // Per row (index = row, 0 unused): the frame's deviation S of the artificial star and its
  // error e, for the "fin" report.
  std::vector<Real> Deviation, Error;
};

// Subtracts from every present value of channels 1..n the frame's deviation S of the artificial
// star, from the means and weights as they stand; absent cells become 0, a result of exactly 0
// becomes 1e-50. A frame without a present, non-zero, weighted, unmarked channel keeps its
// values (S = 0). The rows are shared among up to `threads` threads.
LightCurveOutcome LightCurve(table::ObservationTable& table, ComparisonStar& settings,
                             const ComparisonSolution& solution, base::Parallelism threads);

// The zero point of "&RUN": x = x - ChannelMean[c] + m_c for every present value of 1..n.
void ApplyZeroPoint(table::ObservationTable& table, const ComparisonStar& settings,
                    const ComparisonSolution& solution);

struct CorrectionOutcome {
  std::optional<std::string> Refusal;
  int SkippedRows = 0;  // rows whose comparison cell is absent: left as they were
  std::string Message;  // says how many were skipped, empty when none
};

// Puts channel c on its magnitude m_c in every row and shifts the row's other present values by
// the same amount. Empties the deletion log.
CorrectionOutcome CorrectForComparison(table::ObservationTable& table, ComparisonStar& settings);

// Every value of channels 1..ChannelCount negated, present or not.
void InverseSign(table::ObservationTable& table);

// The complete rows only, as "&Remove lines with zero" keeps them, but the deletion log stays.
void LeaveOnlyCompleteSets(table::ObservationTable& table);

}  // namespace zet::reduction
