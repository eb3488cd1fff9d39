#pragma once
// What a periodogram scan adds for prewhitening work: the semi-amplitude beside theta, and the
// spectral window of the sampling over the same frequencies with its highest alias peaks.
#include <string>
#include <vector>

#include "analysis/periodogram.h"

namespace zet::analysis {

// The semi-amplitude, in the data's unit, of the sinusoid whose power is what the model explains
// at that frequency: sqrt(2 theta S0 / W), W the sum of the weights (the points when unweighted).
// For one harmonic over a sampling where sine and cosine are orthogonal it is the fitted
// sinusoid's semi-amplitude; 0 where theta is not positive.
Real SemiAmplitude(Real theta, Real s0, Real weightSum);

// An ".amp" line of frequency k of a window into `line`, CR LF included: the frequency, then for
// each channel its theta and semi-amplitude ("r r" for one not computed), in the 23-character
// exponential form. weightSum[c] as SemiAmplitude takes it.
void AmplitudeLine(std::string& line, Real frequency, const std::vector<std::vector<Real>>& theta,
                   int at, const std::vector<bool>& computed, const std::vector<Real>& s0,
                   const std::vector<Real>& weightSum);

struct WindowPeak {
  double Frequency = 0;
  double Amplitude = 0;  // the window there, 1 at frequency 0
};
// The `most` highest local maxima of `window` (frequencies fMin + k df) outside the central peak
// (frequencies below 1.5 / span), highest first; a maximum on either end of the grid counts.
std::vector<WindowPeak> HighestWindowPeaks(const std::vector<double>& window, double fMin,
                                           double df, double span, int most);

// "spectral window peak: frequency F, period P, amplitude A".
std::string WindowPeakText(const WindowPeak& peak);

}  // namespace zet::analysis
