#pragma once
// The comparison-star statistics of photometry that comes as (value, error) channel pairs:
// "Run (V-C1,+-,V-C2,+-,c1-C2,+-)" on three differences, and "Run    m*(x,+-)" on any number of
// stars.
#include <string>
#include <vector>

#include "reduction/comparison_solution.h"

namespace zet::reduction {

struct StatisticsOutcome {
  std::string Message;             // what the window shows at the end (or why nothing was done)
  std::vector<std::string> Files;  // the files written
  bool TableChanged = false;
};

// V-C1, +-, V-C2, +-, C1-C2, +-.
inline constexpr int DifferenceChannels = 6;
inline constexpr const char* TooFewDifferencesMessage =
    "For this option, the data must have 6 columns, i.e.\nV-C1,+-,V-C2,+-,C1-C2,+-";
inline constexpr const char* NoUsableDifferencesMessage =
    "No row has all six values V-C1,+-,V-C2,+-,C1-C2,+- present and non-zero:\nnothing was "
    "written.";
inline constexpr const char* NoComparisonStarsMessage = "No channels marked as Comparison";

// Channels 1..6 are V-C1, its error, V-C2, its error, C1-C2, its error. Writes "_Run2.txt" and
// the light curve "_.dat" beside `documentPath`; the table is not changed.
StatisticsOutcome RunTwoComparisons(const table::ObservationTable& table,
                                    const ComparisonStar& settings,
                                    const std::string& documentPath);

// Star i is channels 2i-1 (magnitude) and 2i (error); the comparison stars are the stars with
// both channels unmarked, star c = ComparisonChannel is the main one. Writes "_stat2" named
// after `dataFile` and replaces the table by the stars against the weighted mean comparison,
// appending that star as two marked channels when there is room. `allSimultaneous`: only rows
// in which every comparison star is present enter the statistics. The solution's arrays are the
// working store and stay changed.
StatisticsOutcome RunMultiStar(table::ObservationTable& table, ComparisonStar& settings,
                               ComparisonSolution& solution, const std::string& dataFile,
                               bool allSimultaneous);

}  // namespace zet::reduction
