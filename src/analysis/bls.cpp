#include "analysis/bls.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/clones.h"
#include "base/number_text.h"

namespace zet::analysis {
namespace {

// Periods per task of the pool; a task keeps its own bins.
constexpr int BlsPiece = 64;
// The weighted value and the weight of a point or a bin, added as one.
using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));
using Slots = int __attribute__((vector_size(16)));
constexpr int Copies = 4;


// The copy of the bin (from 1) of each of `count` times, a multiple of 4, at the phase
// time / period, as Copies slots per bin; the times are not negative. Where the processor has
// them, in vectors of 4 doubles: the same numbers either way.
ZET_AVX2_CLONES
void QuadSlots(const double* time, int count, double perCycle, double binsPerCycle, int full,
               int* slot) {
  const Quad cycles = {perCycle, perCycle, perCycle, perCycle};
  const Quad scale = {binsPerCycle, binsPerCycle, binsPerCycle, binsPerCycle};
  const Slots last = {full - 1, full - 1, full - 1, full - 1};
  const Slots lanes = {Copies, Copies + 1, Copies + 2, Copies + 3};
  const Quad Big = {0x1p52, 0x1p52, 0x1p52, 0x1p52}, One = {1, 1, 1, 1};
  for (int i = 0; i < count; i += 4) {
    Quad u;
    __builtin_memcpy(&u, time + i, sizeof u);
    u *= cycles;
    // The floor by rounding at 2^52 (exact below 2^51 cycles) rather than through integers.
    Quad whole = (u + Big) - Big;
    whole = whole > u ? whole - One : whole;
    const Quad phase = u - whole;
    Slots b = __builtin_convertvector(phase * scale, Slots);
    b += b > last;  // a phase rounded up to a whole period
    const Slots at = b * Copies + lanes;
    __builtin_memcpy(slot + i, &at, sizeof at);
  }
}

// The best box so far: 0.5 ivar_in depth^2 = 0.5 (Y w_in - y_in W)^2 / (w_in (W - w_in)^2) as
// Numerator / Denominator, compared without a division.
struct Box {
  double Numerator = -1, Denominator = 1;
  int Start = -1, Width = 0;
};

// Whether the box from `start` (bins start + 1 .. start + width of the cumulative sums) holds
// points on both sides and a dip; then its numerator and denominator.
inline bool Dip(const double* y, const double* w, int start, int width, double sumY, double sumIvar,
                double& numerator, double& denominator) {
  const double ivarIn = w[start + width] - w[start], ivarOut = sumIvar - ivarIn;
  if (ivarIn < DBL_EPSILON || ivarOut < DBL_EPSILON) return false;
  const double excess = sumY * ivarIn - (y[start + width] - y[start]) * sumIvar;
  if (excess < 0) return false;
  numerator = excess * excess;
  denominator = ivarIn * ivarOut * ivarOut;
  return true;
}

