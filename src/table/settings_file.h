#pragma once
// The session settings file "zet.ini" beside the data file. The values belong to the analysis and
// reduction commands; they copy them from and into this record.
#include <array>
#include <string>

#include "base/real.h"

namespace zet::table {

using base::Real;

struct SessionSettings {
  // Line 1: the comparison star.
  int ComparisonChannel = 2;
  Real ComparisonMagnitude = 0;
  // Lines 2 and 11: the light elements T_E = T0 + P E + Q E^2.
  Real InitialEpoch = 0;
  Real Period = 1;
  Real QuadraticTerm = 0;
  // Lines 3 and 4: running means and line intervals.
  int RunningMeanPoints = 8;
  Real RunningMeanInterval = 0;
  int LineIntervals = 1;
  // Line 5: star and telescope coordinates as the air-mass dialog shows them (hours, degrees,
  // hours, degrees), and the same in radians as the computations use them.
  std::array<Real, 4> AirMassFields{};
  std::array<Real, 4> AirMassRadians{};
  // Lines 6 to 9: the polynomial degree and three periods with their harmonic counts.
  int PolynomialDegree = 0;
  std::array<Real, 3> Periods{};
  std::array<int, 3> Harmonics{};
  std::array<Real, 3> AngularFrequencies{1, 1, 1};  // 2 pi / period, 1 for a zero period
  // Line 10: the periodogram.
  Real MinPeriod = 0;
  Real MaxPeriod = 0;
  int TrendDegree = 0;
  int TrigDegree = 1;
  int FrequencyCount = 0;
  // Line 12.
  std::string DeletedPointToken = "r";
};

// Reads `fileName` when it can be read, else leaves `settings` as they are. A file that ends early
// leaves the later settings unchanged. A token that is not a number throws base::ConversionError
// naming the file and line; the values read before it stay.
void loadini(const std::string& fileName, SessionSettings& settings);

// Writes all twelve lines anew (replacing the file only when complete); throws base::IoError.
void saveini(const std::string& fileName, const SessionSettings& settings);

}  // namespace zet::table
