#include "analysis/periodogram.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "analysis/extended_trig.h"
#include "base/decimal_text.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"

namespace zet::analysis {
namespace {

// Frequencies are computed in pieces of this many; each piece starts from exact sines, so the
// numbers do not depend on how the pieces are spread over threads.
constexpr int PieceFrequencies = 64;
// Every OuterStep-th frequency the sines advance by an extended-precision rotation; the ones
// between are one double rotation away from it, which keeps their error near 2e-16.
constexpr int OuterStep = 8;
// Points summed in double before the sum joins the extended total.
constexpr int SumBlock = 256;
// Below this share of the value scatter the residual sum is summed point by point.
constexpr Real ExactResidualShare = 1e-6L;

// Two doubles, one SSE2 register.
using v4 = double __attribute__((vector_size(16)));

inline v4 Load(const double* p) {
  v4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Vectors whose resize leaves the new elements unset, so that their pages are first touched,
// and faulted in, by the threads that fill them rather than by one thread beforehand.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
  UnsetAllocator() = default;
  template <typename U>
  UnsetAllocator(const UnsetAllocator<U>&) {}
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U* at, Arguments&&... arguments) {
    ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
  }
  friend bool operator==(const UnsetAllocator&, const UnsetAllocator&) { return true; }
};
template <typename T>
using Buffer = std::vector<T, UnsetAllocator<T>>;

// Rows per task when the points are gathered on several threads.
constexpr int TouchChunk = 8192;

// The used points of one channel, centred: dt = t - T_mean and y' = y - weighted mean, padded
// with weightless points to an even count.
struct ChannelPoints {
  int Count = 0;  // padded
  int Used = 0;
  int Trend = 0;  // s
  Real TMean = 0;
  Buffer<Real> Argument;  // dt, or t for the symmetric first period
  Buffer<Real> Time, Dt, Centred;
  Buffer<double> W, Wy;
  std::vector<Buffer<double>> WeightedPower;  // [q][i] = w dt^q
  SquareMatrix TrendMatrix{};                 // sum w dt^(q+r) at [q+1][r+1]
  ParameterVector TrendRight{};               // sum w dt^q y'
  Real SquareSum = 0;                         // sum w y'^2
  Real S0 = 0;
  bool Usable = false;
};

ChannelPoints Prepare(const table::ObservationTable& table, RowRange rows, int c,
                      const FitSettings& fit, Real tMean, int trend, Real s0, int threads) {
  ChannelPoints p;
  p.Trend = trend;
  p.S0 = s0;
  p.TMean = tMean;
  const bool weighted =
      fit.UseSigma && table.ErrorPairsOn && static_cast<std::size_t>(c) < table.ErrorValues.size();
  // The weight of row r, -1 when the row is not used.
  auto weightOf = [&](int r) -> Real {
    if (!table.Present(r, c)) return -1;
    if (weighted && static_cast<std::size_t>(r) < table.ErrorValues[c].size()) {
      const Real sigma = table.ErrorValues[c][r];
      if (!std::isfinite(sigma) || sigma == 0) return -1;
      return 1 / (sigma * sigma);
    }
    return 1;
  };
  // Everything but the sums is done per point on every thread: one thread faulting in fresh
  // memory and copying row by row would keep the others waiting for the scan. The sums keep
  // the order of the points.
  const int rowCount = std::max(rows.Last - rows.First + 1, 0);
  const int chunks = (rowCount + TouchChunk - 1) / TouchChunk;
  std::vector<int> start(chunks + 1, 0);
  base::ParallelFor(chunks, threads, [&](int chunk) {
    const int first = rows.First + chunk * TouchChunk;
    const int last = std::min(rows.Last, first + TouchChunk - 1);
    int used = 0;
    for (int r = first; r <= last; ++r) used += weightOf(r) >= 0;
    start[chunk + 1] = used;
  });
  for (int chunk = 0; chunk < chunks; ++chunk) start[chunk + 1] += start[chunk];
  p.Used = start[chunks];
  p.Count = (p.Used + 1) / 2 * 2;
  Buffer<Real> weights;
  for (auto* v : {&p.Argument, &p.Time, &p.Dt, &p.Centred, &weights}) v->resize(p.Count);
  // The padding point: weightless, at the origin.
  if (p.Count > p.Used) {
    p.Argument[p.Used] = p.Dt[p.Used] = p.Centred[p.Used] = weights[p.Used] = 0;
    p.Time[p.Used] = tMean;
  }
  base::ParallelFor(chunks, threads, [&](int chunk) {
    const int first = rows.First + chunk * TouchChunk;
    const int last = std::min(rows.Last, first + TouchChunk - 1);
    int at = start[chunk];
    for (int r = first; r <= last; ++r) {
      const Real w = weightOf(r);
      if (w < 0) continue;
      const Real t = table.Time[r];
      p.Argument[at] = fit.Symmetric ? t : t - tMean;
      p.Time[at] = t;
      p.Dt[at] = t - tMean;
      p.Centred[at] = table.Channels[c].Value[r];
      weights[at] = w;
      ++at;
    }
  });
  Real wsum = 0, wysum = 0;
  for (int i = 0; i < p.Used; ++i) {
    wsum += weights[i];
    wysum += weights[i] * p.Centred[i];
  }
  const Real mean = wsum > 0 ? wysum / wsum : 0;
  p.W.resize(p.Count);
  p.Wy.resize(p.Count);
  p.WeightedPower.resize(trend + 1);
  for (auto& power : p.WeightedPower) power.resize(p.Count);
  base::ParallelFor((p.Count + TouchChunk - 1) / TouchChunk, threads, [&](int chunk) {
    const int first = chunk * TouchChunk, end = std::min(p.Count, first + TouchChunk);
    for (int i = first; i < end; ++i) {
      if (i < p.Used) p.Centred[i] -= mean;
      const Real w = weights[i];
      p.W[i] = static_cast<double>(w);
      p.Wy[i] = static_cast<double>(w * p.Centred[i]);
      Real power = w;
      for (int q = 0; q <= trend; ++q) {
        p.WeightedPower[q][i] = static_cast<double>(power);
        power *= p.Dt[i];
      }
    }
  });
  std::vector<Real> moment(2 * trend + 1, 0);
  std::vector<Real> right(trend + 1, 0);
  for (int i = 0; i < p.Count; ++i) {
    const Real w = weights[i];
    p.SquareSum += w * p.Centred[i] * p.Centred[i];
    Real power = w;
    for (int q = 0; q <= 2 * trend; ++q) {
      if (q <= trend) right[q] += power * p.Centred[i];
      moment[q] += power;
      power *= p.Dt[i];
    }
  }
  for (int q = 0; q <= trend; ++q) {
    p.TrendRight[q + 1] = right[q];
    for (int r = 0; r <= trend; ++r) p.TrendMatrix[q + 1][r + 1] = moment[q + r];
  }
  return p;
}

// The rotations of every point by g delta_omega, g = 1..OuterStep-1 (double) and OuterStep
// (extended); shared by all pieces of a channel.
struct Rotations {
  std::array<Buffer<double>, OuterStep> Sine, Cosine;  // index g
  Buffer<Real> StepSine, StepCosine;
};

Rotations MakeRotations(const ChannelPoints& p, Real deltaOmega, int threads) {
  Rotations r;
  const int n = p.Count;
  for (int g = 1; g < OuterStep; ++g) r.Sine[g].resize(n), r.Cosine[g].resize(n);
  r.StepSine.resize(n), r.StepCosine.resize(n);
  constexpr int Chunk = 512;
  base::ParallelFor((n + Chunk - 1) / Chunk, threads, [&](int chunk) {
    for (int i = chunk * Chunk; i < std::min(n, (chunk + 1) * Chunk); ++i) {
      Real s1 = 0, c1 = 0;
      SinCos(deltaOmega * p.Argument[i], s1, c1);
      Real s = s1, c = c1;
      for (int g = 1; g < OuterStep; ++g) {
        r.Sine[g][i] = static_cast<double>(s);
        r.Cosine[g][i] = static_cast<double>(c);
        const Real next = s * c1 + c * s1;
        c = c * c1 - s * s1;
        s = next;
      }
      r.StepSine[i] = s;
      r.StepCosine[i] = c;
    }
  });
  return r;
}

// The extended sines and cosines of omega * argument for the points of one block at every
// OuterStep-th frequency of a piece, exact at the piece start, and their double copies from which
// the frequencies between are turned. A block's points are followed through the whole piece while
// they are in the cache; every point's numbers are the same as when all points go group by group.
struct BlockSines {
  std::array<Real, SumBlock> S, C;
  std::array<double, SumBlock> Sine, Cosine;

