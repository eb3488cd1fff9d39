#pragma once
// The periodogram: at every trial frequency the trend plus a trigonometric polynomial is fitted,
// and theta = 1 - S / S0 compares its residual sum with the trend-only one.
#include <functional>
#include <string>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "analysis/periodogram_settings.h"
#include "analysis/polynomial_fit.h"
#include "table/observation_table.h"

namespace zet::analysis {

struct PeriodogramResult {
  // nu_k = omega_k / 2 pi, k = 0..N_f, and Theta[c - 1][k]: filled by ComputePeriodogram only;
  // a streamed scan hands theta on as it goes and keeps neither.
  std::vector<Real> Frequency;
  std::vector<std::vector<Real>> Theta;
  std::vector<Real> S0;        // S0[c - 1], the trend-only residual sums
  std::vector<bool> Computed;  // Computed[c - 1]: theta of channel c is meaningful
  int ChannelsComputed = 0;
  // "channel c: periodogram not computed: <reason>" for each channel that was not.
  std::vector<std::string> NotComputed;
  int N = 0;  // points of channel 1's trend-only fit
  Real DeltaOmega = 0;
};

// theta of channels 1..channels at every frequency of the grid, without files. Settings that
// PeriodogramRefusal refuses compute nothing; a channel whose trend-only fit fails, or leaves
// no residual, is not computed. The frequencies
// are split across `threads` threads in pieces whose results do not depend on the split.
// `fit` supplies the switches (UseSigma, AutoMeanTime, RoundMeanTime, Symmetric); its model
// and origins are left as they were.
PeriodogramResult ComputePeriodogram(const table::ObservationTable& table, RowRange rows,
                                     int channels, const FitSettings& fit,
                                     const PeriodogramSettings& settings,
                                     base::Parallelism threads);

// The largest error of the sines and cosines the scan uses for the arguments u against those of
// omega_k u, k = 0..frequencies: the check of its recurrences.
Real ScanSineError(const std::vector<Real>& arguments, Real omegaMin, Real deltaOmega,
                   int frequencies);

// Told how far a scan is, as pieces done of their total, from the scan's threads (several may
// call at once); returning false stops the scan.
using ScanProgress = std::function<bool(int done, int total)>;
// theta of the frequencies first..first + count - 1 as a scan hands it on: theta[c - 1][k - first];
// returning false stops the scan.
using ThetaWindow =
    std::function<bool(int first, int count, const std::vector<std::vector<Real>>& theta)>;

// The scan that keeps no theta: the trend-only fits into `head` (all but Theta and Frequency),
// then theta a window of frequencies at a time, in frequency order, to `window`, so that its
// memory does not grow with the frequency count. `window` is called only when some channel is
// computed; `progress` (when given) is asked after every piece. False when either stopped it.
bool ScanThetaWindows(const table::ObservationTable& table, RowRange rows, int channels,
                      const FitSettings& fit, const PeriodogramSettings& settings,
                      base::Parallelism threads, const ScanProgress& progress,
                      PeriodogramResult& head, const ThetaWindow& window);

// The nights' theta of channel 1 combined frequency by frequency, each night weighted by its
// trend-only residual sum S0: the mean, its spread and the extremes over the nights.
class NightsSummary {
 public:
  explicit NightsSummary(int frequencies);
  // theta[0..frequencies] of one night.
  void Add(Real s0, const std::vector<Real>& theta);
  int Nights() const { return nights_; }
  struct Values {
    Real Mean = 0, Sigma = 0, Minimum = 0, Maximum = 0;
  };
  Values At(int k) const;

 private:
  int nights_ = 0;
  Real totalWeight_ = 0;
  std::vector<Real> sum_, squares_, minimum_, maximum_;
};

}  // namespace zet::analysis
