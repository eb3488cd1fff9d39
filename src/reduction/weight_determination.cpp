#include "reduction/weight_determination.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/thread_pool.h"

namespace zet::reduction {

CompleteRows CollectCompleteRows(const table::ObservationTable& table) {
  CompleteRows rows;
  const int n = std::clamp(table.ShownChannels, 0, MaxChannels);
  rows.Channels = n;
  auto complete = [&](int r) {
    for (int j = 1; j <= n; ++j)
      if (!table.Present(r, j)) return false;
    return true;
  };
  int count = 0;
  for (int r = 1; r <= table.RowCount; ++r) count += complete(r) ? 1 : 0;
  rows.Count = count;
  rows.TableRow.reserve(count);
  for (int r = 1; r <= table.RowCount; ++r)
    if (complete(r)) rows.TableRow.push_back(r);
  rows.Time = table.Time.data();
  for (int j = 1; j <= n; ++j) rows.Value[j - 1] = table.Channels[j].Value.data();
  return rows;
}

namespace {

constexpr int RowsPerBlock = 8192;

struct PassSums {
  Real V = 0;  // sum of the rows' weighted variances v_k
  std::array<Real, MaxChannels> D{};
};

// The last pass over rows [begin, end): m_k and v_k of each row with the weights `w` (0-based),
// the squared deviations of every channel from m_k; m_k and e_k are stored in the row.
void SumRows(CompleteRows& rows, int begin, int end, const Real* w, Real errorFactor,
             PassSums& sums) {
  const int n = rows.Channels;
  Real y[MaxChannels];
  for (int k = begin; k < end; ++k) {
    rows.Centred(k, y);
    Real m = 0, q = 0;
    for (int i = 0; i < n; ++i) {
      const Real wy = w[i] * y[i];
      m += wy;
      q += wy * y[i];
    }
    const Real v = q - m * m;
    sums.V += v;
    for (int j = 0; j < n; ++j) {
      const Real d = y[j] - m;
      sums.D[j] += d * d;
    }
    rows.M[k] = m;
    // The standard error of the weighted mean of the comparison stars in this row:
    // e^2 = v * sum(w^2) / (1 - sum(w^2)), which is s^2/N for N equal weights.
    rows.E[k] = v > 0 ? std::sqrt(v * errorFactor) : 0;
  }
}

using Covariance = std::array<std::array<Real, MaxChannels>, MaxChannels>;

// C_ij = sum over the rows of y_i y_j, summed per block on up to `threads` threads and the
// blocks added in order.
Covariance GatherCovariance(const CompleteRows& rows, int blocks, int threads) {
  const int n = rows.Channels;
  std::vector<Covariance> parts(blocks);
  base::ParallelFor(blocks, std::max(threads, 1), [&](int b) {
    Covariance& part = parts[b];
    for (auto& line : part) line.fill(0);
    const int end = std::min(rows.Count, (b + 1) * RowsPerBlock);
    Real y[MaxChannels];
    for (int k = b * RowsPerBlock; k < end; ++k) {
      rows.Centred(k, y);
      for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) part[i][j] += y[i] * y[j];
    }
  });
  Covariance C{};
  for (const Covariance& part : parts)
    for (int i = 0; i < n; ++i)
      for (int j = i; j < n; ++j) C[i][j] += part[i][j];
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) C[i][j] = C[j][i];
  return C;
}

PassSums SumsFromCovariance(const Covariance& C, int n, const Real* w) {
  std::array<Real, MaxChannels> Cw{};
  Real wCw = 0, diagonal = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) Cw[i] += C[i][j] * w[j];
    wCw += w[i] * Cw[i];
    diagonal += w[i] * C[i][i];
  }
  PassSums sums;
  sums.V = diagonal - wCw;
  // Rounding may leave a sum of squares a little below 0.
  for (int j = 0; j < n; ++j) sums.D[j] = std::max<Real>(C[j][j] - 2 * Cw[j] + wCw, 0);
  return sums;
}

}  // namespace

