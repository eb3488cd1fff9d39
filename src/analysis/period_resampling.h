#pragma once
// Errors of refined periods that survive a model misfit or a wrong noise level: the refinement
// is repeated on data resampled from the refined fit, and the spread of its results is set
// beside the formal errors.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "analysis/period_correction.h"
#include "base/thread_pool.h"
#include "table/observation_table.h"

namespace zet::analysis {

enum class PeriodResamplingMethod {
  None,
  Bootstrap,   // the points drawn with replacement, each with its weight
  MonteCarlo,  // the fitted values plus Gaussian noise of each point's own sigma
};

struct PeriodResamplingRequest {
  PeriodResamplingMethod Method = PeriodResamplingMethod::None;
  int Trials = 0;
  std::uint64_t Seed = 1;
};

// The refit counts and the seed as typed (the shell's --bootstrap, --monte-carlo, --seed); empty
// fields keep the request's values. A refusal names the field.
struct PeriodResamplingFields {
  std::string Bootstrap, MonteCarlo, Seed;
};
std::string ParsePeriodResamplingFields(const PeriodResamplingFields& fields,
                                        PeriodResamplingRequest& request);

struct PeriodResampling {
  PeriodResamplingMethod Method = PeriodResamplingMethod::None;
  int Trials = 0;     // refits asked for
  int Converged = 0;  // refits that refined every period; the spreads are over these
  std::array<Real, 3> PeriodSpread{};  // rms of P - P_refined, where Refined
  // The fit's coefficients c_1..c_n (the fit's own order) at the refined periods, their formal
  // errors and their rms deviation over the refits.
  std::vector<Real> Coefficient, FormalError, CoefficientSpread;
};

// The refits of `request` on channel 1 about the refined `settings` (the frequencies that
// RefinePeriods left, the periods `result` refined), spread over `threads`. Each trial draws
// from a generator seeded by (seed, trial), so the numbers do not depend on the threads.
// Nothing is done (Trials 0) when no period was refined.
PeriodResampling ResamplePeriods(const table::ObservationTable& table, const FitSettings& settings,
                                 const PeriodCorrectionResult& result,
                                 const PeriodResamplingRequest& request, base::Parallelism threads);

// "bootstrap" or "Monte Carlo".
std::string ResamplingMethodName(PeriodResamplingMethod method);

// The report lines that follow the refinement's own: the method and refits, then for each
// refined period "sig_pN: formal F, bootstrap B, ratio B/F", then each coefficient.
std::vector<std::string> ResamplingReportLines(const PeriodCorrectionResult& result,
                                               const PeriodResampling& resampling);

}  // namespace zet::analysis