  void Start(const ChannelPoints& p, Real omega0, int begin, int end) {
    for (int i = begin; i < end; ++i) {
      const int j = i - begin;
      SinCos(omega0 * p.Argument[i], S[j], C[j]);
      Sine[j] = static_cast<double>(S[j]);
      Cosine[j] = static_cast<double>(C[j]);
    }
  }

  // On to the next OuterStep-th frequency.
  void Advance(const Rotations& r, int begin, int end) {
    const Real* sg = r.StepSine.data() + begin;
    const Real* cg = r.StepCosine.data() + begin;
    for (int j = 0; j < end - begin; ++j) {
      const Real s = S[j] * cg[j] + C[j] * sg[j];
      const Real c = C[j] * cg[j] - S[j] * sg[j];
      S[j] = s;
      C[j] = c;
      Sine[j] = static_cast<double>(s);
      Cosine[j] = static_cast<double>(c);
    }
  }
};

// The angle a turned by b: (sin, cos) of a from those of a and of b.
template <typename V>
inline void Turn(V& sine, V& cosine, V sineB, V cosineB) {
  const V turned = sine * cosineB + cosine * sineB;
  cosine = cosine * cosineB - sine * sineB;
  sine = turned;
}

// The frequency-dependent sums for M harmonics over a trend of degree S, over the points
// begin..end: per trig column a (sin 1, cos 1, sin 2, ... or cos 1, cos 2, ... with Sym) the sums
// with w dt^q, with every later trig column times w, and with w y'. The fundamental is the
// outer sine and cosine (sd, cd, which hold the block from `begin` on) turned by the rotation
// (rs, rc), or taken as it is without one.
template <int M, int S, bool Sym>
void TrigSums(const ChannelPoints& p, const double* sd, const double* cd, const double* rs,
              const double* rc, int begin, int end, Real* totals) {
  constexpr int T = Sym ? M : 2 * M;
  constexpr int K = T * (S + 1) + T * (T + 1) / 2 + T;
  v4 acc[K] = {};
  for (int i = begin; i < end; i += 2) {
    v4 s1 = Load(sd + (i - begin)), c1 = Load(cd + (i - begin));
    if (rs) Turn(s1, c1, Load(rs + i), Load(rc + i));
    v4 t[T];
    v4 sj = s1, cj = c1;
    for (int j = 0; j < M; ++j) {
      if (Sym) {
        t[j] = cj;
      } else {
        t[2 * j] = sj;
        t[2 * j + 1] = cj;
      }
      if (j + 1 < M) {
        const v4 next = sj * c1 + cj * s1;
        cj = cj * c1 - sj * s1;
        sj = next;
      }
    }
    const v4 w = Load(p.W.data() + i), wy = Load(p.Wy.data() + i);
    int k = 0;
    for (int a = 0; a < T; ++a) acc[k++] += t[a] * w;
    for (int q = 1; q <= S; ++q) {
      const v4 power = Load(p.WeightedPower[q].data() + i);
      for (int a = 0; a < T; ++a) acc[k++] += t[a] * power;
    }
    for (int a = 0; a < T; ++a) {
      const v4 wa = w * t[a];
      for (int b = a; b < T; ++b) acc[k++] += wa * t[b];
    }
    for (int a = 0; a < T; ++a) acc[k++] += t[a] * wy;
  }
  for (int k = 0; k < K; ++k) totals[k] += static_cast<Real>(acc[k][0]) + acc[k][1];
}

using TrigSumsFunction = void (*)(const ChannelPoints&, const double*, const double*, const double*,
                                  const double*, int, int, Real*);

template <int M, int S>
TrigSumsFunction Pick(bool symmetric) {
  return symmetric ? &TrigSums<M, S, true> : &TrigSums<M, S, false>;
}

// The fast sums exist for up to 3 harmonics over a trend of degree up to 2.
TrigSumsFunction FastSums(int m, int s, bool symmetric) {
  static constexpr TrigSumsFunction none = nullptr;
  switch (m * 10 + s) {
    case 10:
      return Pick<1, 0>(symmetric);
    case 11:
      return Pick<1, 1>(symmetric);
    case 12:
      return Pick<1, 2>(symmetric);
    case 20:
      return Pick<2, 0>(symmetric);
    case 21:
      return Pick<2, 1>(symmetric);
    case 22:
      return Pick<2, 2>(symmetric);
    case 30:
      return Pick<3, 0>(symmetric);
    case 31:
      return Pick<3, 1>(symmetric);
    case 32:
      return Pick<3, 2>(symmetric);
    default:
      return none;
  }
}

// The model at one frequency, as the main fit has it.
FitSettings ModelAt(const FitSettings& fit, int trend, int harmonics, Real omega) {
  FitSettings model = fit;
  model.PolynomialDegree = trend;
  model.TrigDegree = {harmonics, 0, 0};
  model.AngularFrequency[0] = omega;
  return model;
}

// theta at one frequency from the normal equations; NaN when the system is unusable.
Real ThetaOf(const ChannelPoints& p, SquareMatrix& a, ParameterVector& b, int n,
             const FitSettings& model) {
  Real diagonal = 1;
  for (int k = 1; k <= n; ++k) diagonal *= a[k][k];
  SquareMatrix inverse = a;
  const Real determinant = InvertNormalMatrix(inverse, n);
  const Real ratio = diagonal != 0 ? determinant / diagonal : 0;
  if (!(ratio > 1e-15L)) return std::numeric_limits<Real>::quiet_NaN();
  ParameterVector c{};
  for (int j = 1; j <= n; ++j)
    for (int k = 1; k <= n; ++k) c[k] += inverse[j][k] * b[j];
  Real residual = p.SquareSum;
  for (int k = 1; k <= n; ++k) residual -= c[k] * b[k];
  if (!(residual > ExactResidualShare * p.SquareSum)) {
    // Nearly everything explained: the difference above has cancelled; sum point by point.
    std::array<Real, BasisCapacity + 1> f{};
    residual = 0;
    for (int i = 0; i < p.Used; ++i) {
      EvaluateBasis(model, p.TMean, p.Time[i], f.data());
      Real fitted = 0;
      for (int k = 1; k <= n; ++k) fitted += c[k] * f[k];
      const Real r = p.Centred[i] - fitted;
      residual += static_cast<Real>(p.W[i]) * r * r;
    }
  }
  return p.S0 > 0 ? 1 - residual / p.S0 : 0;
}

// theta of one channel for the frequencies first..last of the grid.
void ScanPiece(const ChannelPoints& p, const Rotations* rotations, const FitSettings& fit,
               int trend, int harmonics, Real omegaMin, Real deltaOmega, int first, int last,
               Real* theta) {
  const int n = trend + 1 + (fit.Symmetric ? 1 : 2) * harmonics;
  const TrigSumsFunction fast = FastSums(harmonics, trend, fit.Symmetric);
  const int columns = (fit.Symmetric ? 1 : 2) * harmonics;
  const int sums = columns * (trend + 1) + columns * (columns + 1) / 2 + columns;
  if (p.Used <= n) {
    // No degrees of freedom at any frequency: every one is unusable, as in the main fit.
    for (int k = first; k <= last; ++k) theta[k] = std::numeric_limits<Real>::quiet_NaN();
    return;
  }
  if (fast) {
    const Real omega0 = omegaMin + first * deltaOmega;
    std::vector<Real> totals(static_cast<std::size_t>(last - first + 1) * sums, 0);
    BlockSines sines;
    // Each frequency's sums still grow block by block in the order of the points.
    for (int begin = 0; begin < p.Count; begin += SumBlock) {
      const int end = std::min(begin + SumBlock, p.Count);
      sines.Start(p, omega0, begin, end);
      for (int group = first; group <= last; group += OuterStep) {
        if (group > first) sines.Advance(*rotations, begin, end);
        const int count = std::min(OuterStep, last - group + 1);
        for (int g = 0; g < count; ++g)
          fast(p, sines.Sine.data(), sines.Cosine.data(), g ? rotations->Sine[g].data() : nullptr,
               g ? rotations->Cosine[g].data() : nullptr, begin, end,
               totals.data() + (group - first + g) * sums);
      }
    }
    for (int group = first; group <= last; group += OuterStep) {
      const int count = std::min(OuterStep, last - group + 1);
      for (int g = 0; g < count; ++g) {
        const int k = group + g;
        const Real* total = totals.data() + (k - first) * sums;
        SquareMatrix a{};
        ParameterVector b{};
        for (int q = 1; q <= trend + 1; ++q) {
          b[q] = p.TrendRight[q];
          for (int r = 1; r <= trend + 1; ++r) a[q][r] = p.TrendMatrix[q][r];
        }
        int at = 0;
        const int base = trend + 2;
        for (int q = 0; q <= trend; ++q)
          for (int c = 0; c < columns; ++c) a[q + 1][base + c] = a[base + c][q + 1] = total[at++];
        for (int c = 0; c < columns; ++c)
          for (int d = c; d < columns; ++d)
            a[base + c][base + d] = a[base + d][base + c] = total[at++];
        for (int c = 0; c < columns; ++c) b[base + c] = total[at++];
        theta[k] = ThetaOf(p, a, b, n, ModelAt(fit, trend, harmonics, omegaMin + k * deltaOmega));
      }
    }
    return;
  }
  // Any other model: the basis of the main fit point by point, all in extended precision.
  static thread_local NormalSystem slow;
  static thread_local std::vector<Real> block;
  block.assign(static_cast<std::size_t>(n + 1) * BlockPoints, 0);
  std::array<Real, BlockPoints> w{}, y{};
  for (int k = first; k <= last; ++k) {
    const FitSettings model = ModelAt(fit, trend, harmonics, omegaMin + k * deltaOmega);
    slow.ParameterCount = n;
    ClearSystem(slow, 1);
    int fill = 0;
    for (int i = 0; i < p.Used; ++i) {
      EvaluateBasisStrided(model, p.TMean, p.Time[i], block.data() + fill, BlockPoints);
      w[fill] = p.W[i];
      y[fill] = p.Centred[i];
      if (++fill == BlockPoints) {
        AccumulateBlock(slow, 1, block.data(), BlockPoints, w.data(), y.data(), fill);
        fill = 0;
      }
    }
    if (fill > 0) AccumulateBlock(slow, 1, block.data(), BlockPoints, w.data(), y.data(), fill);
    theta[k] = ThetaOf(p, slow.Work, slow.RightSide, n, model);
  }
}

Real FirstNonZeroTime(const table::ObservationTable& table, bool last) {
  const auto& value = table.Channels[1].Value;
  const int rows = std::min<int>(table.RowCount, static_cast<int>(value.size()) - 1);
  if (last) {
    for (int r = rows; r >= 1; --r)
      if (value[r] != 0) return table.Time[r];
  } else {
    for (int r = 1; r <= rows; ++r)
      if (value[r] != 0) return table.Time[r];
  }
  return 0;
}

}  // namespace