WeightOutcome DetermineWeights(const table::ObservationTable& table, ComparisonStar& settings,
                               ComparisonSolution& solution, base::Parallelism parallelism,
                               const Progress& goOn) {
  const int threads = parallelism.Threads;
  WeightOutcome outcome;
  CompleteRows rows = CollectCompleteRows(table);
  const int n = rows.Channels;
  const int K = rows.Count;
  if (K == 0) {
    outcome.Status = WeightStatus::NoCompleteRows;
    outcome.Message = NoCompleteRowsMessage;
    return outcome;
  }
  if (auto refusal = CheckComparisonChannel(settings, n)) {
    outcome.Status = WeightStatus::Refused;
    outcome.Message = *refusal;
    return outcome;
  }
  const int c = settings.ComparisonChannel;

  ComparisonSolution next = solution;
  next.CompleteRowCount = K;
  // Means over the complete rows; the rows keep the centred values.
  std::array<Real, MaxChannels> sums{};
  for (int k = 0; k < K; ++k) {
    const int r = rows.TableRow[k];
    for (int j = 0; j < n; ++j) sums[j] += rows.Value[j][r];
  }
  for (int j = 1; j <= n; ++j) next.ChannelMean[j] = sums[j - 1] / K;
  for (int j = 1; j <= n; ++j) rows.Mean[j - 1] = next.ChannelMean[j];
  std::array<bool, MaxChannels + 1> comparison{};
  std::array<Real, MaxChannels> w{};  // 0-based weights of the pass
  int comparisons = 0;
  for (int j = 1; j <= n; ++j) {
    comparison[j] = !table.ChannelMark[j];
    w[j - 1] = comparison[j] ? 1 : 0;
    comparisons += comparison[j] ? 1 : 0;
  }
  next.ComparisonCount = comparisons;
  if (comparisons == 1) {
    next.sig_0 = 0;
    for (int j = 1; j <= n; ++j) next.Weight[j] = w[j - 1];
    solution = next;
    outcome.Status = WeightStatus::SingleComparison;
    outcome.Message = SingleComparisonMessage;
    return outcome;
  }

  // The sums of a pass are quadratic forms of the weights: sum_k (y_kj - m_k)^2 =
  // C_jj - 2 (C w)_j + w'Cw and sum_k v_k = sum_i w_i C_ii - w'Cw with C = sum_k y_k y_k'. The
  // passes before the last take them from C, gathered once; the last pass, whose m_k and e_k go
  // into the report, sums row by row.
  const int blocks = (K + RowsPerBlock - 1) / RowsPerBlock;
  const Covariance C = GatherCovariance(rows, blocks, threads);
  std::vector<PassSums> blockSums(blocks);
  for (int pass = 1; pass <= WeightPasses; ++pass) {
    Real W = 0;
    for (int j = 1; j <= n; ++j)
      if (comparison[j]) W += w[j - 1];
    Real sumW2 = 0;
    for (int j = 0; j < n; ++j) {
      w[j] = W > 0 ? w[j] / W : 1;
      sumW2 += w[j] * w[j];
    }
    PassSums total;
    if (pass < WeightPasses) {
      total = SumsFromCovariance(C, n, w.data());
    } else {
      rows.M.assign(K, 0);
      rows.E.assign(K, 0);
      const Real errorFactor = sumW2 < 1 ? sumW2 / (1 - sumW2) : 0;
      base::ParallelFor(blocks, std::max(threads, 1), [&](int b) {
        blockSums[b] = PassSums{};
        SumRows(rows, b * RowsPerBlock, std::min(K, (b + 1) * RowsPerBlock), w.data(), errorFactor,
                blockSums[b]);
      });
      for (const PassSums& s : blockSums) {
        total.V += s.V;
        for (int j = 0; j < n; ++j) total.D[j] += s.D[j];
      }
    }
    std::array<Real, MaxChannels> u{};
    for (int j = 1; j <= n; ++j) {
      const Real wj = w[j - 1];
      const Real meanSquare = total.D[j - 1] / K;
      next.MeanSigmaFromChannel[j] =
          wj > 0 && wj < 1 ? std::sqrt(meanSquare / (1 / wj - 1)) : std::sqrt(meanSquare);
      const Real s = wj < 1 ? std::sqrt(meanSquare / (1 - wj)) : 0;
      next.ChannelSigma[j] = s;
      u[j - 1] = comparison[j] && s > 0 ? 1 / (s * s) : 0;
    }
    const Real R = std::sqrt(std::max<Real>(total.V, 0) / K);
    next.sig_0 = comparisons > 1 ? R / std::sqrt(static_cast<Real>(comparisons - 1)) : 0;
    w = u;
    if (goOn && !goOn(pass, WeightPasses)) {
      outcome.Status = WeightStatus::Cancelled;
      return outcome;
    }
  }

  Real W = 0;
  for (int j = 1; j <= n; ++j)
    if (comparison[j]) W += w[j - 1];
  if (!(W > 0)) {
    outcome.Status = WeightStatus::NoScatter;
    outcome.Message = NoScatterMessage;
    return outcome;
  }
  for (int j = 1; j <= n; ++j) next.Weight[j] = comparison[j] ? w[j - 1] / W : 0;
  for (int j = 1; j <= n; ++j)
    next.ZeroPointedMean[j] =
        next.ChannelMean[j] - next.ChannelMean[c] + settings.ComparisonMagnitude;
  solution = next;
  outcome.Rows = std::move(rows);
  return outcome;
}

}  // namespace zet::reduction
