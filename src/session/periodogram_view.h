#pragma once
// The periodogram view's operations: the curve of a ".dat" periodogram, and a peak taken as the
// period of the light elements.
#include <optional>
#include <string>

#include "analysis/periodogram_peaks.h"
#include "analysis/periodogram_spectra.h"
#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

// Channel 1's theta against frequency from a ".dat" periodogram (frequency, then theta of each
// channel, "r" where not computed); rows without both numbers are left out. nullopt when the
// file cannot be read. Throws base::IoError on a failed read.
std::optional<analysis::PeriodogramCurve> ReadPeriodogramCurve(const std::string& file);

// The spectral window of the workspace's channel-1 times over the frequencies of `over` (taken as
// the even grid from its first to its last frequency), for the view to show beside the
// periodogram, with its highest `peaks` peaks beyond the central one; nullopt without data, with
// fewer than two frequencies, or when points x frequencies exceed MaxViewWindowWork (it would
// hold the window as long as the scan did, with no progress shown).
inline constexpr double MaxViewWindowWork = 4e9;
struct SpectralWindowView {
  analysis::PeriodogramCurve Curve;
  std::vector<analysis::WindowPeak> Peaks;
};
std::optional<SpectralWindowView> SpectralWindowCurve(const Workspace& work,
                                                      const analysis::PeriodogramCurve& over,
                                                      int peaks);

// The period 1 / frequency as the light elements' period, T0 and Q kept; refused for a
// frequency that gives no period.
Outcome TakePeakPeriod(Workspace& work, base::Real frequency);

}  // namespace zet::session
