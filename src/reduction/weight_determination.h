#pragma once
// "&Weight Determination": the weights of the comparison stars from their own scatter, by 41
// passes of an iteration that converges to weights proportional to 1/sigma^2. Its "_lc" and
// "_stat" reports are made by reduction/comparison_report from what it returns.
#include <array>
#include <string>
#include <vector>

#include "base/thread_pool.h"
#include "reduction/comparison_solution.h"

namespace zet::reduction {

inline constexpr int WeightPasses = 41;

// The complete rows (every channel 1..Channels present) in row order, kept as row numbers into
// the table rather than a copy of their cells: the table holds them already. Values are read
// centred on `Mean`; the artificial star m and its error e of each row are stored beside. Valid
// while the table's rows and values stay as they were.
struct CompleteRows {
  int Channels = 0;  // n
  int Count = 0;     // K
  std::vector<int> TableRow;
  const Real* Time = nullptr;
  std::array<const Real*, MaxChannels> Value{};  // channel j + 1's values in the table
  std::array<Real, MaxChannels> Mean{};          // subtracted from channel j + 1
  std::vector<Real> M, E;                        // m_k and e_k, filled by the last pass

  Real TimeOf(int k) const { return Time[TableRow[k]]; }
  // The centred values of row k (0-based) into y[0..n).
  void Centred(int k, Real* y) const {
    const int r = TableRow[k];
    for (int j = 0; j < Channels; ++j) y[j] = Value[j][r] - Mean[j];
  }
};

// The complete rows with their raw values (not yet centred).
CompleteRows CollectCompleteRows(const table::ObservationTable& table);

enum class WeightStatus {
  Done,
  NoCompleteRows,    // nothing changed
  SingleComparison,  // means and start weights stored, no report
  NoScatter,         // the final weight sum is 0: nothing changed
  Refused,           // the comparison channel is not an active channel
  Cancelled,         // nothing changed
};

struct WeightOutcome {
  WeightStatus Status = WeightStatus::Done;
  std::string Message;  // empty when Done
  // Done: the complete rows of the last pass (values centred, m and e filled), for the reports.
  CompleteRows Rows;
};

inline constexpr const char* NoCompleteRowsMessage = "number of non-zero lines=0";
inline constexpr const char* SingleComparisonMessage =
    "No multiple comparison stars.\n\rUse Reduction->Correct for Comparison";
inline constexpr const char* NoScatterMessage =
    "The comparison stars show no scatter: the sum of their weights is 0.\nThe weights stay as "
    "they were and no report was written.";

// Weighs the unmarked channels among 1..ShownChannels and fills `solution`. The table is not
// changed. Each pass is summed over fixed blocks of rows on up to `threads` threads, so the
// numbers do not depend on the thread count; `goOn` is asked after every pass.
WeightOutcome DetermineWeights(const table::ObservationTable& table, ComparisonStar& settings,
                               ComparisonSolution& solution, base::Parallelism threads,
                               const Progress& goOn = {});

}  // namespace zet::reduction