Real ScanSineError(const std::vector<Real>& arguments, Real omegaMin, Real deltaOmega,
                   int frequencies) {
  ChannelPoints p;
  p.Used = static_cast<int>(arguments.size());
  p.Count = (p.Used + 1) / 2 * 2;
  p.Argument.assign(arguments.begin(), arguments.end());
  p.Argument.resize(p.Count, 0);
  const Rotations rotations = MakeRotations(p, deltaOmega, 1);
  Real worst = 0;
  for (int first = 0; first <= frequencies; first += PieceFrequencies) {
    const int last = std::min(frequencies, first + PieceFrequencies - 1);
    for (int begin = 0; begin < p.Used; begin += SumBlock) {
      const int end = std::min(begin + SumBlock, p.Used);
      BlockSines sines;
      sines.Start(p, omegaMin + first * deltaOmega, begin, end);
      for (int group = first; group <= last; group += OuterStep) {
        if (group > first) sines.Advance(rotations, begin, end);
        for (int g = 0; g < OuterStep && group + g <= last; ++g)
          for (int i = begin; i < end; ++i) {
            double s = sines.Sine[i - begin], c = sines.Cosine[i - begin];
            if (g) Turn(s, c, rotations.Sine[g][i], rotations.Cosine[g][i]);
            Real exactSine = 0, exactCosine = 0;
            SinCos((omegaMin + (group + g) * deltaOmega) * p.Argument[i], exactSine, exactCosine);
            worst = std::max({worst, std::fabs(s - exactSine), std::fabs(c - exactCosine)});
          }
      }
    }
  }
  return worst;
}

