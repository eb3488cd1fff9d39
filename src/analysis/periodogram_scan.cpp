#include "analysis/periodogram_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "analysis/extended_trig.h"
#include "analysis/periodogram.h"
#include "base/thread_pool.h"

namespace zet::analysis {
namespace {

// Points summed in double before the sum joins the extended total.
constexpr int SumBlock = 256;
// Points per task when the scan points are derived on several threads.
constexpr int TouchChunk = 8192;

// Two doubles, one SSE2 register.
using DoublePair = double __attribute__((vector_size(16)));

// Four doubles, one AVX register.
using DoubleQuad = double __attribute__((vector_size(32)));
template <int Lanes>
struct DoubleVector {
  using Type = DoublePair;
};
template <>
struct DoubleVector<4> {
  using Type = DoubleQuad;
};

inline DoublePair Load(const double* p) {
  DoublePair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Two points of an array every frequency shares, into each pair of lanes.
inline void Shared(DoublePair& v, const double* x) {
  v = Load(x);
}
[[gnu::always_inline]] inline void Shared(DoubleQuad& v, const double* x) {
  const DoublePair pair = Load(x);
  v = __builtin_shufflevector(pair, pair, 0, 1, 0, 1);
}
// Two points of each frequency's own array x[0], x[1], ... from i on.
inline void Own(DoublePair& v, const double* const* x, int i) {
  v = Load(x[0] + i);
}
[[gnu::always_inline]] inline void Own(DoubleQuad& v, const double* const* x, int i) {
  v = __builtin_shufflevector(Load(x[0] + i), Load(x[1] + i), 0, 1, 2, 3);
}

}  // namespace

ScanPoints PrepareScanPoints(const table::ObservationTable& table, RowRange rows, int c,
                             const FitSettings& fit, Real tMean, int trend, Real s0,
                             base::Parallelism threads) {
  ScanPoints p;
  p.Trend = trend;
  p.S0 = s0;
  p.TMean = tMean;
  // Everything but the sums is done per point on every thread: one thread faulting in fresh
  // memory and copying row by row would keep the others waiting for the scan. The sums keep
  // the order of the points.
  ChannelPoints gathered = GatherChannelPoints(table, rows, c, fit.UseSigma, threads);
  p.Used = gathered.Count;
  p.Count = (p.Used + 1) / 2 * 2;
  p.ShortcutAccurate = ResidualShortcutAccurate(trend, tMean, gathered.Time.data(), p.Used);
  p.Time = std::move(gathered.Time);
  p.Centred = std::move(gathered.Value);
  Buffer<Real> weights = std::move(gathered.Weight);
  for (auto* v : {&p.Argument, &p.Time, &p.Dt, &p.Centred, &weights}) v->resize(p.Count);
  // The padding point: weightless, at the origin.
  if (p.Count > p.Used) {
    p.Argument[p.Used] = p.Dt[p.Used] = p.Centred[p.Used] = weights[p.Used] = 0;
    p.Time[p.Used] = tMean;
  }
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
  base::ParallelFor((p.Count + TouchChunk - 1) / TouchChunk, threads.Threads, [&](int chunk) {
    const int first = chunk * TouchChunk, end = std::min(p.Count, first + TouchChunk);
    for (int i = first; i < end; ++i) {
      if (i < p.Used) {
        const Real t = p.Time[i];
        p.Argument[i] = fit.Symmetric ? t : t - tMean;
        p.Dt[i] = t - tMean;
        p.Centred[i] -= mean;
      }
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

Rotations MakeRotations(const ScanPoints& p, Real deltaOmega, base::Parallelism threads) {
  Rotations r;
  const int n = p.Count;
  for (int g = 1; g < OuterStep; ++g) r.Sine[g].resize(n), r.Cosine[g].resize(n);
  r.StepSine.resize(n), r.StepCosine.resize(n);
  r.SplitStepSine.resize(n), r.SplitStepCosine.resize(n);
  constexpr int Chunk = 512;
  base::ParallelFor((n + Chunk - 1) / Chunk, threads.Threads, [&](int chunk) {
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
      SetElement(r.SplitStepSine[i], s);
      SetElement(r.SplitStepCosine[i], c);
    }
  });
  return r;
}

namespace {

// Extended values kept as they are, or split (SplitReal).
constexpr bool IsSplit(const Real*) {
  return false;
}
constexpr bool IsSplit(const SplitReal*) {
  return true;
}

// The extended sines and cosines of omega * argument for the points of one block at every
// OuterStep-th frequency of a piece, exact at the piece start, and their double copies from which
// the frequencies between are turned. A block's points are followed through the whole piece while
// they are in the cache; every point's numbers are the same as when all points go group by group.
template <typename Store>
struct BlockSines {
  std::array<Store, SumBlock> S, C;
  std::array<double, SumBlock> Sine, Cosine;

  void Start(const ScanPoints& p, Real omega0, int begin, int end) {
    for (int i = begin; i < end; ++i) {
      const int j = i - begin;
      Real s = 0, c = 0;
      SinCos(omega0 * p.Argument[i], s, c);
      SetElement(S[j], s);
      SetElement(C[j], c);
      Sine[j] = static_cast<double>(s);
      Cosine[j] = static_cast<double>(c);
    }
  }

  // On to the next OuterStep-th frequency.
  void Advance(const Rotations& r, int begin, int end) {
    const Store* sg;
    const Store* cg;
    if constexpr (IsSplit(static_cast<Store*>(nullptr))) {
      sg = r.SplitStepSine.data() + begin;
      cg = r.SplitStepCosine.data() + begin;
    } else {
      sg = r.StepSine.data() + begin;
      cg = r.StepCosine.data() + begin;
    }
    for (int j = 0; j < end - begin; ++j) {
      const Real sj = ElementValue(S[j]), cj = ElementValue(C[j]);
      const Real sgj = ElementValue(sg[j]), cgj = ElementValue(cg[j]);
      const Real s = sj * cgj + cj * sgj;
      const Real c = cj * cgj - sj * sgj;
      SetElement(S[j], s);
      SetElement(C[j], c);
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
// (rs, rc), or taken as it is without one. Lanes / 2 frequencies at once, each with its own
// rotation and totals: a vector holds two points of each, and every lane does what it does alone.
template <int M, int S, bool Sym, int Lanes, typename Store>
[[gnu::always_inline]] inline void TrigSums(const ScanPoints& p, const double* sd, const double* cd,
                                            const double* const* rs, const double* const* rc,
                                            int begin, int end, Store* const* totals) {
  using V = typename DoubleVector<Lanes>::Type;
  constexpr int T = Sym ? M : 2 * M;
  constexpr int K = T * (S + 1) + T * (T + 1) / 2 + T;
  V acc[K] = {};
  for (int i = begin; i < end; i += 2) {
    V s1, c1;
    Shared(s1, sd + (i - begin));
    Shared(c1, cd + (i - begin));
    if (rs) {
      V sineB, cosineB;
      Own(sineB, rs, i);
      Own(cosineB, rc, i);
      const V turned = s1 * cosineB + c1 * sineB;
      c1 = c1 * cosineB - s1 * sineB;
      s1 = turned;
    }
    V t[T];
    V sj = s1, cj = c1;
    for (int j = 0; j < M; ++j) {
      if (Sym) {
        t[j] = cj;
      } else {
        t[2 * j] = sj;
        t[2 * j + 1] = cj;
      }
      if (j + 1 < M) {
        const V next = sj * c1 + cj * s1;
        cj = cj * c1 - sj * s1;
        sj = next;
      }
    }
    V w, wy;
    Shared(w, p.W.data() + i);
    Shared(wy, p.Wy.data() + i);
    int k = 0;
    for (int a = 0; a < T; ++a) acc[k++] += t[a] * w;
    for (int q = 1; q <= S; ++q) {
      V power;
      Shared(power, p.WeightedPower[q].data() + i);
      for (int a = 0; a < T; ++a) acc[k++] += t[a] * power;
    }
    for (int a = 0; a < T; ++a) {
      const V wa = w * t[a];
      for (int b = a; b < T; ++b) acc[k++] += wa * t[b];
    }
    for (int a = 0; a < T; ++a) acc[k++] += t[a] * wy;
  }
  for (int k = 0; k < K; ++k) {
    double lanes[Lanes];
    std::memcpy(lanes, &acc[k], sizeof lanes);
    for (int h = 0; h < Lanes; h += 2) {
      Store& total = totals[h / 2][k];
      SetElement(total, ElementValue(total) + (static_cast<Real>(lanes[h]) + lanes[h + 1]));
    }
  }
}

// Two turned frequencies in one pass, on processors with AVX: half the instructions.
template <int M, int S, bool Sym, typename Store>
__attribute__((target("avx"))) void TrigSumsTwice(const ScanPoints& p, const double* sd,
                                                  const double* cd, const double* const* rs,
                                                  const double* const* rc, int begin, int end,
                                                  Store* const* totals) {
  TrigSums<M, S, Sym, 4>(p, sd, cd, rs, rc, begin, end, totals);
}

bool HasAvx() {
  static const bool avx = __builtin_cpu_supports("avx");
  return avx;
}

// The symmetric system of three unknowns (a constant and one harmonic, the survey's model)
// solved as L D L^T in closed form, a tenth of the inversion's work: the coefficients c[1..3]
// and false when the condition ratio (the determinant d1 d2 d3 over the diagonal's product)
// makes it unusable, as the inversion's test would.
template <typename Matrix, typename Vector>
bool SolveThree(const Matrix& a, const Vector& b, Real* c) {
  const Real a11 = ElementValue(a[1][1]), a21 = ElementValue(a[2][1]),
             a31 = ElementValue(a[3][1]), a22 = ElementValue(a[2][2]),
             a32 = ElementValue(a[3][2]), a33 = ElementValue(a[3][3]);
  const Real diagonal = a11 * a22 * a33;
  if (diagonal == 0) return false;
  const Real d1 = a11, l21 = a21 / d1, l31 = a31 / d1;
  const Real d2 = a22 - l21 * a21;
  const Real e32 = a32 - l31 * a21, l32 = e32 / d2;
  const Real d3 = a33 - l31 * a31 - l32 * e32;
  if (!UsableConditionRatio(d1 * d2 * d3 / diagonal)) return false;
  const Real z1 = ElementValue(b[1]), z2 = ElementValue(b[2]) - l21 * z1,
             z3 = ElementValue(b[3]) - l31 * z1 - l32 * z2;
  c[3] = z3 / d3;
  c[2] = z2 / d2 - l32 * c[3];
  c[1] = z1 / d1 - l21 * c[2] - l31 * c[3];
  return true;
}

// theta at one frequency from the normal equations a (inverted in place, but for three
// unknowns) and b, both indexed 1..n; NaN when the system is unusable. `model()` gives the model
// only when the residuals are summed point by point.
template <typename Matrix, typename Vector, typename Count, typename Model>
Real ThetaOf(const ScanPoints& p, Matrix& a, const Vector& b, Count n, const Model& model) {
  std::array<Real, MaxParameters + 1> c, right;
  for (int j = 1; j <= n; ++j) right[j] = ElementValue(b[j]);
  if constexpr (std::is_same_v<Count, std::integral_constant<int, 3>>) {
    if (!SolveThree(a, b, c.data())) return std::numeric_limits<Real>::quiet_NaN();
  } else {
    Real diagonal = 1;
    for (int k = 1; k <= n; ++k) diagonal *= ElementValue(a[k][k]);
    std::array<int, MaxParameters + 1> ik, jk;
    const Real determinant = GaussJordanInvert(a, n, ik.data(), jk.data());
    const Real ratio = diagonal != 0 ? determinant / diagonal : 0;
    if (!UsableConditionRatio(ratio)) return std::numeric_limits<Real>::quiet_NaN();
    // Each coefficient summed in a register, in the order of j.
    for (int k = 1; k <= n; ++k) {
      Real ck = 0;
      for (int j = 1; j <= n; ++j) ck += ElementValue(a[j][k]) * right[j];
      c[k] = ck;
    }
  }
  const Real residual =
      ResidualSum(p.SquareSum, c.data(), right.data(), n, p.ShortcutAccurate, [&] {
        return PointResidualSum(model(), p.TMean, c.data(), n, p.Used, p.Time.data(),
                                p.Centred.data(), p.W.data());
      });
  const Real theta = p.S0 > 0 ? 1 - residual / p.S0 : 0;
  return std::isfinite(theta) ? theta : std::numeric_limits<Real>::quiet_NaN();
}

// One piece with the block sums for M harmonics over a trend of degree S: the sums of every
// frequency, then its system of N unknowns, all in storage of their own size, so that nothing
// per frequency is cleared or copied beyond what it uses. With split values, false as soon as a
// system holds a value a split could not (NaN or infinite): the piece is then computed again
// with extended values, which give the same numbers wherever a split holds them.
template <int M, int S, bool Sym, typename Store>
bool FastPiece(const ScanPoints& p, const Rotations& rotations, const FitSettings& fit,
               Real omegaMin, Real deltaOmega, int first, int last, Real* theta) {
  constexpr int T = Sym ? M : 2 * M;
  constexpr int N = S + 1 + T;
  constexpr int K = T * (S + 1) + T * (T + 1) / 2 + T;
  Store totals[PieceFrequencies][K] = {};
  const Real omega0 = omegaMin + first * deltaOmega;
  BlockSines<Store> sines;
  // Each frequency's sums still grow block by block in the order of the points.
  for (int begin = 0; begin < p.Count; begin += SumBlock) {
    const int end = std::min(begin + SumBlock, p.Count);
    sines.Start(p, omega0, begin, end);
    for (int group = first; group <= last; group += OuterStep) {
      if (group > first) sines.Advance(rotations, begin, end);
      const int count = std::min(OuterStep, last - group + 1);
      const double* sd = sines.Sine.data();
      const double* cd = sines.Cosine.data();
      Store* at[2] = {totals[group - first], nullptr};
      TrigSums<M, S, Sym, 2>(p, sd, cd, nullptr, nullptr, begin, end, at);
      // The first frequency of a group is the outer one itself; the others are turned.
      int g = 1;
      if (HasAvx())
        for (; g + 1 < count; g += 2) {
          const double* rs[2] = {rotations.Sine[g].data(), rotations.Sine[g + 1].data()};
          const double* rc[2] = {rotations.Cosine[g].data(), rotations.Cosine[g + 1].data()};
          Store* const two[2] = {totals[group - first + g], totals[group - first + g + 1]};
          TrigSumsTwice<M, S, Sym>(p, sd, cd, rs, rc, begin, end, two);
        }
      for (; g < count; ++g) {
        const double* rs = rotations.Sine[g].data();
        const double* rc = rotations.Cosine[g].data();
        at[0] = totals[group - first + g];
        TrigSums<M, S, Sym, 2>(p, sd, cd, &rs, &rc, begin, end, at);
      }
    }
  }
  constexpr int Base = S + 2;
  std::array<std::array<Store, S + 2>, S + 2> trend;
  std::array<Store, S + 2> trendRight;
  for (int q = 1; q <= S + 1; ++q) {
    SetElement(trendRight[q], p.TrendRight[q]);
    for (int r = 1; r <= S + 1; ++r) SetElement(trend[q][r], p.TrendMatrix[q][r]);
  }
  for (int k = first; k <= last; ++k) {
    const Store* total = totals[k - first];
    std::array<std::array<Store, N + 1>, N + 1> a;
    std::array<Store, N + 1> b;
    for (int q = 1; q <= S + 1; ++q) {
      b[q] = trendRight[q];
      for (int r = 1; r <= S + 1; ++r) a[q][r] = trend[q][r];
    }
    int at = 0;
    for (int q = 0; q <= S; ++q)
      for (int c = 0; c < T; ++c) a[q + 1][Base + c] = a[Base + c][q + 1] = total[at++];
    for (int c = 0; c < T; ++c)
      for (int d = c; d < T; ++d) a[Base + c][Base + d] = a[Base + d][Base + c] = total[at++];
    for (int c = 0; c < T; ++c) b[Base + c] = total[at++];
    theta[k - first] = ThetaOf(p, a, b, std::integral_constant<int, N>(),
                               [&] { return ModelAt(fit, S, M, omegaMin + k * deltaOmega); });
    if constexpr (IsSplit(static_cast<Store*>(nullptr))) {
      // A value not held is NaN, and the solution carries every NaN to its result.
      bool held = true;
      for (int i = 1; i <= N; ++i) {
        held &= Held(b[i]);
        for (int j = 1; j <= N; ++j) held &= Held(a[i][j]);
      }
      if (!held) return false;
    }
  }
  return true;
}

using FastPieceFunction = bool (*)(const ScanPoints&, const Rotations&, const FitSettings&, Real,
                                   Real, int, int, Real*);

template <int M, int S, bool Sym>
bool SplitThenExtended(const ScanPoints& p, const Rotations& rotations, const FitSettings& fit,
                       Real omegaMin, Real deltaOmega, int first, int last, Real* theta) {
  return FastPiece<M, S, Sym, SplitReal>(p, rotations, fit, omegaMin, deltaOmega, first, last,
                                         theta) ||
         FastPiece<M, S, Sym, Real>(p, rotations, fit, omegaMin, deltaOmega, first, last, theta);
}

template <int M, int S>
FastPieceFunction Pick(bool symmetric) {
  return symmetric ? &SplitThenExtended<M, S, true> : &SplitThenExtended<M, S, false>;
}

// The fast sums exist for up to 3 harmonics over a trend of degree up to 2.
FastPieceFunction FastSums(int m, int s, bool symmetric) {
  static constexpr FastPieceFunction none = nullptr;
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

}  // namespace

bool HasFastSums(int harmonics, int trend, bool symmetric) {
  return FastSums(harmonics, trend, symmetric) != nullptr;
}

// The model at one frequency, as the main fit has it.
FitSettings ModelAt(const FitSettings& fit, int trend, int harmonics, Real omega) {
  FitSettings model = fit;
  model.PolynomialDegree = trend;
  model.TrigDegree = {harmonics, 0, 0};
  model.AngularFrequency[0] = omega;
  return model;
}

// theta of one channel for the frequencies first..last of the grid.
void ScanPiece(const ScanPoints& p, const Rotations* rotations, const FitSettings& fit, int trend,
               int harmonics, Real omegaMin, Real deltaOmega, int first, int last, Real* theta) {
  const int n = trend + 1 + (fit.Symmetric ? 1 : 2) * harmonics;
  const FastPieceFunction fast = FastSums(harmonics, trend, fit.Symmetric);
  if (p.Used <= n) {
    // No degrees of freedom at any frequency: every one is unusable, as in the main fit.
    for (int k = first; k <= last; ++k) theta[k - first] = std::numeric_limits<Real>::quiet_NaN();
    return;
  }
  if (fast) {
    // The sums of a piece live on the stack.
    if (last - first + 1 > PieceFrequencies)
      throw std::invalid_argument("ScanPiece: more than a piece");
    fast(p, *rotations, fit, omegaMin, deltaOmega, first, last, theta);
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
    ClearSystem(slow);
    int fill = 0;
    for (int i = 0; i < p.Used; ++i) {
      EvaluateBasisStrided(model, p.TMean, p.Time[i], block.data() + fill, BlockPoints);
      w[fill] = p.W[i];
      y[fill] = p.Centred[i];
      if (++fill == BlockPoints) {
        AccumulateBlock(slow, block.data(), BlockPoints, w.data(), y.data(), fill);
        fill = 0;
      }
    }
    if (fill > 0) AccumulateBlock(slow, block.data(), BlockPoints, w.data(), y.data(), fill);
    theta[k - first] = ThetaOf(p, slow.Work, slow.RightSide, n, [&] { return model; });
  }
}

Real ScanSineError(const std::vector<Real>& arguments, Real omegaMin, Real deltaOmega,
                   int frequencies) {
  ScanPoints p;
  p.Used = static_cast<int>(arguments.size());
  p.Count = (p.Used + 1) / 2 * 2;
  p.Argument.assign(arguments.begin(), arguments.end());
  p.Argument.resize(p.Count, 0);
  const Rotations rotations = MakeRotations(p, deltaOmega, base::Parallelism{1});
  Real worst = 0;
  for (int first = 0; first <= frequencies; first += PieceFrequencies) {
    const int last = std::min(frequencies, first + PieceFrequencies - 1);
    for (int begin = 0; begin < p.Used; begin += SumBlock) {
      const int end = std::min(begin + SumBlock, p.Used);
      BlockSines<Real> sines;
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

}  // namespace zet::analysis
