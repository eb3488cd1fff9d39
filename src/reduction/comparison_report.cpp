#include "reduction/comparison_report.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "reduction/parallel_lines.h"

namespace zet::reduction {

namespace {

// A variance shown as a standard deviation that keeps its sign.
Real SignedRoot(Real q) {
  return q > 0 ? std::sqrt(q) : q < 0 ? -std::sqrt(-q) : 0;
}

std::string Fixed(Real x, int width, int decimals) {
  return base::FixedText(x, width, decimals);
}

}  // namespace

void WriteLightCurveReport(base::ReplacingFile& file, const CompleteRows& rows,
                           const ComparisonSolution& solution, const ComparisonStar& settings,
                           base::Parallelism threads) {
  const int n = rows.Channels;
  const int c = settings.ComparisonChannel;
  std::array<Real, MaxChannels> shift{};
  for (int j = 1; j <= n; ++j)
    shift[j - 1] = solution.ChannelMean[j] - solution.ChannelMean[c] + settings.ComparisonMagnitude;
  WriteRowLines(file, 0, rows.Count - 1, threads, [&](int k, std::string& out) {
    Real y[MaxChannels];
    rows.Centred(k, y);
    const Real m = rows.M[k];
    base::AppendFixed(out, rows.TimeOf(k), 11, 5);
    for (int j = 0; j < n; ++j) base::AppendFixed(out, y[j] - m + shift[j], 8, 4);
    base::AppendFixed(out, m, 8, 4);
    base::AppendFixed(out, rows.E[k], 8, 4);
    out += "\r\n";
  });
}

void WriteStatReport(base::ReplacingFile& file, const CompleteRows& rows,
                     const ComparisonSolution& solution, const ComparisonStar& settings) {
  const int n = rows.Channels;
  const int c = settings.ComparisonChannel;
  const int K = rows.Count;
  // Each channel against the comparison channel, all channels in one walk over the rows.
  std::array<Real, MaxChannels> sums{}, squares{};
  Real y[MaxChannels];
  for (int k = 0; k < K; ++k) {
    rows.Centred(k, y);
    for (int j = 0; j < n; ++j) {
      const Real d = y[j] - y[c - 1];
      sums[j] += d;
      squares[j] += d * d;
    }
  }
  std::string line;
  for (int j = 1; j <= n; ++j) {
    const Real a = sums[j - 1] / K;
    const Real q = K > 1 ? std::max<Real>((squares[j - 1] - a * a * K) / (K - 1), 0) : 0;
    const Real s = std::sqrt(q);
    line = std::to_string(j) + " ";
    base::AppendFixed(
        line, a + solution.ChannelMean[j] - solution.ChannelMean[c] + settings.ComparisonMagnitude,
        11, 5);
    base::AppendFixed(line, s, 11, 5);
    base::AppendFixed(line, s / std::sqrt(static_cast<Real>(K)), 11, 5);
    file.WriteLine(line);
  }
}

void WriteFinReport(base::ReplacingFile& file, const table::ObservationTable& table,
                    const ComparisonStar& settings, const ComparisonSolution& solution,
                    const LightCurveOutcome& curve, base::Parallelism threads) {
  const int n = std::clamp(table.ShownChannels, 0, MaxChannels);
  const int c = settings.ComparisonChannel;
  const Real meanC = solution.ChannelMean[c];
  std::string head;
  for (int j = 1; j <= n; ++j) base::AppendFixed(head, solution.Weight[j], 8, 5);
  base::AppendFixed(head, solution.CompleteRowCount, 3, 0);
  file.WriteLine(head);
  WriteRowLines(file, 1, table.RowCount, threads, [&](int r, std::string& out) {
    const Real S = curve.Deviation[r], e = curve.Error[r];
    base::AppendFixed(out, table.Time[r], 11, 5);
    for (int j = 1; j <= n; ++j) base::AppendFixed(out, table.Channels[j].Value[r], 9, 4);
    base::AppendFixed(out, S + meanC, 8, 4);
    base::AppendFixed(out, e, 8, 4);
    base::AppendFixed(out, meanC, 8, 4);
    base::AppendFixed(out, c, 3, 0);
    base::AppendFixed(out, S, 8, 4);
    base::AppendFixed(out, e, 8, 4);
    out += "\r\n";
  });
}

void WriteTwoComparisonReport(base::ReplacingFile& file, const TwoComparisonResult& result) {
  const std::array<Real, 3>&mu = result.Mean, &sigma = result.Sigma;
  const int K = result.K;
  file.WriteLine(file.FileName());
  file.WriteLine("number of non-zero obs=" + std::to_string(K));
  file.WriteLine(
      "k difference +-        s(dif,O)  s^2(dif)  s(dif)    s1(dif)   s(star)   s1(star)");
  for (int l = 0; l < 3; ++l) {
    const Real meanE = result.MeanSquareError[l];
    std::string line = std::to_string(l + 1);
    for (Real x : {mu[l], sigma[l], std::sqrt(static_cast<Real>(K)) * sigma[l], meanE,
                   std::sqrt(meanE), std::sqrt(result.H[l]), SignedRoot(result.StarSquareError[l]),
                   SignedRoot(result.StarH[l])})
      base::AppendFixed(line, x, 10, 6);
    file.WriteLine(line);
  }
  file.WriteLine("(V-C1)-(V-C2)+(C1-C2)=" + Fixed(mu[0] - mu[1] + mu[2], 10, 6) +
                 "   must be close to zero within errors");
  const Real hV = result.StarH[0], hC1 = result.StarH[1], hC2 = result.StarH[2];
  // A comparison star without scatter fixes the mean alone.
  const Real inverse = hC1 != 0 && hC2 != 0 ? 1 / hC1 + 1 / hC2 : 0;
  const Real X = inverse != 0 ? 1 / inverse : 0;
  const Real mc = result.ComparisonMagnitude;
  file.WriteLine("Estimated error for corrected V-C_1=" + Fixed(SignedRoot(X + hV), 10, 6));
  file.WriteLine("Estimated error for corrected   C_1=" + Fixed(SignedRoot(X), 10, 6));
  file.WriteLine("<Var>=" + Fixed(mc + mu[0], 10, 6) + " +- " + Fixed(sigma[0], 8, 6));
  file.WriteLine("<C1>=" + Fixed(mc, 10, 6) + " +-  0    (Default comparison)");
  file.WriteLine("<C2>=" + Fixed(mc - mu[2], 10, 6) + " +- " + Fixed(sigma[2], 8, 6) +
                 "  (check star)");
}

void WriteTwoComparisonCurve(base::ReplacingFile& file, const TwoComparisonResult& result) {
  std::string line;
  for (const TwoComparisonResult::Point& point : result.Curve) {
    line.clear();
    base::AppendFixed(line, point.Time, 11, 5);
    line += ' ';
    base::AppendFixed(line, point.Value, 8, 5);
    line += ' ';
    base::AppendFixed(line, point.Error, 8, 5);
    file.WriteLine(line);
  }
}

void WriteMultiStarReport(base::ReplacingFile& file, const MultiStarResult& result,
                          const table::ObservationTable& table) {
  const int S = result.Stars;
  file.WriteLine(file.FileName());
  file.WriteLine(result.AllSimultaneous ? "Simultaneous \"comparison\" data only"
                                        : "All non-zero data without restrictions");
  file.WriteLine("number of stars=" + std::to_string(S) +
                 "  number of channels=" + std::to_string(result.Channels));
  file.WriteLine("number of times=" + std::to_string(result.Times));
  file.WriteLine("Main comparison =" + std::to_string(result.MainComparison) +
                 "  adopted magnitude=" + base::ExponentialText(result.ComparisonMagnitude));
  file.WriteLine("F=n: sig_O[x]^2 is the unbiased weighted variance of the n pairs");
  file.WriteLine(" i x_mean    sigO[x_m] sigC[x_m]  sig_O[x]  sig_C[x] xm[i]-xm[m]  n type");
  for (int i = 1; i <= S; ++i) {
    const MultiStarResult::Star& star = result.StarLines[i];
    std::string line = base::FixedText(i, 2, 0);
    for (Real x :
         {star.Mean, star.MeanSigmaO, star.MeanSigmaC, star.SigmaO, star.SigmaC, star.Difference})
      base::AppendFixed(line, x, 10, 6);
    line += ' ';
    base::AppendFixed(line, star.Pairs, 4, 0);
    base::AppendFixed(line, star.Comparison ? 1 : 0, 2, 0);
    file.WriteLine(line);
  }
  const std::string blank(10, ' ');
  std::string line;
  for (std::size_t k = 0; k < result.Frames.size(); ++k) {
    const int q = static_cast<int>(k) + 1;
    const MultiStarResult::Frame& frame = result.Frames[k];
    line.clear();
    base::AppendFixed(line, table.Time[q], 11, 5);
    line += ' ';
    for (int i = 1; i <= S; ++i) {
      line +=
          table.Present(q, 2 * i - 1) ? Fixed(table.Channels[2 * i - 1].Value[q], 10, 6) : blank;
      line += ' ';
      line += table.Present(q, 2 * i) ? Fixed(table.Channels[2 * i].Value[q], 10, 6) : blank;
      line += ' ';
    }
    base::AppendFixed(line, frame.Artificial, 10, 6);
    line += ' ';
    base::AppendFixed(line, frame.Error, 10, 6);
    line += ' ';
    base::AppendFixed(line, frame.WeightSum, 10, 6);
    file.WriteLine(line);
  }
}

}  // namespace zet::reduction
