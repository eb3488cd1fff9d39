#pragma once
// Refinement of the angular frequencies of the trigonometric model by differential least
// squares on channel 1: the model is linearised in each refined w_p, the corrections are solved
// together with the model's coefficients, applied, and the passes repeat until the corrections
// are negligible; the errors of the periods follow from the covariance of the corrections.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "table/observation_table.h"

namespace zet::analysis {

// A correction that has not converged within this many passes is given up.
constexpr int MaxCorrectionPasses = 100;
// |dw / w| below which a pass ends the refinement: the fit's correction boxes, and the menu
// command "period correction".
constexpr Real FitCorrectionThreshold = 1e-9L;
constexpr Real MenuCorrectionThreshold = 1e-13L;

struct PeriodRefinement {
  bool Asked = false;    // this period was to be refined
  bool Refined = false;  // converged; its w_p is replaced
  Real AngularFrequency = 0;
  Real Correction = 0;   // dw_p of the last pass
  Real PeriodError = 0;  // sigma_P
  std::string Failure;   // why it was not refined, in words
};

struct PeriodCorrectionResult {
  std::array<PeriodRefinement, 3> Periods;
  int Passes = 0;
  // One line "period p not refined: ..." for each period asked for and not refined.
  std::string Message;
};

// Refines the periods p with `periods[p]` (whatever the PeriodCorrection boxes say) on the
// present points of channel 1 in all rows, about their mean time. On success each refined w_p
// replaces settings.AngularFrequency[p]; a period without harmonics, too few points (N <= n + 1),
// a singular system or no convergence within MaxCorrectionPasses leave the frequencies as they
// were and say so in the message. `system` holds channel 1's base fit of the last pass.
PeriodCorrectionResult RefinePeriods(const table::ObservationTable& table, FitSettings& settings,
                                     const std::array<bool, 3>& periods, Real threshold,
                                     NormalSystem& system);

// "w1 = ...\rdw1=...\rp1=...\rsig_p1=..." for period index p (0..2) of a refined period.
std::string RefinementText(const PeriodCorrectionResult& result, int p);

// The refinement of the fit's correction boxes: the checked periods with FitCorrectionThreshold.
PeriodCorrectionResult CorrectPeriods(const table::ObservationTable& table, FitSettings& settings,
                                      NormalSystem& system);
// The lines of its report "periods_corrections.info", without their line ends.
std::vector<std::string> CorrectionReportLines(const PeriodCorrectionResult& result);

// The dialog "period correction": period, polynomial degree, trigonometric degree as typed.
struct PeriodCorrectionFields {
  std::string Period;
  std::string Degree;
  std::string Harmonics;
};
struct PeriodCorrectionRequest {
  Real Period = 1;
  int Degree = 0;
  int Harmonics = 1;
};
// Empty fields take the light elements' period, the fit's degree and the periodogram's
// harmonic degree.
PeriodCorrectionFields PreparePeriodCorrectionFields(PeriodCorrectionFields fields,
                                                     Real lightElementsPeriod, int degree,
                                                     int harmonicDegree);
// "Ok": "," and "." in the period become `decimalSeparator`; accepted only when all three parse,
// the period is > 0, the degree >= 0 and the trigonometric degree > 0 (and the model fits in
// the parameter store).
std::optional<PeriodCorrectionRequest> ParsePeriodCorrectionFields(
    const PeriodCorrectionFields& fields, char decimalSeparator);

// The menu command after "Ok": trend of the given degree and harmonics of period 1 only, then
// period 1 refined with MenuCorrectionThreshold. Returns the message to show.
struct SinglePeriodOutcome {
  PeriodCorrectionResult Result;
  std::string Message;
};
SinglePeriodOutcome CorrectSinglePeriod(const table::ObservationTable& table, FitSettings& settings,
                                        const PeriodCorrectionRequest& request,
                                        NormalSystem& system);

}  // namespace zet::analysis