namespace {

// ComputePeriodogram asking `progress` (when given) after every piece; `stopped` tells whether
// it said to stop, and then the result is incomplete.
PeriodogramResult ComputeWithProgress(const table::ObservationTable& table, RowRange rows,
                                      int channels, const FitSettings& fit,
                                      const PeriodogramSettings& settings, int threads,
                                      const ScanProgress* progress, bool& stopped) {
  PeriodogramResult result;
  channels = std::clamp(channels, 0, MaxChannels);
  const int trend = settings.TrendDegree, harmonics = settings.HarmonicDegree;
  const int frequencies = settings.FrequencyCount;

  FitSettings trendOnly = ModelAt(fit, trend, 0, fit.AngularFrequency[0]);
  NormalSystem system;
  RunFit(table, rows, channels, trendOnly, system);
  rows.First = std::max(rows.First, 1);
  rows.Last = std::min(rows.Last, table.RowCount);

  const Real omegaMin = TwoPi / settings.MaxPeriod, omegaMax = TwoPi / settings.MinPeriod;
  const Real deltaOmega = (omegaMax - omegaMin) / frequencies;
  result.DeltaOmega = deltaOmega;
  result.Frequency.resize(frequencies + 1);
  for (int k = 0; k <= frequencies; ++k) result.Frequency[k] = (omegaMin + k * deltaOmega) / TwoPi;

  std::vector<ChannelPoints> points(channels);
  result.S0.assign(channels, 0);
  result.Theta.assign(channels, std::vector<Real>(frequencies + 1, 0));
  for (int c = 1; c <= channels; ++c) {
    const bool fitted = trendOnly.Status[c] == ChannelFitStatus::Fitted;
    result.S0[c - 1] = fitted ? system.ResidualSum[c] : 0;
  }
  // Several channels are prepared side by side, a single one with its pages faulted in on
  // every thread.
  base::ParallelFor(channels, threads, [&](int index) {
    const int c = index + 1;
    points[index] = Prepare(table, rows, c, fit, trendOnly.ChannelT_mean[c], trend,
                            result.S0[index], channels == 1 ? threads : 1);
    points[index].Usable = trendOnly.Status[c] == ChannelFitStatus::Fitted;
  });
  if (channels > 0) result.N = points[0].Usable ? points[0].Used : 0;

  std::vector<Rotations> rotations(channels);
  if (FastSums(harmonics, trend, fit.Symmetric))
    for (int c = 0; c < channels; ++c)
      if (points[c].Usable) rotations[c] = MakeRotations(points[c], deltaOmega, threads);
  const int pieces = (frequencies + 1 + PieceFrequencies - 1) / PieceFrequencies;
  std::atomic<bool> stop{progress && !(*progress)(0, pieces * channels)};
  std::atomic<int> done{0};
  base::ParallelFor(pieces * channels, threads, [&](int task) {
    if (stop.load(std::memory_order_relaxed)) return;
    const int c = task / pieces, piece = task % pieces;
    if (points[c].Usable) {
      const int first = piece * PieceFrequencies;
      const int last = std::min(frequencies, first + PieceFrequencies - 1);
      ScanPiece(points[c], &rotations[c], fit, trend, harmonics, omegaMin, deltaOmega, first, last,
                result.Theta[c].data());
    }
    if (progress && !(*progress)(++done, pieces * channels)) stop = true;
  });
  stopped = stop;
  if (stopped) return result;
  // An unusable frequency keeps the previous residual sum: its theta repeats the previous one,
  // and before the first frequency stands the trend-only fit itself, theta 0.
  for (auto& theta : result.Theta) {
    Real previous = 0;
    for (Real& value : theta) {
      if (std::isnan(value)) value = previous;
      previous = value;
    }
  }
  return result;
}

}  // namespace

