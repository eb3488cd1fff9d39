#include "analysis/multisine_fit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "base/clones.h"

namespace zet::analysis {

namespace {

constexpr double Tau = 2 * std::numbers::pi;

// Parameters in one vector: the trend coefficients, then (f, a, b) for every term, the term
// being a sin(2 pi f t) + b cos(2 pi f t).
struct Layout {
  int TrendCount = 0;
  int Terms = 0;
  int Size() const { return TrendCount + 3 * Terms; }
  int F(int j) const { return TrendCount + 3 * j; }
};

std::vector<double> Pack(const MultiSineModel& model) {
  std::vector<double> p(model.Trend);
  for (const Sinusoid& term : model.Terms) {
    const double angle = Tau * term.Phase;
    p.push_back(term.Frequency);
    p.push_back(term.Amplitude * std::cos(angle));
    p.push_back(term.Amplitude * std::sin(angle));
  }
  return p;
}

MultiSineModel Unpack(const std::vector<double>& p, const Layout& layout, double scale) {
  MultiSineModel model;
  model.Scale = scale;
  model.Trend.assign(p.begin(), p.begin() + layout.TrendCount);
  for (int j = 0; j < layout.Terms; ++j) {
    const double a = p[layout.F(j) + 1], b = p[layout.F(j) + 2];
    double phase = std::atan2(b, a) / Tau;
    if (phase < 0) phase += 1;
    model.Terms.push_back({p[layout.F(j)], std::hypot(a, b), phase});
  }
  return model;
}

double PolynomialAt(const std::vector<double>& c, double u) {
  double sum = 0;
  for (auto k = c.rbegin(); k != c.rend(); ++k) sum = sum * u + *k;
  return sum;
}

// One point's model value and, when `gradient` is given, its derivatives by the parameters.
double ModelAt(const std::vector<double>& p, const Layout& layout, double scale, double t,
               double* gradient) {
  const double u = t / scale;
  double value = 0, power = 1;
  for (int k = 0; k < layout.TrendCount; ++k) {
    value += p[k] * power;
    if (gradient) gradient[k] = power;
    power *= u;
  }
  for (int j = 0; j < layout.Terms; ++j) {
    const int at = layout.F(j);
    const double x = Tau * p[at] * t, s = std::sin(x), c = std::cos(x);
    const double a = p[at + 1], b = p[at + 2];
    value += a * s + b * c;
    if (gradient) {
      gradient[at] = Tau * t * (a * c - b * s);
      gradient[at + 1] = s;
      gradient[at + 2] = c;
    }
  }
  return value;
}

int BlockCount(int points, base::Parallelism threads) {
  return std::max(1, std::min(2 * threads.Threads, points / 2000));
}

// row[b] += ga g[b], b < count: one row of a point's rank-one update. Each element sums over the
// points in their order, so the AVX2 copy (without fused multiply-adds) rounds as the plain one.
[[gnu::optimize("O3")]] ZET_AVX2_CLONES void AddScaledRow(
    double* row, const double* g, double ga, int count) {
  for (int b = 0; b < count; ++b) row[b] += ga * g[b];
}

// J'J (full, row-major) and J'r at p, and the residual sum.
struct NormalEquations {
  std::vector<double> Matrix, Right;
  double ResidualSum = 0;
};

NormalEquations Normal(const Series& series, const std::vector<double>& p, const Layout& layout,
                       double scale, base::Parallelism threads) {
  const int n = layout.Size();
  const int points = static_cast<int>(series.Time.size());
  const int blocks = BlockCount(points, threads);
  std::vector<NormalEquations> parts(blocks);
  base::ParallelFor(blocks, threads.Threads, [&](int block) {
    NormalEquations& part = parts[block];
    part.Matrix.assign(static_cast<std::size_t>(n) * n, 0.0);
    part.Right.assign(n, 0.0);
    std::vector<double> g(n);
    const int first = static_cast<int>(static_cast<long long>(points) * block / blocks);
    const int last = static_cast<int>(static_cast<long long>(points) * (block + 1) / blocks);
    for (int i = first; i < last; ++i) {
      const double r = series.Value[i] - ModelAt(p, layout, scale, series.Time[i], g.data());
      part.ResidualSum += r * r;
      for (int a = 0; a < n; ++a) {
        const double ga = g[a];
        part.Right[a] += ga * r;
        AddScaledRow(part.Matrix.data() + static_cast<std::size_t>(a) * n + a, g.data() + a, ga,
                     n - a);
      }
    }
  });
  NormalEquations sum = std::move(parts[0]);
  for (int block = 1; block < blocks; ++block) {
    for (std::size_t k = 0; k < sum.Matrix.size(); ++k) sum.Matrix[k] += parts[block].Matrix[k];
    for (int a = 0; a < n; ++a) sum.Right[a] += parts[block].Right[a];
    sum.ResidualSum += parts[block].ResidualSum;
  }
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < a; ++b) sum.Matrix[a * n + b] = sum.Matrix[b * n + a];
  return sum;
}

double ResidualSumAt(const Series& series, const std::vector<double>& p, const Layout& layout,
                     double scale, base::Parallelism threads) {
  const int points = static_cast<int>(series.Time.size());
  const int blocks = BlockCount(points, threads);
  std::vector<double> parts(blocks, 0.0);
  base::ParallelFor(blocks, threads.Threads, [&](int block) {
    const int first = static_cast<int>(static_cast<long long>(points) * block / blocks);
    const int last = static_cast<int>(static_cast<long long>(points) * (block + 1) / blocks);
    for (int i = first; i < last; ++i) {
      const double r = series.Value[i] - ModelAt(p, layout, scale, series.Time[i], nullptr);
      parts[block] += r * r;
    }
  });
  double sum = 0;
  for (double part : parts) sum += part;
  return sum;
}

// Cholesky factor in place (lower triangle); false when not positive definite.
bool Factor(std::vector<double>& m, int n) {
  for (int j = 0; j < n; ++j) {
    double d = m[j * n + j];
    for (int k = 0; k < j; ++k) d -= m[j * n + k] * m[j * n + k];
    if (!(d > 0)) return false;
    d = std::sqrt(d);
    m[j * n + j] = d;
    for (int i = j + 1; i < n; ++i) {
      double s = m[i * n + j];
      for (int k = 0; k < j; ++k) s -= m[i * n + k] * m[j * n + k];
      m[i * n + j] = s / d;
    }
  }
  return true;
}

void Solve(const std::vector<double>& l, int n, std::vector<double>& x) {
  for (int i = 0; i < n; ++i) {
    double s = x[i];
    for (int k = 0; k < i; ++k) s -= l[i * n + k] * x[k];
    x[i] = s / l[i * n + i];
  }
  for (int i = n - 1; i >= 0; --i) {
    double s = x[i];
    for (int k = i + 1; k < n; ++k) s -= l[k * n + i] * x[k];
    x[i] = s / l[i * n + i];
  }
}

// The system with the parameters marked in `held` kept where they are, damped by lambda; the
// step, or empty when the matrix is not positive definite.
std::vector<double> Step(const NormalEquations& normal, int n, const std::vector<bool>& held,
                         double lambda) {
  std::vector<double> m = normal.Matrix, x = normal.Right;
  for (int a = 0; a < n; ++a) {
    if (held[a]) {
      for (int b = 0; b < n; ++b) m[a * n + b] = m[b * n + a] = 0;
      m[a * n + a] = 1;
      x[a] = 0;
    } else {
      m[a * n + a] *= 1 + lambda;
    }
  }
  if (!Factor(m, n)) return {};
  Solve(m, n, x);
  return x;
}

void SetCovarianceErrors(MultiSineFit& fit, const NormalEquations& normal, const Layout& layout,
                         int points) {
  const int n = layout.Size();
  std::vector<double> l = normal.Matrix;
  if (!Factor(l, n) || points <= n) return;
  const double variance = fit.ResidualSum / (points - n);
  const std::vector<double> p = Pack(fit.Model);
  for (int j = 0; j < layout.Terms; ++j) {
    const int at = layout.F(j);
    // Three columns of the inverse: those of f, a and b.
    double v[3][3];
    for (int q = 0; q < 3; ++q) {
      std::vector<double> e(n, 0.0);
      e[at + q] = 1;
      Solve(l, n, e);
      for (int r = 0; r < 3; ++r) v[r][q] = variance * e[at + r];
    }
    const double a = p[at + 1], b = p[at + 2], a2 = a * a + b * b;
    fit.CovarianceFrequencyError.push_back(std::sqrt(v[0][0]));
    fit.CovarianceAmplitudeError.push_back(
        std::sqrt((a * a * v[1][1] + 2 * a * b * v[1][2] + b * b * v[2][2]) / a2));
    fit.CovariancePhaseError.push_back(
        std::sqrt((a * a * v[2][2] - 2 * a * b * v[1][2] + b * b * v[1][1]) / (a2 * a2)) / Tau);
  }
}

double ScaleOf(const Series& series) {
  double scale = 0;
  for (double t : series.Time) scale = std::max(scale, std::abs(t));
  return scale > 0 ? scale : 1;
}

MultiSineFit Iterate(const Series& series, std::vector<double> p, const Layout& layout,
                     double scale, bool linearFirst, base::Parallelism threads) {
  const int n = layout.Size();
  const int points = static_cast<int>(series.Time.size());
  MultiSineFit fit;
  fit.Model = Unpack(p, layout, scale);
  if (points <= n) return fit;
  if (linearFirst) {
    std::vector<bool> held(n, false);
    for (int j = 0; j < layout.Terms; ++j) held[layout.F(j)] = true;
    const std::vector<double> step = Step(Normal(series, p, layout, scale, threads), n, held, 0);
    if (step.empty()) return fit;
    for (int a = 0; a < n; ++a) p[a] += step[a];
  }
  const std::vector<bool> free(n, false);
  NormalEquations normal = Normal(series, p, layout, scale, threads);
  double lambda = 1e-3;
  for (fit.Iterations = 0; fit.Iterations < 200; ++fit.Iterations) {
    const std::vector<double> step = Step(normal, n, free, lambda);
    if (step.empty()) {
      lambda *= 10;
      if (lambda > 1e12) break;
      continue;
    }
    std::vector<double> trial = p;
    for (int a = 0; a < n; ++a) trial[a] += step[a];
    const double sum = ResidualSumAt(series, trial, layout, scale, threads);
    if (sum <= normal.ResidualSum) {
      const bool settled = normal.ResidualSum - sum <= 1e-12 * normal.ResidualSum;
      p = std::move(trial);
      normal = Normal(series, p, layout, scale, threads);
      lambda = std::max(lambda / 10, 1e-12);
      if (settled) {
        fit.Converged = true;
        break;
      }
    } else {
      lambda *= 10;
      // No damping finds a lower sum: the minimum to the rounding of the sums.
      if (lambda > 1e12) {
        fit.Converged = true;
        break;
      }
    }
  }
  fit.Model = Unpack(p, layout, scale);
  fit.ResidualSum = normal.ResidualSum;
  SetCovarianceErrors(fit, normal, layout, points);
  return fit;
}

}  // namespace

