#pragma once
// The files and summary lines of the period searches of method_scan: one file per light curve
// named after the method, one summary line per light curve.
#include <optional>
#include <string>

#include "analysis/method_scan.h"
#include "base/text_file.h"

namespace zet::analysis {

// stem + "pdm" B "c" C, "bls" or "aov" s "t" m, then ".dat".
std::string MethodFileName(const std::string& stem, const MethodSettings& method,
                           const PeriodogramSettings& settings);

// One line per frequency, reals in the 23-character exponential form, "r" where a period has no
// box: nu and theta_PDM; nu, F and its false-alarm probability; nu, the log-likelihood, depth,
// its error, duration, mid-time and the depth's signal-to-noise.
void WriteMethodFile(const MethodScanResult& result, base::ReplacingFile& file);

// The summary: index, best period, the method's statistic there (the lowest theta_PDM, the
// highest F or log-likelihood), then the method's own columns, the file name last.
std::string MethodSummaryHeader(PeriodMethod method);
// The frequency indices of the best peak and of the next more than a peak's width away; -1
// where there is none.
struct MethodPeaks {
  int Best = -1, Next = -1;
};
MethodPeaks PeaksOf(const MethodScanResult& result);
// nullopt when nothing was computed.
std::optional<std::string> MethodSummaryLine(int index, const std::string& file,
                                             const MethodScanResult& result);

// One light curve searched by a method and its file written (committed, or handed to `batch`
// when given); nothing is written when nothing was computed or `progress` stopped the search.
// Throws base::IoError.
struct MethodFileResult {
  MethodScanResult Scan;
  std::string File;  // empty when not written
  std::optional<std::string> SummaryLine;
  // Why not computed, or the best period with the statistic there; then "... seconds passed".
  std::string Message;
};
MethodFileResult ScanMethodFile(const table::ObservationTable& table, RowRange rows,
                                const FitSettings& fit, const PeriodogramSettings& settings,
                                const MethodSettings& method, const std::string& stem, int index,
                                const std::string& name, base::Parallelism parallelism,
                                const GridProgress& progress = {},
                                base::ReplacementBatch* batch = nullptr);

}  // namespace zet::analysis