PeriodogramResult ComputePeriodogram(const table::ObservationTable& table, RowRange rows,
                                     int channels, const FitSettings& fit,
                                     const PeriodogramSettings& settings, int threads) {
  bool stopped = false;
  return ComputeWithProgress(table, rows, channels, fit, settings, threads, nullptr, stopped);
}

PeriodogramResult ScanPeriodogram(const table::ObservationTable& table, RowRange rows, int channels,
                                  FitSettings& fit, const PeriodogramSettings& settings,
                                  FitShown& shown, const std::string& stem, int threads) {
  return *ScanPeriodogram(table, rows, channels, fit, settings, shown, stem, threads,
                          ScanProgress());
}

std::optional<PeriodogramResult> ScanPeriodogram(const table::ObservationTable& table,
                                                 RowRange rows, int channels, FitSettings& fit,
                                                 const PeriodogramSettings& settings,
                                                 FitShown& shown, const std::string& stem,
                                                 int threads, const ScanProgress& progress) {
  const auto start = std::chrono::steady_clock::now();
  bool stopped = false;
  // The files of a long scan take their time too; while they are written the count stays full.
  std::atomic<int> lastTotal{1};
  const ScanProgress counted = [&](int done, int total) {
    lastTotal = total;
    return progress(done, total);
  };
  PeriodogramResult result = ComputeWithProgress(table, rows, channels, fit, settings, threads,
                                                 progress ? &counted : nullptr, stopped);
  if (stopped) return std::nullopt;
  const int trend = settings.TrendDegree, harmonics = settings.HarmonicDegree;
  result.ParameterFile = PeriodogramFileName(stem, trend, harmonics, ".p");
  result.PeriodogramFile = PeriodogramFileName(stem, trend, harmonics, ".dat");

  base::ReplacingFile parameters(result.ParameterFile);
  const Real tFirst = FirstNonZeroTime(table, false), tLast = FirstNonZeroTime(table, true);
  const int n = result.N;
  const Real span = 1 / settings.MinPeriod - 1 / settings.MaxPeriod;
  const Real r = n > 1 ? (tLast - tFirst) * n / (n - 1) * span : 1;
  parameters.WriteLine(base::ExponentialText(settings.MinPeriod) + " " +
                       base::ExponentialText(settings.MaxPeriod) + " " + std::to_string(trend) +
                       " " + std::to_string(harmonics) + " " +
                       std::to_string(settings.FrequencyCount) + " " +
                       base::ExponentialText(result.S0.empty() ? 0 : result.S0[0]) + " " +
                       std::to_string(n) + " " + base::ExponentialText(tFirst) + " " +
                       base::ExponentialText(tLast) + " " + base::ExponentialText(r));

  base::ReplacingFile periodogram(result.PeriodogramFile);
  std::string line;
  for (std::size_t k = 0; k < result.Frequency.size(); ++k) {
    // Stopped while writing: the unfinished files are removed, the old ones stay.
    if (progress && k % 16384 == 0 && !progress(lastTotal, lastTotal)) return std::nullopt;
    line = base::ExponentialText(result.Frequency[k]);
    for (const auto& theta : result.Theta) line += " " + base::ExponentialText(theta[k]);
    periodogram.WriteLine(line);
  }
  base::CommitAll({&parameters, &periodogram});
  // The scan fitted copies of the settings, so they stand as they were; the fit is hidden.
  shown.On = false;

  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.Message = base::FixedText(static_cast<Real>(result.Seconds), 0, 4) + " seconds passed";
  return result;
}