double EvaluateModel(const MultiSineModel& model, double time) {
  double value = PolynomialAt(model.Trend, time / model.Scale);
  for (const Sinusoid& term : model.Terms)
    value += term.Amplitude * std::sin(Tau * (term.Frequency * time + term.Phase));
  return value;
}

std::vector<double> Residuals(const Series& series, const MultiSineModel& model,
                              base::Parallelism threads) {
  const int points = static_cast<int>(series.Time.size());
  std::vector<double> residual(points);
  const int blocks = BlockCount(points, threads);
  base::ParallelFor(blocks, threads.Threads, [&](int block) {
    const int first = static_cast<int>(static_cast<long long>(points) * block / blocks);
    const int last = static_cast<int>(static_cast<long long>(points) * (block + 1) / blocks);
    for (int i = first; i < last; ++i)
      residual[i] = series.Value[i] - EvaluateModel(model, series.Time[i]);
  });
  return residual;
}

MultiSineFit FitMultiSine(const Series& series, int trendDegree,
                          const std::vector<double>& frequencies, base::Parallelism threads) {
  const Layout layout{trendDegree + 1, static_cast<int>(frequencies.size())};
  std::vector<double> p(layout.Size(), 0.0);
  for (int j = 0; j < layout.Terms; ++j) p[layout.F(j)] = frequencies[j];
  return Iterate(series, std::move(p), layout, ScaleOf(series), true, threads);
}

