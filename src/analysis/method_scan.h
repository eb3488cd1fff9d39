#pragma once
// The period searches besides the least-squares periodogram, on the same frequency grid: phase
// dispersion minimisation, box least squares and the multi-harmonic analysis of variance; one
// choice of method and one call that runs it on channel 1.
#include <optional>
#include <string>
#include <vector>

#include "analysis/bls.h"
#include "analysis/channel_points.h"
#include "analysis/fit_settings.h"
#include "analysis/frequency_grid.h"
#include "analysis/pdm.h"
#include "analysis/periodogram_settings.h"
#include "base/thread_pool.h"
#include "table/observation_table.h"

namespace zet::analysis {

enum class PeriodMethod { LeastSquares, Pdm, Bls, Aov };

// "ls", "pdm", "bls", "aov".
std::optional<PeriodMethod> PeriodMethodNamed(const std::string& name);

struct MethodSettings {
  PeriodMethod Method = PeriodMethod::LeastSquares;
  PdmSettings Pdm;
  BlsSettings Bls;
};

// The method's options as typed: the method's name, B, C, the durations separated by ",",
// and whether the values are fluxes rather than magnitudes.
struct MethodFields {
  std::string Method = "ls";
  std::string Bins = "10", Covers = "1", Durations;
  bool Fluxes = false;
};
// The one parse of them; nullopt and `refusal` set when a field does not parse. A duration
// takes a decimal point only, the comma separating them.
std::optional<MethodSettings> ParseMethodFields(const MethodFields& fields, std::string& refusal);

// Empty when the method's own settings fit the grid of `settings`; else why not.
std::string MethodRefusal(const MethodSettings& method, const PeriodogramSettings& settings);

// The method as the dialog's fields or zet-batch's options give it, by the one rule of both:
// least squares takes none of the method fields; the others are parsed, search channel 1 of
// the document or data file only (not the nights, not all channels) and must fit `grid`.
// nullopt and `refusal` set when not.
std::optional<MethodSettings> CheckMethodFields(const MethodFields& fields,
                                                const PeriodogramSettings& grid, bool batchMode,
                                                bool allChannels, std::string& refusal);

struct MethodScanResult {
  PeriodMethod Method = PeriodMethod::LeastSquares;
  std::string NotComputed;  // why not, empty when computed
  FrequencyGrid Grid;
  // Per frequency: theta_PDM (lower is better), the BLS log-likelihood or the AoV F.
  std::vector<Real> Statistic;
  std::vector<BlsPeriod> Bls;    // BLS: the best box per period
  std::vector<Real> FalseAlarm;  // AoV: over the independent frequencies of the grid
  int Points = 0;
  Real Span = 0;         // of the used times
  bool Stopped = false;  // by `progress`: nothing else is meaningful
};

// Channel 1 of `rows` searched by `method` (any but LeastSquares, which is ScanPeriodogram's)
// over the grid of `settings`; `fit` gives the weights (UseSigma) and, for AoV, the fit's
// switches as the periodogram has them. `progress` is told of PDM and BLS as they go; AoV is
// the periodogram's scan in one go.
MethodScanResult RunMethodScan(const table::ObservationTable& table, RowRange rows,
                               const FitSettings& fit, const PeriodogramSettings& settings,
                               const MethodSettings& method, base::Parallelism parallelism,
                               const GridProgress& progress = {});

}  // namespace zet::analysis