void ReadNight(const std::string& fileName, table::ObservationTable& table) {
  base::LineReader reader(fileName);
  std::string_view line;
  table::ResetTable(table);
  table.UseChannel(1);
  int rows = 0;
  while (reader.Next(line)) {
    const char* p = line.data();
    const char* end = p + line.size();
    Real values[2];
    int found = 0;
    while (found < 2) {
      while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
      if (p == end) break;
      const char* next = nullptr;
      if (base::ScanNumber(p, end, values[found], next) != base::ScanResult::Number)
        throw base::ConversionError(fileName + ", line " + std::to_string(reader.LineNumber()) +
                                    ": \"" + std::string(line) + "\" is not two numbers");
      p = next;
      ++found;
    }
    if (found == 0) continue;
    if (found < 2)
      throw base::ConversionError(fileName + ", line " + std::to_string(reader.LineNumber()) +
                                  ": a time without a value");
    if (rows >= base::MaxRows) break;
    ++rows;
    table.ReserveRows(rows);
    table.UseChannel(1);
    table.Time[rows] = values[0];
    table.Channels[1].Value[rows] = values[1];
    table.Channels[1].PointFlag[rows] = 1;
  }
  table.RowCount = rows;
  table.ChannelCount = table.ShownChannels = 1;
}

