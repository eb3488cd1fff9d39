#include "analysis/bls.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/number_text.h"

namespace zet::analysis {
namespace {

// Periods per task of the pool; a task keeps its own bins.
constexpr int BlsPiece = 64;

double Median(std::vector<double> values) {
  const std::size_t half = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + half, values.end());
  const double upper = values[half];
  if (values.size() % 2 == 1) return upper;
  const double lower = *std::max_element(values.begin(), values.begin() + half);
  return 0.5 * (lower + upper);
}

}  // namespace

std::string BlsRefusal(const BlsSettings& settings, Real minPeriod, Real maxPeriod) {
  if (settings.Durations.empty()) return "--durations: at least one duration";
  if (settings.Oversample < 1) return "the phase bins need an oversampling of at least 1";
  Real shortest = settings.Durations[0];
  for (const Real d : settings.Durations) {
    if (!(d > 0) || !std::isfinite(d)) return "--durations: positive numbers";
    if (d > minPeriod)
      return "--durations: no duration may exceed the shortest period " +
             base::GeneralText(minPeriod);
    shortest = std::min(shortest, d);
  }
  const Real bins = std::ceil(maxPeriod / (shortest / settings.Oversample)) + settings.Oversample;
  if (!(bins <= MaxBlsBins))
    return "--durations: the longest period would hold more than " + std::to_string(MaxBlsBins) +
           " phase bins of the shortest duration / " + std::to_string(settings.Oversample);
  return "";
}

std::vector<BlsPeriod> BoxLeastSquares(const ChannelPoints& points, const FrequencyGrid& grid,
                                       const BlsSettings& settings, base::Parallelism parallelism) {
  const int n = points.Count;
  std::vector<BlsPeriod> result(std::max(grid.Count, 0));
  if (n == 0 || settings.Durations.empty() || settings.Oversample < 1) return result;
  // Relative times and values about their median in double, as astropy takes them.
  const Real tRef = *std::min_element(points.Time.begin(), points.Time.end());
  std::vector<double> t(n), y(n), ivar(n), yIvar(n);
  for (int i = 0; i < n; ++i) {
    t[i] = static_cast<double>(points.Time[i] - tRef);
    y[i] = static_cast<double>(settings.Magnitudes ? -points.Value[i] : points.Value[i]);
    ivar[i] = static_cast<double>(points.Weight[i]);
  }
  const double median = Median(y);
  double sumY = 0, sumIvar = 0;
  for (int i = 0; i < n; ++i) {
    yIvar[i] = (y[i] - median) * ivar[i];
    sumY += yIvar[i];
    sumIvar += ivar[i];
  }
  const double shortest =
      static_cast<double>(*std::min_element(settings.Durations.begin(), settings.Durations.end()));
  const int oversample = settings.Oversample;
  const double bin = shortest / oversample;
  std::vector<int> widths;
  for (const Real d : settings.Durations)
    widths.push_back(static_cast<int>(std::round(static_cast<double>(d) / bin)));
  const int pieces = (grid.Count + BlsPiece - 1) / BlsPiece;
  base::ParallelFor(pieces, parallelism.Threads, [&](int piece) {
    std::vector<double> sy, si;
    const int last = std::min(grid.Count, (piece + 1) * BlsPiece);
    for (int k = piece * BlsPiece; k < last; ++k) {
      const double period = static_cast<double>(1 / grid.Frequency(k));
      const int full = static_cast<int>(std::ceil(period / bin));
      const int bins = full + oversample;
      sy.assign(bins + 1, 0.0);
      si.assign(bins + 1, 0.0);
      for (int i = 0; i < n; ++i) {
        const double phase = t[i] - period * std::floor(t[i] / period);
        int at = static_cast<int>(phase / bin) + 1;
        if (at > full) at = full;
        sy[at] += yIvar[i];
        si[at] += ivar[i];
      }
      // The first bins again after the last, so that a box may run over the end of the period.
      // (astropy's fast method lays them over the last bin instead, dropping its points.)
      for (int b = 1; b <= oversample; ++b) {
        sy[full + b] = sy[b];
        si[full + b] = si[b];
      }
      for (int b = 1; b <= bins; ++b) {
        sy[b] += sy[b - 1];
        si[b] += si[b - 1];
      }
      BlsPeriod& best = result[k];
      double bestPower = -INFINITY;
      int bestStart = 0, bestWidth = 0;
      double bestIn = 0, bestOut = 0, bestIvarIn = 0, bestIvarOut = 0;
      for (const int width : widths)
        for (int start = 0; start <= bins - width; ++start) {
          const double ivarIn = si[start + width] - si[start];
          const double ivarOut = sumIvar - ivarIn;
          if (ivarIn < DBL_EPSILON || ivarOut < DBL_EPSILON) continue;
          const double yIn = (sy[start + width] - sy[start]) / ivarIn;
          const double yOut = (sumY - (sy[start + width] - sy[start])) / ivarOut;
          const double depth = yOut - yIn;
          const double power = 0.5 * ivarIn * depth * depth;
          if (yOut >= yIn && power > bestPower) {
            bestPower = power;
            bestStart = start;
            bestWidth = width;
            bestIn = yIn;
            bestOut = yOut;
            bestIvarIn = ivarIn;
            bestIvarOut = ivarOut;
          }
        }
      if (bestPower == -INFINITY) continue;
      best.Found = true;
      best.Power = bestPower;
      best.Depth = bestOut - bestIn;
      best.DepthError = std::sqrt(1.0 / bestIvarIn + 1.0 / bestIvarOut);
      best.DepthSnr = best.Depth / best.DepthError;
      best.Duration = bestWidth * bin;
      best.MidTime =
          tRef + std::fmod(bestStart * bin + 0.5 * static_cast<double>(best.Duration), period);
    }
  });
  return result;
}

}  // namespace zet::analysis
