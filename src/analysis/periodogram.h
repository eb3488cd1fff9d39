#pragma once
// The periodogram: at every trial frequency the trend plus a trigonometric polynomial is fitted,
// and theta = 1 - S / S0 compares its residual sum with the trend-only one.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "analysis/periodogram_settings.h"
#include "analysis/polynomial_fit.h"
#include "base/text_file.h"
#include "table/data_file_reader.h"
#include "table/observation_table.h"

namespace zet::analysis {

struct PeriodogramResult {
  // nu_k = omega_k / 2 pi, k = 0..N_f, and Theta[c - 1][k]: filled by ComputePeriodogram only;
  // the scans write them as they go and keep neither.
  std::vector<Real> Frequency;
  std::vector<std::vector<Real>> Theta;
  std::vector<Real> S0;        // S0[c - 1], the trend-only residual sums
  std::vector<bool> Computed;  // Computed[c - 1]: theta of channel c is meaningful
  int ChannelsComputed = 0;
  // "channel c: periodogram not computed: <reason>" for each channel that was not.
  std::vector<std::string> NotComputed;
  int N = 0;  // points of channel 1's trend-only fit
  Real DeltaOmega = 0;
  std::string ParameterFile;    // empty when no channel was computed: then no file is written
  std::string PeriodogramFile;  // a channel not computed is written as "r" (absent)
  double Seconds = 0;
  std::string Message;  // the channels not computed, then the elapsed time, "... seconds passed"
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

// The scan of the current table: theta written as it is computed, a window of frequencies at a
// time, so that its memory does not grow with the frequency count, as stem + "p" s "t" m + ".p" and
// ".dat"; the fit is hidden afterwards. Throws base::IoError.
PeriodogramResult ScanPeriodogram(const table::ObservationTable& table, RowRange rows, int channels,
                                  FitSettings& fit, const PeriodogramSettings& settings,
                                  FitShown& shown, const std::string& stem,
                                  base::Parallelism threads);

// Told how far a scan is, as pieces done of their total, from the scan's threads (several may
// call at once); returning false stops the scan.
using ScanProgress = std::function<bool(int done, int total)>;
// theta of the frequencies first..first + count - 1 as a scan hands it on: theta[c - 1][k - first];
// returning false stops the scan.
using ThetaWindow =
    std::function<bool(int first, int count, const std::vector<std::vector<Real>>& theta)>;
// The scan above reporting its progress; nullopt when `progress` stopped it, and then no file is
// written and `fit` and `shown` are as they were. `watch`, when given, also sees every window of
// theta once it is written. `batch`, when given, takes the two files over instead of committing
// them: they are in place once it commits them.
std::optional<PeriodogramResult> ScanPeriodogram(
    const table::ObservationTable& table, RowRange rows, int channels, FitSettings& fit,
    const PeriodogramSettings& settings, FitShown& shown, const std::string& stem,
    base::Parallelism threads, const ScanProgress& progress, const ThetaWindow& watch = {},
    base::ReplacementBatch* batch = nullptr);

// Batch mode: the nights of the list (first word of each line = stem; stem + ".dat" holds time
// and value per line), one scan each, then the summary "period.dat" over the nights. The table
// ends holding the last night. Throws base::IoError.
struct BatchResult {
  int Nights = 0;
  int NightsComputed = 0;  // the nights whose channel 1 was computed; they make the summary
  std::string SummaryFile;
  std::string LastPeriodogramFile;  // the ".dat" periodogram of the last night
  // The lines of the night files that were left out, and the nights not computed.
  table::LoadReport Report;
  double Seconds = 0;
};
BatchResult ScanBatch(table::ObservationTable& table, const std::vector<std::string>& listLines,
                      FitSettings& fit, const PeriodogramSettings& settings, FitShown& shown,
                      const std::string& summaryFile, base::Parallelism threads);
// The batch reporting its progress over all nights; nullopt when stopped: the nights scanned
// before keep their files, the summary is not written.
std::optional<BatchResult> ScanBatch(table::ObservationTable& table,
                                     const std::vector<std::string>& listLines, FitSettings& fit,
                                     const PeriodogramSettings& settings, FitShown& shown,
                                     const std::string& summaryFile, base::Parallelism threads,
                                     const ScanProgress& progress);

}  // namespace zet::analysis