BatchResult ScanBatch(table::ObservationTable& table, const std::vector<std::string>& listLines,
                      FitSettings& fit, const PeriodogramSettings& settings, FitShown& shown,
                      const std::string& summaryFile, int threads) {
  return *ScanBatch(table, listLines, fit, settings, shown, summaryFile, threads, ScanProgress());
}

std::optional<BatchResult> ScanBatch(table::ObservationTable& table,
                                     const std::vector<std::string>& listLines, FitSettings& fit,
                                     const PeriodogramSettings& settings, FitShown& shown,
                                     const std::string& summaryFile, int threads,
                                     const ScanProgress& progress) {
  const auto start = std::chrono::steady_clock::now();
  int nights = 0;
  for (const std::string& entry : listLines)
    nights += entry.find_first_not_of(" \t") != std::string::npos;
  // Each night is one share of the whole; within it, its pieces.
  constexpr int Share = 1000;
  BatchResult batch;
  batch.SummaryFile = summaryFile;
  const int frequencies = settings.FrequencyCount;
  Real totalWeight = 0;
  std::vector<Real> sum(frequencies + 1, 0), squares(frequencies + 1, 0);
  std::vector<Real> minimum(frequencies + 1, 0), maximum(frequencies + 1, 0);
  std::vector<Real> frequency;
  Real deltaOmega = 0;
  for (const std::string& entry : listLines) {
    const std::size_t begin = entry.find_first_not_of(" \t");
    if (begin == std::string::npos) continue;
    const std::string stem = entry.substr(begin, entry.find_first_of(" \t", begin) - begin);
    ReadNight(stem + ".dat", table);
    ScanProgress share;
    if (progress)
      share = [&progress, index = batch.Nights, nights](int done, int total) {
        const int part =
            total > 0 ? static_cast<int>(static_cast<long long>(done) * Share / total) : Share;
        return progress(index * Share + part, nights * Share);
      };
    const std::optional<PeriodogramResult> scanned =
        ScanPeriodogram(table, {1, table.RowCount}, 1, fit, settings, shown, stem, threads, share);
    if (!scanned) return std::nullopt;
    const PeriodogramResult& night = *scanned;
    const Real s0 = night.S0[0];
    totalWeight += s0;
    for (int k = 0; k <= frequencies; ++k) {
      const Real theta = night.Theta[0][k];
      sum[k] += s0 * theta;
      squares[k] += s0 * theta * theta;
      minimum[k] = batch.Nights == 0 ? theta : std::min(minimum[k], theta);
      maximum[k] = batch.Nights == 0 ? theta : std::max(maximum[k], theta);
    }
    frequency = night.Frequency;
    deltaOmega = night.DeltaOmega;
    ++batch.Nights;
  }
  if (batch.Nights > 0) {
    int decimals = static_cast<int>(std::trunc(std::log10(deltaOmega) + 1));
    // A grid finer than 1 gives no positive count: then enough decimals to tell neighbours apart.
    if (decimals <= 0)
      decimals = std::clamp(1 - static_cast<int>(std::floor(std::log10(deltaOmega))), 1, 18);
    base::ReplacingFile file(summaryFile);
    std::string line;
    for (int k = 0; k <= frequencies; ++k) {
      const Real mean = totalWeight > 0 ? sum[k] / totalWeight : 0;
      const Real radicand = totalWeight > 0 ? squares[k] / totalWeight - mean * mean : 0;
      const Real sigma = radicand > 0 ? std::sqrt(radicand) : 0;
      line = base::FixedText(frequency[k], decimals + 2, decimals);
      base::AppendFixed(line, sigma, 9, 6);
      base::AppendFixed(line, mean - sigma, 10, 6);
      base::AppendFixed(line, mean + sigma, 9, 6);
      base::AppendFixed(line, minimum[k], 9, 6);
      base::AppendFixed(line, maximum[k], 9, 6);
      base::AppendFixed(line, mean, 9, 6);
      file.WriteLine(line);
    }
    file.Commit();
  }
  batch.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return batch;
}

}  // namespace zet::analysis
