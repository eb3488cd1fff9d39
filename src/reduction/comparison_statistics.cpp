#include "reduction/comparison_statistics.h"

#include <algorithm>
#include <cmath>

namespace zet::reduction {

namespace {

// (value, error) pair of a row, usable when both cells are present.
struct Pair {
  // PairAt sets Present only when both cells are there. The last walk of RunMultiStar sets it from
  // the value cell alone and tests the error cell separately.
  bool Present = false;
  Real Value = 0, Error = 0;
};

// The error is taken from the channel after valueChannel, so valueChannel must be the odd channel
// of a pair. An absent pair keeps the zeros of Pair.
Pair PairAt(const table::ObservationTable& table, int row, int valueChannel) {
  Pair p;
  p.Present = table.Present(row, valueChannel) && table.Present(row, valueChannel + 1);
  if (p.Present) {
    p.Value = table.Channels[valueChannel].Value[row];
    p.Error = table.Channels[valueChannel + 1].Value[row];
  }
  return p;
}

}  // namespace

TwoComparisonResult RunTwoComparisons(const table::ObservationTable& table,
                                      const ComparisonStar& settings) {
  TwoComparisonResult result;
  // The six channels must all be there: fewer active channels would read stale columns.
  if (table.ShownChannels < DifferenceChannels) {
    result.Refusal = TooFewDifferencesMessage;
    return result;
  }
  double A[3] = {}, B[3] = {}, E[3] = {}, W[3] = {};
  int K = 0;
  for (int r = 1; r <= table.RowCount; ++r) {
    bool used = true;
    for (int j = 1; j <= 6 && used; ++j)
      used = table.Present(r, j) && table.Channels[j].Value[r] != 0;
    if (!used) continue;
    ++K;
    for (int l = 0; l < 3; ++l) {
      const double v = static_cast<double>(table.Channels[2 * l + 1].Value[r]);
      const double e = static_cast<double>(table.Channels[2 * l + 2].Value[r]);
      A[l] += v / (e * e);
      B[l] += v * v / (e * e);
      E[l] += e * e;
      W[l] += 1 / (e * e);
    }
  }
  if (K == 0) {
    result.Refusal = NoUsableDifferencesMessage;
    return result;
  }
  result.K = K;
  std::array<Real, 3>& mu = result.Mean;
  for (int l = 0; l < 3; ++l) {
    mu[l] = A[l] / W[l];
    const Real g = B[l] / W[l] - mu[l] * mu[l];
    result.MeanSquareError[l] = E[l] / K;
    result.H[l] = K / W[l];
    result.Sigma[l] = std::sqrt(std::max<Real>(g, 0) / result.H[l] / 1000000);
  }
  // The variances of V, C1 and C2 from those of the three differences.
  auto stars = [](const std::array<Real, 3>& p) {
    return std::array<Real, 3>{(p[0] + p[1] - p[2]) / 2, (p[0] - p[1] + p[2]) / 2,
                               (-p[0] + p[1] + p[2]) / 2};
  };
  result.StarSquareError = stars(result.MeanSquareError);
  result.StarH = stars(result.H);
  const Real mc = settings.ComparisonMagnitude;
  result.ComparisonMagnitude = mc;

  for (int r = 1; r <= table.RowCount; ++r) {
    const Pair v1 = PairAt(table, r, 1), v2 = PairAt(table, r, 3);
    // A pair with the error 0 would take all the weight: it counts as not measured.
    const bool use1 = v1.Present && v1.Error != 0, use2 = v2.Present && v2.Error != 0;
    Real value = 0, error = 0;
    if (use1 && use2) {
      const Real w1 = 1 / (v1.Error * v1.Error), w2 = 1 / (v2.Error * v2.Error);
      value = (v1.Value * w1 + (v2.Value - mu[2]) * w2) / (w1 + w2) + mc;
      error = 1 / std::sqrt(w1 + w2);
    } else if (use1) {
      value = v1.Value + mc;
      error = v1.Error;
    } else if (use2) {
      value = v2.Value - mu[2] + mc;
      error = v2.Error;
    }
    if (error == 0) continue;
    result.Curve.push_back({table.Time[r], value, error});
  }
  return result;
}

std::string TwoComparisonsDoneMessage(const std::string& curveFile) {
  return "Resulting light curve (t, mag, +-)\nwas wriiten to a separate file \n" + curveFile;
}

MultiStarResult RunMultiStar(table::ObservationTable& table, ComparisonStar& settings,
                             ComparisonSolution& solution, bool allSimultaneous) {
  MultiStarResult result;
  const int n = std::clamp(table.ShownChannels, 0, MaxChannels);
  const int S = n / 2;
  std::array<bool, MaxChannels / 2 + 1> comparison{};
  int comparisons = 0;
  for (int i = 1; i <= S; ++i) {
    comparison[i] = !table.ChannelMark[2 * i - 1] && !table.ChannelMark[2 * i];
    comparisons += comparison[i] ? 1 : 0;
  }
  if (comparisons == 0) {
    result.Refusal = NoComparisonStarsMessage;
    return result;
  }
  if (auto refusal = CheckComparisonChannel(settings, S, "stars")) {
    result.Refusal = *refusal;
    return result;
  }
  const int c = settings.ComparisonChannel;
  const Real mc = settings.ComparisonMagnitude;
  result.AllSimultaneous = allSimultaneous;
  result.Stars = S;
  result.Channels = table.ShownChannels;
  result.Times = table.RowCount;
  result.MainComparison = c;
  result.ComparisonMagnitude = mc;
  for (int j = 1; j <= n; ++j)
    solution.Weight[j] = solution.ChannelSigma[j] = solution.MeanSigmaFromChannel[j] =
        solution.ChannelMean[j] = 0;
  std::array<int, MaxChannels / 2 + 1> pairs{};  // n_i

  for (int r = 1; r <= table.RowCount; ++r) {
    if (allSimultaneous) {
      bool all = true;
      for (int i = 1; i <= S && all; ++i)
        all = !comparison[i] || (table.Present(r, 2 * i - 1) && table.Present(r, 2 * i));
      if (!all) continue;
    }
    const Pair main = PairAt(table, r, 2 * c - 1);
    if (!main.Present || !(main.Error > 0)) continue;
    for (int i = 1; i <= S; ++i) {
      const Pair star = PairAt(table, r, 2 * i - 1);
      if (!star.Present || !(star.Error > 0)) continue;
      const Real w = 1 / (star.Error * star.Error + main.Error * main.Error);
      const Real d = star.Value - main.Value;
      solution.Weight[2 * i] += w;
      solution.Weight[2 * i - 1] += w * d;
      solution.ChannelSigma[2 * i] += w * d * d;
      ++pairs[i];
    }
  }
  std::array<Real, MaxChannels / 2 + 1> mu{};
  result.StarLines.resize(S + 1);
  for (int i = 1; i <= S; ++i) {
    const Real P = solution.Weight[2 * i] > 0 ? 1 / solution.Weight[2 * i] : 0;
    Real D = 0, f = 0;
    if (P > 0) {
      mu[i] = solution.Weight[2 * i - 1] * P;
      solution.Weight[2 * i - 1] = mu[i];
      const Real g = solution.ChannelSigma[2 * i] * P - mu[i] * mu[i];
      f = pairs[i] > 1 ? 1 / std::sqrt(static_cast<Real>(pairs[i] - 1)) : 0;
      D = std::max<Real>(g * pairs[i] * f * f, 0);
    }
    solution.ChannelSigma[2 * i] = D;
    result.StarLines[i] = {mu[i] + mc,   std::sqrt(D) * f, std::sqrt(P) * f,
                           std::sqrt(D), std::sqrt(P),     mu[i],
                           pairs[i],     comparison[i]};
  }

  const bool appendStar = 2 * S + 2 <= MaxChannels;
  for (int j = 1; j <= 2 * S + (appendStar ? 2 : 0); ++j) table.UseChannel(j);
  std::array<Pair, MaxChannels / 2 + 1> stars;
  int q = 0;
  for (int r = 1; r <= table.RowCount; ++r) {
    for (int i = 1; i <= S; ++i) {
      Pair& star = stars[i];
      star.Present = table.Present(r, 2 * i - 1);
      star.Value = table.Channels[2 * i - 1].Value[r];
      star.Error = table.Channels[2 * i].Value[r];
    }
    auto errorPresent = [&](int i) { return table.Present(r, 2 * i); };
    Real SW = 0, sum = 0;
    for (int i = 1; i <= S; ++i) {
      if (!comparison[i] || !stars[i].Present || !errorPresent(i) || !(stars[i].Error > 0))
        continue;
      const Real w = 1 / (stars[i].Error * stars[i].Error);
      SW += w;
      sum += w * (stars[i].Value - mu[i]);
    }
    // A frame without a usable comparison star is dropped. The artificial star is on the scale
    // of the main comparison star: x_c + sum w (x_i - x_c - mu_i) / SW, which needs no x_c.
    if (!(SW > 0)) continue;
    const Real A = sum / SW;
    ++q;
    const Real meanError = 1 / std::sqrt(SW);
    std::array<bool, MaxChannels / 2 + 1> errorShown{};
    for (int i = 1; i <= S; ++i) errorShown[i] = errorPresent(i);
    table.Time[q] = table.Time[r];
    table.SavedTime[q] = table.SavedTime[r];
    for (int i = 1; i <= S; ++i) {
      table.Channels[2 * i - 1].Value[q] = stars[i].Value - A + mc;
      table.Channels[2 * i - 1].PointFlag[q] = stars[i].Present ? 1 : 0;
      table.Channels[2 * i].Value[q] = std::sqrt(stars[i].Error * stars[i].Error + 1 / SW);
      table.Channels[2 * i].PointFlag[q] = errorShown[i] ? 1 : 0;
    }
    result.Frames.push_back({A, meanError, SW});
    if (appendStar) {
      table.Channels[2 * S + 1].Value[q] = A;
      table.Channels[2 * S + 1].PointFlag[q] = 1;
      table.Channels[2 * S + 2].Value[q] = meanError;
      table.Channels[2 * S + 2].PointFlag[q] = 1;
    }
  }
  table.RowCount = q;
  if (appendStar) {
    table.ChannelMark[2 * S + 1] = table.ChannelMark[2 * S + 2] = true;
    table.ShownChannels = 2 * S + 2;
    // The appended pair is part of the table: saved and shown like the others.
    table.ChannelCount = std::max(table.ChannelCount, 2 * S + 2);
  }
  return result;
}

}  // namespace zet::reduction
