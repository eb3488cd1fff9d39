#pragma once
// The multi-harmonic analysis of variance (Schwarzenberg-Czerny 1996): the F statistic of the
// trend plus m harmonics against the trend alone, taken from the periodogram's
// theta = 1 - S / S0, and its false-alarm probability.
#include "analysis/frequency_grid.h"

namespace zet::analysis {

// The degrees of freedom of F for N points, a trend of degree s and m harmonics:
// 2m for the harmonics and N - (s + 1) - 2m for the residual. Usable when both are positive.
struct AovFreedom {
  int Model = 0, Residual = 0;
  bool Usable() const { return Model > 0 && Residual > 0; }
};
AovFreedom AovFreedomOf(int points, int trend, int harmonics);

// F = ((S0 - S) / 2m) / (S / (N - s - 1 - 2m)) = theta / (1 - theta) times Residual / Model;
// infinite for theta = 1, 0 for theta <= 0.
Real AovStatistic(Real theta, AovFreedom freedom);

// The probability that F of noise at one frequency exceeds f: the upper tail of Fisher's F.
Real AovSingleFalseAlarm(Real f, AovFreedom freedom);

// How many independent frequencies the grid holds for points spanning `span`: its width in
// cyclic frequency times the span, at least 1 and at most the number of frequencies.
Real IndependentFrequencies(const FrequencyGrid& grid, Real span);

// The chance that noise gives so high an F at any of `independent` frequencies:
// 1 - (1 - p)^M.
Real AovFalseAlarm(Real f, AovFreedom freedom, Real independent);

// The regularised incomplete beta function I_x(a, b), a, b > 0, 0 <= x <= 1.
Real RegularisedBeta(Real x, Real a, Real b);

}  // namespace zet::analysis
