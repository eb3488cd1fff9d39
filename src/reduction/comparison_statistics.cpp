/*
 * Turns (value, error) channel pairs into comparison-star statistics and text reports, through two
 * independent entry points. RunTwoComparisons walks the rows once to sum three differences, splits
 * their variances into one for each star, then walks the rows again to write the light curve with
 * the mean C1-C2 from the first walk. RunMultiStar gathers weighted differences from the main
 * comparison star in the solution's arrays, reduces them to the means mu, and needs these in its
 * last walk, which rewrites the table in place. Unusable input returns with a message before a
 * report is opened.
 */
#include "reduction/comparison_statistics.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/text_file.h"

namespace zet::reduction {

namespace {

// A variance shown as a standard deviation that keeps its sign.
Real SignedRoot(Real q) {
  // A variance solved from three measured ones can come out negative: -0.0004 is shown as -0.02,
  // where a plain square root would give NaN.
  return q > 0 ? std::sqrt(q) : q < 0 ? -std::sqrt(-q) : 0;
}

std::string Fixed(Real x, int width, int decimals) {
  return base::FixedText(x, width, decimals);
}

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

// The two walks select rows differently: the statistics need all six cells, the light curve needs
// one usable pair. A row can therefore appear in the curve without having entered the means.
StatisticsOutcome RunTwoComparisons(const table::ObservationTable& table,
                                    const ComparisonStar& settings,
                                    const std::string& documentPath) {
  StatisticsOutcome outcome;
  // The six channels must all be there: fewer active channels would read stale columns.
  if (table.ShownChannels < DifferenceChannels) {
    outcome.Message = TooFewDifferencesMessage;
    return outcome;
  }
  // For each difference: weighted sum, weighted sum of squares, sum of squared errors, sum of
  // weights.
  double A[3] = {}, B[3] = {}, E[3] = {}, W[3] = {};
  int K = 0;
  for (int r = 1; r <= table.RowCount; ++r) {
    bool used = true;
    // A cell of exactly 0 counts as missing. This also keeps a zero error out of the divisions by
    // e * e below.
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
  // Past this point K and the three weight sums are non-zero, so the divisions below are defined.
  if (K == 0) {
    outcome.Message = NoUsableDifferencesMessage;
    return outcome;
  }
  Real mu[3], sigma[3], meanE[3], H[3];
  for (int l = 0; l < 3; ++l) {
    mu[l] = A[l] / W[l];
    // Weighted mean square minus squared mean. Rounding can leave it slightly below 0 when the
    // values hardly differ, hence the clamp before the root is taken.
    const Real g = B[l] / W[l] - mu[l] * mu[l];
    meanE[l] = E[l] / K;
    // The harmonic mean of the squared errors, which lets precise rows dominate, while meanE is
    // the plain mean. Errors 0.01 and 0.02 give W = 12500, so H = 2 / 12500 = 0.00016 against
    // meanE = 0.00025.
    H[l] = K / W[l];
    sigma[l] = std::sqrt(std::max<Real>(g, 0) / H[l] / 1000000);
  }
  // The variances of V, C1 and C2 from those of the three differences.
  auto stars = [](const Real p[3]) {
    // The variance of a difference is the sum of the variances of its two independent stars, so
    // three sums are solved for three unknowns. Stars with 1, 2 and 3 give p = 3, 4, 5, and (3 + 4
    // - 5) / 2 = 1 returns the first.
    return std::array<Real, 3>{(p[0] + p[1] - p[2]) / 2, (p[0] - p[1] + p[2]) / 2,
                               (-p[0] + p[1] + p[2]) / 2};
  };
  const std::array<Real, 3> starE = stars(meanE), starH = stars(H);
  const Real mc = settings.ComparisonMagnitude;

  base::ReplacingFile report(WithoutExtension(documentPath) + "_Run2.txt");
  base::ReplacingFile curve(WithoutExtension(documentPath) + "_.dat");
  report.WriteLine(report.FileName());
  report.WriteLine("number of non-zero obs=" + std::to_string(K));
  report.WriteLine(
      "k difference +-        s(dif,O)  s^2(dif)  s(dif)    s1(dif)   s(star)   s1(star)");
  for (int l = 0; l < 3; ++l) {
    std::string line = std::to_string(l + 1);
    // The values follow the order of the heading above. The last two belong to star V, C1 or C2
    // for l = 0, 1, 2, not to the difference named by the row.
    for (Real x :
         {mu[l], sigma[l], std::sqrt(static_cast<Real>(K)) * sigma[l], meanE[l],
          std::sqrt(meanE[l]), std::sqrt(H[l]), SignedRoot(starE[l]), SignedRoot(starH[l])})
      base::AppendFixed(line, x, 10, 6);
    report.WriteLine(line);
  }
  // The three differences cancel for exact data. Each mean has its own weights, so a small
  // remainder is normal.
  report.WriteLine("(V-C1)-(V-C2)+(C1-C2)=" + Fixed(mu[0] - mu[1] + mu[2], 10, 6) +
                   "   must be close to zero within errors");
  const Real hV = starH[0], hC1 = starH[1], hC2 = starH[2];
  // A comparison star without scatter fixes the mean alone.
  const Real inverse = hC1 != 0 && hC2 != 0 ? 1 / hC1 + 1 / hC2 : 0;
  // Inverse-variance combination of C1 and C2: 0.0004 for both gives 1 / 5000 = 0.0002. The test
  // also covers variances of equal size and opposite sign, whose inverses cancel.
  const Real X = inverse != 0 ? 1 / inverse : 0;
  report.WriteLine("Estimated error for corrected V-C_1=" + Fixed(SignedRoot(X + hV), 10, 6));
  report.WriteLine("Estimated error for corrected   C_1=" + Fixed(SignedRoot(X), 10, 6));
  report.WriteLine("<Var>=" + Fixed(mc + mu[0], 10, 6) + " +- " + Fixed(sigma[0], 8, 6));
  report.WriteLine("<C1>=" + Fixed(mc, 10, 6) + " +-  0    (Default comparison)");
  // mu[2] is C1-C2, so subtracting it from the magnitude of C1 gives C2: 10 and -0.3 give 10.3.
  report.WriteLine("<C2>=" + Fixed(mc - mu[2], 10, 6) + " +- " + Fixed(sigma[2], 8, 6) +
                   "  (check star)");

  std::string line;
  for (int r = 1; r <= table.RowCount; ++r) {
    const Pair v1 = PairAt(table, r, 1), v2 = PairAt(table, r, 3);
    // A pair with the error 0 would take all the weight: it counts as not measured.
    const bool use1 = v1.Present && v1.Error != 0, use2 = v2.Present && v2.Error != 0;
    Real value = 0, error = 0;
    if (use1 && use2) {
      const Real w1 = 1 / (v1.Error * v1.Error), w2 = 1 / (v2.Error * v2.Error);
      // Subtracting the mean C1-C2 brings V-C2 onto the scale of V-C1 before averaging. With 0.98
      // +- 0.01, 1.2 +- 0.02 and mu[2] = 0.2, the weights are 10000 and 2500, the mean is 0.984,
      // and mc is added to it.
      value = (v1.Value * w1 + (v2.Value - mu[2]) * w2) / (w1 + w2) + mc;
      error = 1 / std::sqrt(w1 + w2);
    } else if (use1) {
      value = v1.Value + mc;
      error = v1.Error;
    } else if (use2) {
      value = v2.Value - mu[2] + mc;
      error = v2.Error;
    }
    // The error is still 0 only when neither pair was usable, because pairs with a zero error were
    // excluded above.
    if (error == 0) continue;
    line.clear();
    base::AppendFixed(line, table.Time[r], 11, 5);
    line += ' ';
    base::AppendFixed(line, value, 8, 5);
    line += ' ';
    base::AppendFixed(line, error, 8, 5);
    curve.WriteLine(line);
  }
  base::CommitAll({&report, &curve});
  outcome.Files = {report.FileName(), curve.FileName()};
  outcome.Message =
      "Resulting light curve (t, mag, +-)\nwas wriiten to a separate file \n" + curve.FileName();
  return outcome;
}

StatisticsOutcome RunMultiStar(table::ObservationTable& table, ComparisonStar& settings,
                               ComparisonSolution& solution, const std::string& dataFile,
                               bool allSimultaneous) {
  StatisticsOutcome outcome;
  const int n = std::clamp(table.ShownChannels, 0, MaxChannels);
  // An odd last channel has no error partner and forms no star: 7 channels give 3 stars.
  const int S = n / 2;
  std::array<bool, MaxChannels / 2 + 1> comparison{};
  int comparisons = 0;
  for (int i = 1; i <= S; ++i) {
    comparison[i] = !table.ChannelMark[2 * i - 1] && !table.ChannelMark[2 * i];
    comparisons += comparison[i] ? 1 : 0;
  }
  if (comparisons == 0) {
    outcome.Message = NoComparisonStarsMessage;
    return outcome;
  }
  if (auto refusal = CheckComparisonChannel(settings, S, "stars")) {
    outcome.Message = *refusal;
    return outcome;
  }
  // This is a star number here, not a channel number: star 2 has its cells in channels 3 and 4.
  const int c = settings.ComparisonChannel;
  const Real mc = settings.ComparisonMagnitude;
  // The entries serve as running sums below, so values left from an earlier run must be cleared
  // first.
  for (int j = 1; j <= n; ++j)
    solution.Weight[j] = solution.ChannelSigma[j] = solution.MeanSigmaFromChannel[j] =
        solution.ChannelMean[j] = 0;
  std::array<int, MaxChannels / 2 + 1> pairs{};  // n_i

  base::ReplacingFile report(ReportFileName(dataFile, "_stat2"));
  report.WriteLine(report.FileName());
  report.WriteLine(allSimultaneous ? "Simultaneous \"comparison\" data only"
                                   : "All non-zero data without restrictions");
  for (int r = 1; r <= table.RowCount; ++r) {
    if (allSimultaneous) {
      bool all = true;
      for (int i = 1; i <= S && all; ++i)
        all = !comparison[i] || (table.Present(r, 2 * i - 1) && table.Present(r, 2 * i));
      if (!all) continue;
    }
    const Pair main = PairAt(table, r, 2 * c - 1);
    // Every difference is taken from the main star, so a row without it adds nothing for any star.
    // The negated comparison also rejects a NaN error.
    if (!main.Present || !(main.Error > 0)) continue;
    for (int i = 1; i <= S; ++i) {
      const Pair star = PairAt(table, r, 2 * i - 1);
      if (!star.Present || !(star.Error > 0)) continue;
      // The variance of a difference is the sum of both variances: errors 0.03 and 0.04 give w = 1
      // / 0.0025 = 400. For the main star itself d is 0, so its mu is 0.
      const Real w = 1 / (star.Error * star.Error + main.Error * main.Error);
      const Real d = star.Value - main.Value;
      solution.Weight[2 * i] += w;
      solution.Weight[2 * i - 1] += w * d;
      solution.ChannelSigma[2 * i] += w * d * d;
      ++pairs[i];
    }
  }
  report.WriteLine("number of stars=" + std::to_string(S) +
                   "  number of channels=" + std::to_string(table.ShownChannels));
  report.WriteLine("number of times=" + std::to_string(table.RowCount));
  report.WriteLine("Main comparison =" + std::to_string(c) +
                   "  adopted magnitude=" + base::ExponentialText(mc));
  report.WriteLine("F=n: sig_O[x]^2 is the unbiased weighted variance of the n pairs");
  report.WriteLine(" i x_mean    sigO[x_m] sigC[x_m]  sig_O[x]  sig_C[x] xm[i]-xm[m]  n type");
  std::array<Real, MaxChannels / 2 + 1> mu{};
  for (int i = 1; i <= S; ++i) {
    // A star that never met the main one has no weight. P and mu then stay 0 and its line is still
    // written.
    const Real P = solution.Weight[2 * i] > 0 ? 1 / solution.Weight[2 * i] : 0;
    Real D = 0, f = 0;
    if (P > 0) {
      mu[i] = solution.Weight[2 * i - 1] * P;
      solution.Weight[2 * i - 1] = mu[i];
      const Real g = solution.ChannelSigma[2 * i] * P - mu[i] * mu[i];
      f = pairs[i] > 1 ? 1 / std::sqrt(static_cast<Real>(pairs[i] - 1)) : 0;
      // Scales the weighted variance by n / (n - 1): g = 0.0004 from 5 pairs becomes 0.0005. A
      // single pair gives 0, since f is 0.
      D = std::max<Real>(g * pairs[i] * f * f, 0);
    }
    // The even entries of ChannelSigma end up holding a variance; the report takes the root
    // itself.
    solution.ChannelSigma[2 * i] = D;
    std::string line = base::FixedText(i, 2, 0);
    for (Real x :
         {mu[i] + mc, std::sqrt(D) * f, std::sqrt(P) * f, std::sqrt(D), std::sqrt(P), mu[i]})
      base::AppendFixed(line, x, 10, 6);
    line += ' ';
    base::AppendFixed(line, pairs[i], 4, 0);
    base::AppendFixed(line, comparison[i] ? 1 : 0, 2, 0);
    report.WriteLine(line);
  }

  const bool appendStar = 2 * S + 2 <= MaxChannels;
  for (int j = 1; j <= 2 * S + (appendStar ? 2 : 0); ++j) table.UseChannel(j);
  const std::string blank(10, ' ');
  std::array<Pair, MaxChannels / 2 + 1> stars;
  int q = 0;
  std::string line;
  for (int r = 1; r <= table.RowCount; ++r) {
    for (int i = 1; i <= S; ++i) {
      // The row is copied before anything is written. Rows are compacted in place with q <= r, so
      // the target row can be the one being read, but never a later one.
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
    // The artificial star's value in this frame. With equal weights, 10.10 (mu 0) and 10.62 (mu
    // 0.5) give A = 10.11; for mc = 10 the first star then becomes 9.99.
    const Real A = sum / SW;
    ++q;
    const Real meanError = 1 / std::sqrt(SW);
    line.clear();
    base::AppendFixed(line, table.Time[r], 11, 5);
    line += ' ';
    // Taken before the writes below, because errorPresent looks at the live table and row q may be
    // row r.
    std::array<bool, MaxChannels / 2 + 1> errorShown{};
    for (int i = 1; i <= S; ++i) errorShown[i] = errorPresent(i);
    table.Time[q] = table.Time[r];
    table.SavedTime[q] = table.SavedTime[r];
    for (int i = 1; i <= S; ++i) {
      const Real y = stars[i].Value - A + mc;
      // The variance of the artificial star, 1 / SW, is added to the star's own: 0.03 squared plus
      // 0.0016 gives an error of 0.05.
      const Real err = std::sqrt(stars[i].Error * stars[i].Error + 1 / SW);
      line += stars[i].Present ? Fixed(y, 10, 6) : blank;
      line += ' ';
      line += errorShown[i] ? Fixed(err, 10, 6) : blank;
      line += ' ';
      table.Channels[2 * i - 1].Value[q] = y;
      // An absent value still gets a computed number in its cell; the flag 0 carries the absence
      // over to the new row.
      table.Channels[2 * i - 1].PointFlag[q] = stars[i].Present ? 1 : 0;
      table.Channels[2 * i].Value[q] = err;
      table.Channels[2 * i].PointFlag[q] = errorShown[i] ? 1 : 0;
    }
    base::AppendFixed(line, A, 10, 6);
    line += ' ';
    base::AppendFixed(line, meanError, 10, 6);
    line += ' ';
    base::AppendFixed(line, SW, 10, 6);
    report.WriteLine(line);
    if (appendStar) {
      table.Channels[2 * S + 1].Value[q] = A;
      table.Channels[2 * S + 1].PointFlag[q] = 1;
      table.Channels[2 * S + 2].Value[q] = meanError;
      table.Channels[2 * S + 2].PointFlag[q] = 1;
    }
  }
  // Shortened only after the walk, whose loop bound is the old row count.
  table.RowCount = q;
  if (appendStar) {
    // The marks keep the appended star from being taken as a comparison star by a later run.
    table.ChannelMark[2 * S + 1] = table.ChannelMark[2 * S + 2] = true;
    table.ShownChannels = 2 * S + 2;
    // The appended pair is part of the table: saved and shown like the others.
    table.ChannelCount = std::max(table.ChannelCount, 2 * S + 2);
  }
  report.Commit();
  outcome.Files = {report.FileName()};
  outcome.TableChanged = true;
  return outcome;
}

}  // namespace zet::reduction
