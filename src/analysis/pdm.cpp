#include "analysis/pdm.h"

#include <algorithm>
#include <cmath>

namespace zet::analysis {
namespace {

// Frequencies per task of the pool; a task keeps its own bins.
constexpr int PdmPiece = 256;

}  // namespace

std::string PdmRefusal(const PdmSettings& settings) {
  if (settings.Bins < 2 || settings.Bins > 1000) return "--bins: 2 to 1000 phase bins";
  if (settings.Covers < 1 || settings.Covers > 100) return "--covers: 1 to 100 covers";
  return "";
}

std::vector<Real> PdmTheta(const ChannelPoints& points, const FrequencyGrid& grid,
                           const PdmSettings& settings, base::Parallelism parallelism,
                           const GridProgress& progress) {
  const int n = points.Count;
  if (n < 2 || !PdmRefusal(settings).empty() || grid.Count <= 0) return {};
  Real weights = 0, mean = 0;
  for (int i = 0; i < n; ++i) {
    weights += points.Weight[i];
    mean += points.Weight[i] * points.Value[i];
  }
  mean /= weights;
  const Real tFirst = *std::min_element(points.Time.begin(), points.Time.end());
  // Centred values keep the one-pass sums of each bin from cancelling; the phases of double
  // times stay within 1e-11 of a cycle for spans of 1e4 periods.
  std::vector<double> dt(n), w(n), wx(n), wxx(n);
  Real total = 0;
  for (int i = 0; i < n; ++i) {
    const Real x = points.Value[i] - mean;
    dt[i] = static_cast<double>(points.Time[i] - tFirst);
    w[i] = static_cast<double>(points.Weight[i]);
    wx[i] = static_cast<double>(points.Weight[i] * x);
    wxx[i] = static_cast<double>(points.Weight[i] * x * x);
    total += points.Weight[i] * x * x;
  }
  if (!(total > 0)) return {};
  const int bins = settings.Bins, covers = settings.Covers, fine = bins * covers;
  const double sigma2 = static_cast<double>(total / (n - 1));
  std::vector<Real> theta(grid.Count);
  const int pieces = (grid.Count + PdmPiece - 1) / PdmPiece;
  const bool finished = RunPieces(pieces, parallelism, progress, [&](int piece) {
    // The sums of the B C fine bins; a bin of cover j is C neighbouring fine bins from j on.
    std::vector<int> count(fine);
    std::vector<double> sw(fine), swx(fine), swxx(fine);
    const int last = std::min(grid.Count, (piece + 1) * PdmPiece);
    for (int k = piece * PdmPiece; k < last; ++k) {
      const double nu = static_cast<double>(grid.Frequency(k));
      std::fill(count.begin(), count.end(), 0);
      std::fill(sw.begin(), sw.end(), 0.0);
      std::fill(swx.begin(), swx.end(), 0.0);
      std::fill(swxx.begin(), swxx.end(), 0.0);
      for (int i = 0; i < n; ++i) {
        const double u = nu * dt[i];
        int b = static_cast<int>((u - std::floor(u)) * fine);
        if (b >= fine) b = fine - 1;
        ++count[b];
        sw[b] += w[i];
        swx[b] += wx[i];
        swxx[b] += wxx[i];
      }
      double within = 0;
      long long occupied = 0;
      for (int j = 0; j < covers; ++j)
        for (int bin = 0; bin < bins; ++bin) {
          int c = 0;
          double a = 0, ax = 0, axx = 0;
          for (int f = bin * covers + j, e = f + covers; f < e; ++f) {
            const int at = f < fine ? f : f - fine;
            c += count[at];
            a += sw[at];
            ax += swx[at];
            axx += swxx[at];
          }
          if (c == 0) continue;
          ++occupied;
          if (c > 1) within += std::max(0.0, axx - ax * ax / a);
        }
      const long long freedom = static_cast<long long>(covers) * n - occupied;
      theta[k] = freedom > 0 ? static_cast<Real>(within / freedom / sigma2) : 1;
    }
  });
  if (!finished) return {};
  return theta;
}

}  // namespace zet::analysis
