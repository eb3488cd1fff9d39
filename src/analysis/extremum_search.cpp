#include "analysis/extremum_search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "analysis/channel_points.h"
#include "analysis/polynomial_fit.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"

namespace zet::analysis {

namespace {

// A fixed-decimal text as an integer number of its last unit ("-12.345000" -> -12345000).
std::int64_t Units(const std::string& text) {
  std::int64_t value = 0;
  bool negative = false;
  for (char ch : text) {
    if (ch == '-') negative = true;
    if (ch >= '0' && ch <= '9') value = value * 10 + (ch - '0');
  }
  return negative ? -value : value;
}

// The windows starting at row i, longest last, for i with the whole window present.
template <typename Emit>
void RunningSumWindows(const table::ObservationTable& table, int i, int longest, Emit&& emit) {
  const auto& value = table.Channels[1].Value;
  // Sums about the window's first point: every term stays as small as the window is wide, so
  // Julian dates lose no digits.
  const Real tRef = table.Time[i], yRef = value[i];
  Real s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, y0 = 0, y1 = 0, y2 = 0, yy = 0;
  const int last = std::min(table.RowCount, i + longest);
  for (int r = i; r <= last; ++r) {
    if (!table.Present(r, 1)) return;
    const Real u = table.Time[r] - tRef, v = value[r] - yRef;
    const Real u2 = u * u;
    s0 += 1, s1 += u, s2 += u2, s3 += u2 * u, s4 += u2 * u2;
    y0 += v, y1 += v * u, y2 += v * u2, yy += v * v;
    const int w = r - i;
    if (w < 3) continue;
    // About the window's mean time: x = u - m.
    const Real m = s1 / s0, m2 = m * m;
    const Real c2 = s2 - m * s1;
    const Real c3 = s3 - 3 * m * s2 + 3 * m2 * s1 - m2 * m * s0;
    const Real c4 = s4 - 4 * m * s3 + 6 * m2 * s2 - 4 * m2 * m * s1 + m2 * m2 * s0;
    const Real b1 = y0, b2 = y1 - m * y0, b3 = y2 - 2 * m * y1 + m2 * y0;
    // The normal matrix [[n, 0, c2], [0, c2, c3], [c2, c3, c4]] inverted by its adjugate.
    const Real n = s0;
    const Real det = n * (c2 * c4 - c3 * c3) - c2 * c2 * c2;
    const Real diagonal = n * c2 * c4;
    if (diagonal == 0 || !UsableConditionRatio(det / diagonal)) continue;
    Parabola p;
    Real(&a)[4][4] = p.Inverse;
    const Real inverseDet = 1 / det;
    a[1][1] = (c2 * c4 - c3 * c3) * inverseDet;
    a[1][2] = a[2][1] = c2 * c3 * inverseDet;
    a[1][3] = a[3][1] = -c2 * c2 * inverseDet;
    a[2][2] = (n * c4 - c2 * c2) * inverseDet;
    a[2][3] = a[3][2] = -n * c3 * inverseDet;
    a[3][3] = n * c2 * inverseDet;
    for (int j = 1; j <= 3; ++j) p.C[j] = a[j][1] * b1 + a[j][2] * b2 + a[j][3] * b3;
    const Real residual = yy - (p.C[1] * b1 + p.C[2] * b2 + p.C[3] * b3);
    p.C[1] += yRef;
    p.Sigma0 = std::sqrt(std::max<Real>(residual, 0) / (n - 3));
    p.TMean = tRef + m;
    emit(p, w);
  }
}

template <typename Emit>
void PointByPointWindows(const table::ObservationTable& table, int i, int longest,
                         NormalSystem& system, Emit&& emit) {
  FitSettings model;
  model.PolynomialDegree = 2;
  model.TrigDegree = {0, 0, 0};
  const int last = std::min(table.RowCount, i + longest);
  for (int r = i; r <= last; ++r) {
    if (!table.Present(r, 1)) return;
    const int w = r - i;
    if (w < 3) continue;
    RunFit(table, {i, r}, 1, model, system);
    if (model.Status[1] != ChannelFitStatus::Fitted) continue;
    const ChannelSystem& fit = *FindChannel(system, 1);
    Parabola p;
    for (int j = 1; j <= 3; ++j) {
      p.C[j] = fit.Coefficient[j];
      for (int k = 1; k <= 3; ++k) p.Inverse[j][k] = fit.Matrix[j][k];
    }
    p.Sigma0 = fit.sigma_0;
    p.TMean = model.T_mean;
    emit(p, w);
  }
}

// The lines of `list`, made by `line` in pieces on several threads, written in order.
template <typename Line>
void WriteLines(base::ReplacingFile& file, std::vector<ExtremumCandidate>& list, int threads,
                Line&& line) {
  constexpr int Piece = 16384;
  const int count = static_cast<int>(list.size());
  for (int from = 0; from < count; from += Piece * 256) {
    const int to = std::min(count, from + Piece * 256);
    const int pieces = (to - from + Piece - 1) / Piece;
    std::vector<std::string> text(pieces);
    base::ParallelFor(pieces, std::max(threads, 1), [&](int p) {
      const int first = from + p * Piece, last = std::min(to, first + Piece);
      for (int k = first; k < last; ++k) {
        text[p] += line(list[k]);
        text[p] += "\r\n";
      }
    });
    for (const std::string& t : text) file.Write(t);
  }
}

}  // namespace

std::optional<ExtremumCandidate> CandidateOf(const Parabola& parabola, Real tFirst, Real tLast,
                                             int window) {
  const Real(&c)[4] = parabola.C;
  const Real(&a)[4][4] = parabola.Inverse;
  if (c[3] == 0) return std::nullopt;
  const Real x = -c[2] / (2 * c[3]);
  ExtremumCandidate e;
  e.T = parabola.TMean + x;
  if (!(tFirst < e.T && e.T < tLast)) return std::nullopt;
  const Real sigmaC3 = parabola.Sigma0 * std::sqrt(std::max<Real>(a[3][3], 0));
  if (!(sigmaC3 > 0) || !(std::fabs(c[3]) > 3 * sigmaC3)) return std::nullopt;
  const Real f[4] = {0, 1, x, x * x};
  Real form = 0;
  for (int j = 1; j <= 3; ++j)
    for (int k = 1; k <= 3; ++k) form += f[j] * a[j][k] * f[k];
  const Real slope = a[2][2] + 4 * x * (a[2][3] + x * a[3][3]);
  e.Y = c[1] + c[2] * x + c[3] * x * x;
  e.SigmaY = parabola.Sigma0 * std::sqrt(std::max<Real>(form, 0));
  e.SigmaT = parabola.Sigma0 * std::sqrt(std::max<Real>(slope, 0)) / std::fabs(2 * c[3]);
  e.Significance = std::fabs(c[3]) / sigmaC3;
  e.Window = window;
  e.Maximum = c[3] < 0;
  return e;
}

namespace {

// Each start row's candidates, by increasing window length; nothing when cancelled.
using ByStart = std::vector<std::vector<ExtremumCandidate>>;
std::optional<ByStart> CandidatesByStart(const table::ObservationTable& table, SearchMethod method,
                                         int threads, const SearchProgress& progress) {
  const int rows = table.RowCount;
  ByStart byStart(std::max(rows + 1, 1));
  if (rows <= 3 || table.ChannelCount < 1) return byStart;
  const int longest = rows / 2;
  std::atomic<int> done{0};
  std::atomic<bool> cancelled{false};
  const int starts = rows - 3;  // i = 1..rows - 3 have a window of 4 points
  base::ParallelFor(starts, std::max(threads, 1), [&](int index) {
    if (cancelled) return;
    const int i = index + 1;
    auto& out = byStart[i];
    auto emit = [&](const Parabola& p, int w) {
      if (auto c = CandidateOf(p, table.Time[i], table.Time[i + w], w)) out.push_back(*c);
    };
    if (method == SearchMethod::RunningSums) {
      RunningSumWindows(table, i, longest, emit);
    } else {
      static thread_local std::unique_ptr<NormalSystem> system;
      if (!system) system = std::make_unique<NormalSystem>();
      PointByPointWindows(table, i, longest, *system, emit);
    }
    const int finished = ++done;
    if (progress && (finished % 64 == 0 || finished == starts) && !progress(finished, starts))
      cancelled = true;
  });
  if (cancelled) return std::nullopt;
  return byStart;
}

// Hands the candidates over in the order of the search (window length, then first row) and
// releases the lists.
template <typename Take>
void InSearchOrder(ByStart& byStart, Take&& take) {
  const int rows = static_cast<int>(byStart.size()) - 1;
  std::vector<std::size_t> next(byStart.size(), 0);
  for (int w = 3; w <= rows / 2; ++w)
    for (int i = 1; i + w <= rows; ++i) {
      auto& list = byStart[i];
      if (next[i] < list.size() && list[next[i]].Window == w) take(std::move(list[next[i]++]));
    }
  ByStart().swap(byStart);
}

}  // namespace

std::optional<std::vector<ExtremumCandidate>> FindExtremumCandidates(
    const table::ObservationTable& table, SearchMethod method, int threads,
    const SearchProgress& progress) {
  std::optional<ByStart> byStart = CandidatesByStart(table, method, threads, progress);
  if (!byStart) return std::nullopt;
  std::vector<ExtremumCandidate> all;
  InSearchOrder(*byStart, [&](ExtremumCandidate&& c) { all.push_back(std::move(c)); });
  return all;
}

std::string CandidateLine(const ExtremumCandidate& c) {
  return base::FixedText(c.T, 14, 6) + " " + base::ExponentialText(c.Y) + " " +
         base::FixedText(c.SigmaT, 10, 6) + base::FixedText(c.SigmaY, 10, 6) +
         base::ExponentialText(c.Significance) + " " + std::to_string(c.Window) +
         (c.Maximum ? " max" : " min");
}

std::string CleanedLine(const ExtremumCandidate& c) {
  return base::FixedText(c.T, 14, 6) + " " + base::ExponentialText(c.Y) + " " +
         base::FixedText(c.SigmaT, 10, 6) + base::FixedText(c.SigmaY, 10, 6) + " " +
         base::ExponentialText(c.Significance) + " " + std::to_string(c.Window) +
         (c.Maximum ? " max" : " min");
}

std::vector<ExtremumCandidate> CleanCandidates(std::vector<ExtremumCandidate> candidates) {
  const int n = static_cast<int>(candidates.size());
  // Sorted by T as written; equal times keep the order of the search. The keys are sorted with
  // their positions, contiguous, rather than the records.
  {
    std::vector<std::pair<std::int64_t, int>> order(n);
    for (int k = 0; k < n; ++k) order[k] = {candidates[k].MicroT, k};
    std::sort(order.begin(), order.end());
    std::vector<ExtremumCandidate> sorted;
    sorted.reserve(n);
    for (const auto& key : order) sorted.push_back(std::move(candidates[key.second]));
    candidates.swap(sorted);
  }

  // a is dropped when some b with a strictly smaller sigma has |T_a - T_b| < s_a + s_b. For b
  // not later than a that is T_b + s_b > T_a - s_a, for b later T_b - s_b < T_a + s_a: two
  // sweeps along T, each asking a running maximum (or minimum) over the sigmas below s_a (a
  // Fenwick tree over the distinct sigmas, which stays small), O(n log n).
  std::vector<std::int64_t> sigmas(n);
  for (int k = 0; k < n; ++k) sigmas[k] = candidates[k].MicroSigmaT;
  std::sort(sigmas.begin(), sigmas.end());
  sigmas.erase(std::unique(sigmas.begin(), sigmas.end()), sigmas.end());
  const int m = static_cast<int>(sigmas.size());
  std::vector<int> rank(n);  // 1-based rank of each candidate's sigma
  for (int k = 0; k < n; ++k)
    rank[k] =
        static_cast<int>(std::lower_bound(sigmas.begin(), sigmas.end(), candidates[k].MicroSigmaT) -
                         sigmas.begin()) +
        1;
  std::vector<char> dropped(n, 0);
  std::vector<std::int64_t> tree(m + 1);
  // sign +1: the largest T + s among the sigmas of rank below r; sign -1: the smallest T - s,
  // kept as the largest of -(T - s).
  auto sweep = [&](int sign) {
    std::fill(tree.begin(), tree.end(), INT64_MIN);
    auto insert = [&](int r, std::int64_t v) {
      for (; r <= m; r += r & -r) tree[r] = std::max(tree[r], v);
    };
    auto below = [&](int r) {
      std::int64_t best = INT64_MIN;
      for (--r; r > 0; r -= r & -r) best = std::max(best, tree[r]);
      return best;
    };
    auto valueOf = [&](int k) {
      const ExtremumCandidate& c = candidates[k];
      return sign > 0 ? c.MicroT + c.MicroSigmaT : -(c.MicroT - c.MicroSigmaT);
    };
    auto reached = [&](int k) {
      const ExtremumCandidate& c = candidates[k];
      // T_b + s_b > T_a - s_a, or -(T_b - s_b) > -(T_a + s_a).
      return below(rank[k]) > (sign > 0 ? c.MicroT - c.MicroSigmaT : -(c.MicroT + c.MicroSigmaT));
    };
    for (int g = 0; g < n;) {
      const int group = sign > 0 ? g : n - 1 - g;
      int end = g;
      auto at = [&](int q) { return sign > 0 ? q : n - 1 - q; };
      while (end < n && candidates[at(end)].MicroT == candidates[group].MicroT) ++end;
      if (sign > 0) {
        // Equal times count on this side: inserted before they are asked.
        for (int q = g; q < end; ++q) insert(rank[at(q)], valueOf(at(q)));
        for (int q = g; q < end; ++q) dropped[at(q)] |= reached(at(q));
      } else {
        for (int q = g; q < end; ++q) dropped[at(q)] |= reached(at(q));
        for (int q = g; q < end; ++q) insert(rank[at(q)], valueOf(at(q)));
      }
      g = end;
    }
  };
  sweep(1);
  sweep(-1);
  std::vector<ExtremumCandidate> kept;
  for (int k = 0; k < n; ++k)
    if (!dropped[k]) kept.push_back(candidates[k]);
  return kept;
}

std::optional<SearchOutcome> SearchExtremum(const table::ObservationTable& table,
                                            const SearchFiles& files, int threads,
                                            const SearchProgress& progress) {
  std::optional<ByStart> byStart =
      CandidatesByStart(table, SearchMethod::RunningSums, threads, progress);
  if (!byStart) return std::nullopt;
  SearchOutcome outcome;
  std::vector<ExtremumCandidate> kinds[2];  // maxima, minima
  InSearchOrder(*byStart,
                [&](ExtremumCandidate&& c) { kinds[c.Maximum ? 0 : 1].push_back(std::move(c)); });
  const std::string* names[2][2] = {{&files.Maxima, &files.CleanMaxima},
                                    {&files.Minima, &files.CleanMinima}};
  int* counts[2][2] = {{&outcome.Maxima, &outcome.CleanMaxima},
                       {&outcome.Minima, &outcome.CleanMinima}};
  for (int kind = 0; kind < 2; ++kind) {
    base::ReplacingFile candidates(*names[kind][0]);
    WriteLines(candidates, kinds[kind], threads, [](ExtremumCandidate& c) {
      std::string line = CandidateLine(c);
      // T and sigma_T as the line shows them.
      c.MicroT = Units(line.substr(0, line.find(' ', line.find_first_not_of(' '))));
      c.MicroSigmaT = Units(base::FixedText(c.SigmaT, 10, 6));
      return line;
    });
    candidates.Commit();
    *counts[kind][0] = static_cast<int>(kinds[kind].size());
  }
  // The two kinds are thinned side by side.
  std::vector<ExtremumCandidate> kept[2];
  base::ParallelFor(2, std::min(std::max(threads, 1), 2),
                    [&](int kind) { kept[kind] = CleanCandidates(std::move(kinds[kind])); });
  for (int kind = 0; kind < 2; ++kind) {
    base::ReplacingFile cleaned(*names[kind][1]);
    WriteLines(cleaned, kept[kind], threads, [](ExtremumCandidate& c) { return CleanedLine(c); });
    cleaned.Commit();
    *counts[kind][1] = static_cast<int>(kept[kind].size());
  }
  return outcome;
}

}  // namespace zet::analysis