// Every box of `width` bins over the cumulative sums y, w[0..bins] into `best`, the first of
// equal ones kept. Four boxes are tried at once against the best before them; only where one
// of them may be better are they taken one by one, so the outcome is the sequential one.
ZET_AVX2_CLONES
void BestBox(const double* y, const double* w, int bins, int width, double sumY, double sumIvar,
             Box& best) {
  const int last = bins - width;
  const Quad totalY = {sumY, sumY, sumY, sumY}, totalW = {sumIvar, sumIvar, sumIvar, sumIvar};
  const Quad epsilon = {DBL_EPSILON, DBL_EPSILON, DBL_EPSILON, DBL_EPSILON}, zero = {0, 0, 0, 0};
  int start = 0;
  for (; start + 3 <= last; start += 4) {
    Quad yLow, yHigh, wLow, wHigh;
    __builtin_memcpy(&yLow, y + start, sizeof yLow);
    __builtin_memcpy(&yHigh, y + start + width, sizeof yHigh);
    __builtin_memcpy(&wLow, w + start, sizeof wLow);
    __builtin_memcpy(&wHigh, w + start + width, sizeof wHigh);
    const Quad ivarIn = wHigh - wLow, ivarOut = totalW - ivarIn;
    const Quad excess = totalY * ivarIn - (yHigh - yLow) * totalW;
    const Quad numerator = excess * excess, denominator = ivarIn * ivarOut * ivarOut;
    const Quad bestNumerator = {best.Numerator, best.Numerator, best.Numerator, best.Numerator};
    const Quad bestDenominator = {best.Denominator, best.Denominator, best.Denominator,
                                  best.Denominator};
    const auto better = (ivarIn >= epsilon) & (ivarOut >= epsilon) & (excess >= zero) &
                        (numerator * bestDenominator > bestNumerator * denominator);
    if (!(better[0] | better[1] | better[2] | better[3])) [[likely]]
      continue;
    for (int s = start; s < start + 4; ++s) {
      double n = 0, d = 1;
      if (Dip(y, w, s, width, sumY, sumIvar, n, d) && n * best.Denominator > best.Numerator * d)
        best = {n, d, s, width};
    }
  }
  for (; start <= last; ++start) {
    double n = 0, d = 1;
    if (Dip(y, w, start, width, sumY, sumIvar, n, d) && n * best.Denominator > best.Numerator * d)
      best = {n, d, start, width};
  }
}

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
                                       const BlsSettings& settings, base::Parallelism parallelism,
                                       const GridProgress& progress) {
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
  std::vector<Pair> point(n);
  for (int i = 0; i < n; ++i) point[i] = Pair{yIvar[i], ivar[i]};
  // Four points at a time below: the last one again up to a multiple of 4.
  const int padded = (n + 3) / 4 * 4;
  t.resize(padded, t[n - 1]);
  const int pieces = (grid.Count + BlsPiece - 1) / BlsPiece;
  const bool finished = RunPieces(pieces, parallelism, progress, [&](int piece) {
    const double* const time = t.data();
    const Pair* const value = point.data();
    std::vector<int> slots(padded);
    int* const slot = slots.data();
    std::vector<Pair> copies;
    std::vector<double> cumulativeY, cumulativeW;
    const int last = std::min(grid.Count, (piece + 1) * BlsPiece);
    for (int k = piece * BlsPiece; k < last; ++k) {
      const double period = static_cast<double>(1 / grid.Frequency(k));
      const int full = static_cast<int>(std::ceil(period / bin));
      const int bins = full + oversample;
      // Neighbouring points go to different copies of the bins: a point then never waits for
      // the sum its predecessor in the same bin has just stored.
      const double perCycle = 1 / period, binsPerCycle = period / bin;
      QuadSlots(time, padded, perCycle, binsPerCycle, full, slot);
      copies.assign(static_cast<std::size_t>(full + 1) * Copies, Pair{0, 0});
      Pair* const binned = copies.data();
      int i = 0;
      for (; i + 4 <= n; i += 4) {
        binned[slot[i]] += value[i];
        binned[slot[i + 1]] += value[i + 1];
        binned[slot[i + 2]] += value[i + 2];
        binned[slot[i + 3]] += value[i + 3];
      }
      for (; i < n; ++i) binned[slot[i]] += value[i];
      // Cumulative sums over the bins and, so that a box may run over the end of the period,
      // the first bins again after the last (astropy's fast method lays them over the last bin
      // instead, dropping its points).
      cumulativeY.resize(bins + 1);
      cumulativeW.resize(bins + 1);
      cumulativeY[0] = cumulativeW[0] = 0;
      for (int b = 1; b <= bins; ++b) {
        const Pair* c = &copies[(b <= full ? b : b - full) * Copies];
        const Pair sum = (c[0] + c[1]) + (c[2] + c[3]);
        cumulativeY[b] = cumulativeY[b - 1] + sum[0];
        cumulativeW[b] = cumulativeW[b - 1] + sum[1];
      }
      Box box;
      for (const int width : widths)
        BestBox(cumulativeY.data(), cumulativeW.data(), bins, width, sumY, sumIvar, box);
      const int bestStart = box.Start, bestWidth = box.Width;
      if (bestStart < 0) continue;
      const double yInSum = cumulativeY[bestStart + bestWidth] - cumulativeY[bestStart];
      const double ivarIn = cumulativeW[bestStart + bestWidth] - cumulativeW[bestStart];
      const double ivarOut = sumIvar - ivarIn;
      const double yIn = yInSum / ivarIn, yOut = (sumY - yInSum) / ivarOut;
      BlsPeriod& best = result[k];
      best.Found = true;
      best.Depth = yOut - yIn;
      best.Power = 0.5 * ivarIn * (yOut - yIn) * (yOut - yIn);
      best.DepthError = std::sqrt(1.0 / ivarIn + 1.0 / ivarOut);
      best.DepthSnr = best.Depth / best.DepthError;
      best.Duration = bestWidth * bin;
      best.MidTime =
          tRef + std::fmod(bestStart * bin + 0.5 * static_cast<double>(best.Duration), period);
    }
  });
  if (!finished) return {};
  return result;
}

}  // namespace zet::analysis
