#pragma once
// The reports of a finished fit: "koef.info" with channel 1's coefficients and the shared
// statistics, and the two approximation tables of "aproxy.dat". Their text only: the operation
// that reports names and writes the files.
#include <functional>
#include <string>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "analysis/polynomial_fit.h"
#include "table/observation_table.h"

namespace zet::analysis {

// The timing of harmonic j of period p (0-based) of channel 1: the time of the maximum nearest
// T_mean, of the minimum, their error, the amplitude and its error. Not with Symmetric.
struct HarmonicTiming {
  Real T_Maxm = 0;
  Real T_minm = 0;
  Real SigmaT = 0;
  Real Amplitude = 0;
  Real SigmaAmplitude = 0;
  bool TimeDefined = false;  // false for a zero amplitude
};
HarmonicTiming HarmonicOf(const FitSettings& settings, const NormalSystem& system, int period,
                          int harmonic);

// The message of "coefficients of a polynomial" while no fit is shown.
inline constexpr const char* PolynomialNotCalculated = "The polynomial was not calculated ";

// The lines of "koef.info" (without line ends).
std::vector<std::string> CoefficientReportLines(const table::ObservationTable& table,
                                                const FitSettings& settings,
                                                const NormalSystem& system);
// The text of the window "Coefficients of the fit": the report lines, then those of
// "periods_corrections.info" when a period correction is on and that file can be read.
std::string CoefficientWindowText(const std::string& reportFile, const std::string& correctionsFile,
                                  const FitSettings& settings);

// The grid of "save approximation".
struct ApproximationGrid {
  int K = 10000;
  Real X0 = 0;
  Real Delta = 0;
};
ApproximationGrid ApproximationGridOf(const table::ObservationTable& table, bool phase0To2,
                                      bool phaseMinusHalfOrPhaseCurve);

// Takes a long report's lines one at a time, without their line ends: a table of a million rows
// is never held whole.
using LineSink = std::function<void(const std::string& line)>;

// The lines of "save approximation" and of "save original data+approximation" for channels
// 1..channels.
void ApproximationLines(const FitSettings& settings, const NormalSystem& system, int channels,
                        const ApproximationGrid& grid, const LineSink& put);
void DataAndApproximationLines(const table::ObservationTable& table, const FitSettings& settings,
                               const NormalSystem& system, int channels, const LineSink& put);

}  // namespace zet::analysis
