#pragma once
// A linear or quadratic ephemeris T = T0 + P E (+ Q E^2) fitted to timings by weighted least
// squares on the engine of every fit, with the parameters' errors and covariances, the residual
// of every timing and the timings beyond three standard deviations.
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/timings.h"

namespace zet::analysis {

// Weights 1/error^2 (every timing needs an error above 0), or all equal.
enum class EphemerisWeights { Sigma, Equal };

struct EphemerisFit {
  bool Quadratic = false;
  EphemerisWeights Weights = EphemerisWeights::Sigma;
  Real T0 = 0, P = 0, Q = 0;
  Real SigmaT0 = 0, SigmaP = 0, SigmaQ = 0;
  // The covariance of (T0, P, Q), scaled by the reduced chi^2 as the errors are.
  std::array<std::array<Real, 3>, 3> Covariance{};
  Real Chi2Reduced = 0;  // sum w r^2 / (N - n)
  int Count = 0;
  std::vector<Real> Residuals;   // O - C of each timing against the fit, in input order
  std::vector<Real> Normalised;  // residual sqrt(w) / sigma_0: beyond 3 it is an outlier
  std::vector<int> Outliers;     // the indices beyond 3 standard deviations
};

constexpr Real OutlierLimit = 3;

// A refusal names why: too few timings for the parameters, a timing without an epoch or (for
// sigma weights) without an error, a system the engine finds singular.
std::variant<EphemerisFit, std::string> FitEphemeris(const std::vector<Timing>& timings,
                                                     bool quadratic, EphemerisWeights weights);

// The fitted time at epoch E and its error from the covariance.
Real EphemerisTimeAt(const EphemerisFit& fit, Real epoch);
Real EphemerisSigmaAt(const EphemerisFit& fit, Real epoch);

}  // namespace zet::analysis