MultiSineFit RefineMultiSine(const Series& series, const MultiSineModel& start,
                             base::Parallelism threads) {
  const Layout layout{static_cast<int>(start.Trend.size()), static_cast<int>(start.Terms.size())};
  return Iterate(series, Pack(start), layout, start.Scale, false, threads);
}

SinusoidErrors MontgomeryErrors(int points, double span, double residualRms, double amplitude) {
  SinusoidErrors errors;
  errors.Amplitude = std::sqrt(2.0 / points) * residualRms;
  errors.Frequency = std::sqrt(6.0 / points) * residualRms / (std::numbers::pi * span * amplitude);
  errors.Phase = errors.Amplitude / (Tau * amplitude);
  return errors;
}

namespace {

// K frequencies of a piece over one block of n points: the sums of each frequency in four lanes
// by point (i mod 4, the rest in lane 0), each point rotated by df after each frequency. A point
// stays in registers for all K, so c and s are loaded and stored once per K frequencies; the
// operations and their order are those of one frequency at a time. An AVX2 copy (without fused
// multiply-adds, so the roundings are the same) runs where the processor has it.
template <int K>
[[gnu::optimize("O3")]] ZET_AVX2_CLONES void AddFrequencies(
    int n, const double* v, double* c, double* s, const double* dc, const double* ds, double* re,
    double* im) {
  double r[K][4] = {}, m[K][4] = {};
  const auto point = [&](int i, int lane) {
    double cc = c[i], ss = s[i];
    const double vv = v[i], dcc = dc[i], dss = ds[i];
    for (int k = 0; k < K; ++k) {
      r[k][lane] += vv * cc;
      m[k][lane] += vv * ss;
      const double next = cc * dcc - ss * dss;
      ss = ss * dcc + cc * dss;
      cc = next;
    }
    c[i] = cc;
    s[i] = ss;
  };
  int i = 0;
  // Four points side by side: four independent rotations at each frequency.
  for (; i + 4 <= n; i += 4) {
    double cc[4], ss[4], vv[4], dcc[4], dss[4];
    for (int q = 0; q < 4; ++q) {
      cc[q] = c[i + q];
      ss[q] = s[i + q];
      vv[q] = v[i + q];
      dcc[q] = dc[i + q];
      dss[q] = ds[i + q];
    }
    for (int k = 0; k < K; ++k)
      for (int q = 0; q < 4; ++q) {
        r[k][q] += vv[q] * cc[q];
        m[k][q] += vv[q] * ss[q];
        const double next = cc[q] * dcc[q] - ss[q] * dss[q];
        ss[q] = ss[q] * dcc[q] + cc[q] * dss[q];
        cc[q] = next;
      }
    for (int q = 0; q < 4; ++q) {
      c[i + q] = cc[q];
      s[i + q] = ss[q];
    }
  }
  for (; i < n; ++i) point(i, 0);
  for (int k = 0; k < K; ++k) {
    re[k] += (r[k][0] + r[k][1]) + (r[k][2] + r[k][3]);
    im[k] += (m[k][0] + m[k][1]) + (m[k][2] + m[k][3]);
  }
}

}  // namespace

