#include "analysis/ephemeris_fit.h"

#include <algorithm>
#include <cmath>

#include "analysis/normal_system.h"
#include "base/number_text.h"

namespace zet::analysis {

std::variant<EphemerisFit, std::string> FitEphemeris(const std::vector<Timing>& timings,
                                                     bool quadratic, EphemerisWeights weights) {
  const int n = quadratic ? 3 : 2;
  const int count = static_cast<int>(timings.size());
  if (count <= n)
    return std::to_string(count) + (count == 1 ? " timing" : " timings") + " for " +
           std::to_string(n) + " parameters: a fit needs at least " + std::to_string(n + 1);
  Real scale = 1;
  for (const Timing& t : timings) {
    if (!t.HasEpoch)
      return "the timing at " + base::ExactText(t.Time) +
             " has no epoch: recompute the epochs against light elements";
    if (weights == EphemerisWeights::Sigma && !(t.Error > 0))
      return "the timing at " + base::ExactText(t.Time) +
             " has no error: give every timing one or fit with equal weights";
    scale = std::max(scale, std::fabs(t.Epoch));
  }
  // Epochs scaled to at most 1 and times from the first one keep the system well conditioned
  // and the sums free of the large Julian dates.
  const Real reference = timings.front().Time;
  const auto basis = [&](Real epoch, Real* f) {
    const Real e = epoch / scale;
    f[1] = 1;
    f[2] = e;
    f[3] = e * e;
  };
  const auto weightOf = [&](const Timing& t) {
    return weights == EphemerisWeights::Sigma ? 1 / (t.Error * t.Error) : Real(1);
  };
  auto system = std::make_unique<NormalSystem>();
  system->ParameterCount = n;
  ClearSystem(*system);
  Real f[4] = {};
  Real weightSum = 0;
  for (const Timing& t : timings) {
    basis(t.Epoch, f);
    Accumulate(*system, f, weightOf(t), t.Time - reference);
    weightSum += weightOf(t);
  }
  if (!TestAndInvert(*system, 1)) return std::string("the epochs do not determine the ephemeris");
  Solve(*system, 1);
  EphemerisFit fit;
  fit.Quadratic = quadratic;
  fit.Weights = weights;
  fit.Count = count;
  Real residualSum = 0;
  for (const Timing& t : timings) {
    basis(t.Epoch, f);
    const Real r = t.Time - reference - FitValue(*system, 1, f);
    fit.Residuals.push_back(r);
    residualSum += weightOf(t) * r * r;
  }
  Residuals(*system, 1, residualSum, count, weightSum);
  const ChannelSystem& solved = *FindChannel(*system, 1);
  const Real sigma0 = system->sigma_0;
  fit.Chi2Reduced = sigma0 * sigma0;
  const Real unscale[3] = {1, 1 / scale, 1 / (scale * scale)};
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k)
      fit.Covariance[j][k] =
          solved.Matrix[j + 1][k + 1] * fit.Chi2Reduced * unscale[j] * unscale[k];
  fit.T0 = reference + solved.Coefficient[1];
  fit.P = solved.Coefficient[2] * unscale[1];
  fit.Q = quadratic ? solved.Coefficient[3] * unscale[2] : 0;
  fit.SigmaT0 = std::sqrt(std::fabs(fit.Covariance[0][0]));
  fit.SigmaP = std::sqrt(std::fabs(fit.Covariance[1][1]));
  fit.SigmaQ = quadratic ? std::sqrt(std::fabs(fit.Covariance[2][2])) : 0;
  for (int i = 0; i < count; ++i) {
    const Real normalised =
        sigma0 > 0 ? fit.Residuals[i] * std::sqrt(weightOf(timings[i])) / sigma0 : 0;
    fit.Normalised.push_back(normalised);
    if (std::fabs(normalised) > OutlierLimit) fit.Outliers.push_back(i);
  }
  return fit;
}

Real EphemerisTimeAt(const EphemerisFit& fit, Real epoch) {
  return fit.T0 + fit.P * epoch + fit.Q * epoch * epoch;
}

Real EphemerisSigmaAt(const EphemerisFit& fit, Real epoch) {
  const Real f[3] = {1, epoch, epoch * epoch};
  Real form = 0;
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) form += f[j] * fit.Covariance[j][k] * f[k];
  return std::sqrt(std::max<Real>(form, 0));
}

}  // namespace zet::analysis
