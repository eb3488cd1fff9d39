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

// "best period P, pdm theta T" (or "bls log-likelihood", "aov F") at the best peak; empty when
// nothing was computed.
std::string MethodPeakText(const MethodScanResult& result);

}  // namespace zet::analysis
