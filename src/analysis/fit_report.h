#pragma once
// The reports of a finished fit: "koef.info" with channel 1's coefficients and the shared
// statistics, and the two approximation tables written as "aproxy.dat".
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
// Writes `fileName` ("koef.info" in the working directory); nothing while the fit is not shown.
// Returns whether it wrote. Throws base::IoError.
bool WriteCoefficientReport(const std::string& fileName, const table::ObservationTable& table,
                            const FitSettings& settings, const NormalSystem& system,
                            const FitShown& shown);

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

// "save approximation" and "save original data+approximation" for channels 1..channels; both
// do nothing (false) while the fit is not shown. Throw base::IoError.
bool WriteApproximation(const std::string& fileName, const table::ObservationTable& table,
                        const FitSettings& settings, const NormalSystem& system,
                        const FitShown& shown, int channels, const ApproximationGrid& grid);
bool WriteDataAndApproximation(const std::string& fileName, const table::ObservationTable& table,
                               const FitSettings& settings, const NormalSystem& system,
                               const FitShown& shown, int channels);

}  // namespace zet::analysis
