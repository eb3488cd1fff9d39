#include "analysis/periodogram_spectra.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"

namespace zet::analysis {

Real SemiAmplitude(Real theta, Real s0, Real weightSum) {
  if (!(theta > 0) || !(s0 > 0) || !(weightSum > 0)) return 0;
  return std::sqrt(2 * theta * s0 / weightSum);
}

void AmplitudeLine(std::string& line, Real frequency, const std::vector<std::vector<Real>>& theta,
                   int at, const std::vector<bool>& computed, const std::vector<Real>& s0,
                   const std::vector<Real>& weightSum) {
  line.resize((2 * theta.size() + 1) * (base::ExponentialLength + 1) + 2);
  char* end = base::WriteExponential(line.data(), frequency);
  for (std::size_t c = 0; c < theta.size(); ++c) {
    *end++ = ' ';
    if (!computed[c]) {
      *end++ = 'r';
      *end++ = ' ';
      *end++ = 'r';
      continue;
    }
    end = base::WriteExponential(end, theta[c][at]);
    *end++ = ' ';
    end = base::WriteExponential(end, SemiAmplitude(theta[c][at], s0[c], weightSum[c]));
  }
  *end++ = '\r';
  *end++ = '\n';
  line.resize(static_cast<std::size_t>(end - line.data()));
}

std::vector<WindowPeak> HighestWindowPeaks(const std::vector<double>& window, double fMin,
                                           double df, double span, int most) {
  std::vector<WindowPeak> peaks;
  const int count = static_cast<int>(window.size());
  const double central = span > 0 ? 1.5 / span : 0;
  for (int k = 0; k < count; ++k) {
    const double f = fMin + k * df;
    if (std::fabs(f) < central) continue;
    const bool left = k == 0 || window[k] >= window[k - 1];
    const bool right = k + 1 == count || window[k] > window[k + 1];
    if (left && right) peaks.push_back({f, window[k]});
  }
  std::stable_sort(peaks.begin(), peaks.end(), [](const WindowPeak& a, const WindowPeak& b) {
    return a.Amplitude > b.Amplitude;
  });
  if (static_cast<int>(peaks.size()) > most) peaks.resize(std::max(0, most));
  return peaks;
}

std::string WindowPeakText(const WindowPeak& peak) {
  return "spectral window peak: frequency " + base::GeneralText(peak.Frequency) + ", period " +
         (peak.Frequency != 0 ? base::GeneralText(1 / peak.Frequency) : std::string("-")) +
         ", amplitude " + base::GeneralText(peak.Amplitude);
}

}  // namespace zet::analysis