std::vector<double> AmplitudeSpectrum(const std::vector<double>& time,
                                      const std::vector<double>& value, double fMin, double df,
                                      int count, base::Parallelism threads,
                                      const std::function<bool(int, int)>& progress) {
  // Pieces of frequencies short enough that the rotation's rounding stays near 1e-13.
  constexpr int Piece = 256;
  const int pieces = (count + Piece - 1) / Piece;
  const int points = static_cast<int>(time.size());
  std::vector<double> spectrum(count, 0.0);
  std::atomic<int> done{0};
  std::atomic<bool> stopped{false};
  // The rotation by one step is the same in every piece: taken once.
  std::vector<double> stepCos(points), stepSin(points);
  const int stepBlocks = std::max(1, std::min(threads.Threads, points / 4096));
  base::ParallelFor(stepBlocks, threads.Threads, [&](int block) {
    const int last = static_cast<int>(static_cast<long long>(points) * (block + 1) / stepBlocks);
    for (int i = static_cast<int>(static_cast<long long>(points) * block / stepBlocks); i < last;
         ++i) {
      stepCos[i] = std::cos(Tau * df * time[i]);
      stepSin[i] = std::sin(Tau * df * time[i]);
    }
  });
  base::ParallelFor(pieces, threads.Threads, [&](int piece) {
    if (stopped.load()) return;
    const int first = piece * Piece, size = std::min(Piece, count - first);
    std::vector<double> re(size, 0.0), im(size, 0.0);
    const double f0 = fMin + first * df;
    // Blocks of points small enough to stay in the cache while every frequency of the piece
    // passes over them; the points rotate independently, which keeps the units busy.
    constexpr int Block = 1024;
    std::vector<double> c(Block), s(Block);
    for (int from = 0; from < points; from += Block) {
      const int n = std::min(Block, points - from);
      for (int i = 0; i < n; ++i) {
        const double t = time[from + i];
        c[i] = std::cos(Tau * f0 * t);
        s[i] = std::sin(Tau * f0 * t);
      }
      const double* v = value.data() + from;
      const double* dc = stepCos.data() + from;
      const double* ds = stepSin.data() + from;
      constexpr int Together = 4;
      int k = 0;
      for (; k + Together <= size; k += Together)
        AddFrequencies<Together>(n, v, c.data(), s.data(), dc, ds, re.data() + k, im.data() + k);
      for (; k < size; ++k)
        AddFrequencies<1>(n, v, c.data(), s.data(), dc, ds, re.data() + k, im.data() + k);
    }
    for (int k = 0; k < size; ++k) spectrum[first + k] = 2 * std::hypot(re[k], im[k]) / points;
    if (progress && !progress(++done, pieces)) stopped = true;
  });
  if (stopped.load()) return {};
  return spectrum;
}

std::vector<double> SpectralWindow(const std::vector<double>& time, double fMin, double df,
                                   int count, base::Parallelism threads) {
  std::vector<double> window =
      AmplitudeSpectrum(time, std::vector<double>(time.size(), 1.0), fMin, df, count, threads);
  for (double& w : window) w /= 2;
  return window;
}

}  // namespace zet::analysis
