#pragma once
// The session settings file "zet.ini" beside the data file. The fit's and the periodogram's records
// derive from their groups here and copy them from and into this record; the other groups are the
// records the commands use.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/real.h"

namespace zet::table {

using base::Real;

// 2 pi as the fit and the periodogram compute with it.
constexpr Real TwoPi = 6.283185307179586477L;

// Grouped by the records that own the values; the fields of each group, their places in the file
// and their dialog texts are declared once, in table/settings_fields.h.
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
  // Lines 6 to 9: the main fit's model, the kept part of analysis::FitSettings, which derives
  // from it. The member defaults are the fit's; the settings before any file was read differ.
  struct FitValues {
    int PolynomialDegree = 0;
    std::array<Real, 3> Period{1, 3, 7};
    std::array<int, 3> TrigDegree{1, 0, 0};
    std::array<Real, 3> AngularFrequency{TwoPi / 1, TwoPi / 3, TwoPi / 7};  // 1 for a zero period
    bool operator==(const FitValues&) const = default;
  } Fit{0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
  // Line 10: the periodogram, the kept part of analysis::PeriodogramSettings.
  struct PeriodogramValues {
    Real MinPeriod = 0.1L;
    Real MaxPeriod = 1;
    int TrendDegree = 0;
    int HarmonicDegree = 1;
    int FrequencyCount = 1000;
    bool operator==(const PeriodogramValues&) const = default;
  } Periodogram{0, 0, 0, 1, 0};
  // Line 12: what the writers put for an absent cell.
  std::string DeletedPointToken = "r";

  // The groups whose values a load of this file changed (SettingsGroup bits): loadini sets them,
  // whoever takes a group's values into its record clears that group's bit.
  unsigned Changed = 0;
};

// One bit per group of SessionSettings.
enum SettingsGroup : unsigned {
  ComparisonGroup = 1u << 0,
  LightElementsGroup = 1u << 1,
  RunningMeansGroup = 1u << 2,
  AirMassGroup = 1u << 3,
  FitGroup = 1u << 4,
  PeriodogramGroup = 1u << 5,
  DeletedPointGroup = 1u << 6,
};

// Whether a load changed `group` since it was last taken; clears the mark.
bool TakeChange(SessionSettings& settings, SettingsGroup group);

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
