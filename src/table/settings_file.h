#pragma once
// The session settings file "zet.ini" beside the data file. The values belong to the analysis and
// reduction commands; they copy them from and into this record.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/real.h"

namespace zet::table {

using base::Real;

// Grouped by the commands that own the values; each group compares as a whole, so a command can
// tell whether its own values changed.
struct SessionSettings {
  // Line 1: the comparison star.
  struct ComparisonStar {
    int ComparisonChannel = 2;
    Real ComparisonMagnitude = 0;
    bool operator==(const ComparisonStar&) const = default;
  } Comparison;
  // Lines 2 and 11: the light elements T_E = T0 + P E + Q E^2.
  struct LightElementValues {
    Real InitialEpoch = 0;
    Real Period = 1;
    Real QuadraticTerm = 0;
    bool operator==(const LightElementValues&) const = default;
  } LightElements;
  // Lines 3 and 4: running means and line intervals.
  struct RunningMeanValues {
    int Points = 8;
    Real Interval = 0;
    int LineIntervals = 0;  // 0 stands for 90
    bool operator==(const RunningMeanValues&) const = default;
  } RunningMeans;
  // Line 5: star and telescope coordinates as the air-mass dialog shows them (hours, degrees,
  // hours, degrees), and the same in radians as the computations use them.
  struct AirMassValues {
    std::array<Real, 4> Fields{};
    std::array<Real, 4> Radians{};
    bool operator==(const AirMassValues&) const = default;
  } AirMass;
  // Lines 6 to 9: the main fit's polynomial degree and three periods with their harmonic degrees.
  struct FitValues {
    int PolynomialDegree = 0;
    std::array<Real, 3> Periods{};
    std::array<int, 3> TrigDegree{};
    std::array<Real, 3> AngularFrequencies{1, 1, 1};  // 2 pi / period, 1 for a zero period
    bool operator==(const FitValues&) const = default;
  } Fit;
  // Line 10: the periodogram.
  struct PeriodogramValues {
    Real MinPeriod = 0;
    Real MaxPeriod = 0;
    int TrendDegree = 0;
    int HarmonicDegree = 1;
    int FrequencyCount = 0;
    bool operator==(const PeriodogramValues&) const = default;
  } Periodogram;
  // Line 12: what the writers put for an absent cell.
  std::string DeletedPointToken = "r";

  bool operator==(const SessionSettings&) const = default;
};

// The deleted-point tokens the writers offer ("Save Data As Setings"): "r", which the readers
// take back as an absent cell, and the value 99.9999.
bool IsDeletedPointToken(std::string_view token);

// Reads `fileName` when it can be read, else leaves `settings` as they are. A file that ends early
// leaves the later settings unchanged. A token that is not a number throws base::ConversionError
// naming the file and line; the values read before it stay. A deleted-point token line the
// writers would not write becomes "r", with a note into `notes` when given.
void loadini(const std::string& fileName, SessionSettings& settings,
             std::vector<std::string>* notes = nullptr);

// Writes all twelve lines anew (replacing the file only when complete); throws base::IoError.
void saveini(const std::string& fileName, const SessionSettings& settings);

}  // namespace zet::table
