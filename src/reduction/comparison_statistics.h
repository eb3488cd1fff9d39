#pragma once
// The comparison-star statistics of photometry that comes as (value, error) channel pairs:
// "Run (V-C1,+-,V-C2,+-,c1-C2,+-)" on three differences, and "Run    m*(x,+-)" on any number of
// stars. Their reports are made by reduction/comparison_report from what they return.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "reduction/comparison_solution.h"

namespace zet::reduction {

// V-C1, +-, V-C2, +-, C1-C2, +-.
inline constexpr int DifferenceChannels = 6;
inline constexpr const char* TooFewDifferencesMessage =
    "For this option, the data must have 6 columns, i.e.\nV-C1,+-,V-C2,+-,C1-C2,+-";
inline constexpr const char* NoUsableDifferencesMessage =
    "No row has all six values V-C1,+-,V-C2,+-,C1-C2,+- present and non-zero:\nnothing was "
    "written.";
inline constexpr const char* NoComparisonStarsMessage = "No channels marked as Comparison";

// What the two-comparison run found: the statistics of the three differences and the light
// curve of the variable.
struct TwoComparisonResult {
  std::optional<std::string> Refusal;  // set: nothing to report
  int K = 0;                           // the rows with all six values present and non-zero
  std::array<Real, 3> Mean{}, Sigma{}, MeanSquareError{}, H{};
  std::array<Real, 3> StarSquareError{}, StarH{};  // of V, C1 and C2
  Real ComparisonMagnitude = 0;
  struct Point {
    Real Time = 0, Value = 0, Error = 0;
  };
  std::vector<Point> Curve;
};

// Channels 1..6 are V-C1, its error, V-C2, its error, C1-C2, its error. The table is not
// changed; the "_Run2.txt" report and the "_.dat" light curve come from the result.
TwoComparisonResult RunTwoComparisons(const table::ObservationTable& table,
                                      const ComparisonStar& settings);
// What the window says at the end, naming the light-curve file.
std::string TwoComparisonsDoneMessage(const std::string& curveFile);

// What the multi-star run found: a line per star, and per frame kept the artificial comparison
// star; the frames themselves are rows 1..Frames.size() of the rewritten table.
struct MultiStarResult {
  std::optional<std::string> Refusal;  // set: nothing changed
  bool AllSimultaneous = false;
  int Stars = 0, Channels = 0, Times = 0;  // S, the active channels and the rows before the run
  int MainComparison = 0;
  Real ComparisonMagnitude = 0;
  struct Star {
    Real Mean = 0, MeanSigmaO = 0, MeanSigmaC = 0, SigmaO = 0, SigmaC = 0, Difference = 0;
    int Pairs = 0;
    bool Comparison = false;
  };
  std::vector<Star> StarLines;  // stars 1..S
  struct Frame {
    Real Artificial = 0, Error = 0, WeightSum = 0;
  };
  std::vector<Frame> Frames;
};

// Star i is channels 2i-1 (magnitude) and 2i (error); the comparison stars are the stars with
// both channels unmarked, star c = ComparisonChannel is the main one. Replaces the table by the
// stars against the weighted mean comparison, appending that star as two marked channels when
// there is room. `allSimultaneous`: only rows in which every comparison star is present enter
// the statistics. The solution's arrays are the working store and stay changed.
MultiStarResult RunMultiStar(table::ObservationTable& table, ComparisonStar& settings,
                             ComparisonSolution& solution, bool allSimultaneous);

}  // namespace zet::reduction
