#include "analysis/pdm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/near.h"

namespace zet::analysis {
namespace {

using testing::Near;

// Stellingwerf's theta written out point by point for one frequency: each cover j has the bins
// [(b + j/C)/B, (b + 1 + j/C)/B) of phase, each bin's scatter about its own weighted mean.
Real BruteForceTheta(const ChannelPoints& p, Real nu, int bins, int covers) {
  Real tFirst = p.Time[0];
  for (int i = 0; i < p.Count; ++i) tFirst = std::min(tFirst, p.Time[i]);
  Real weights = 0, mean = 0;
  for (int i = 0; i < p.Count; ++i) {
    weights += p.Weight[i];
    mean += p.Weight[i] * p.Value[i];
  }
  mean /= weights;
  Real total = 0;
  for (int i = 0; i < p.Count; ++i)
    total += p.Weight[i] * (p.Value[i] - mean) * (p.Value[i] - mean);
  Real within = 0;
  long long freedom = 0;
  for (int j = 0; j < covers; ++j)
    for (int b = 0; b < bins; ++b) {
      std::vector<int> members;
      for (int i = 0; i < p.Count; ++i) {
        const Real u = nu * (p.Time[i] - tFirst);
        const Real phase = u - std::floor(u);
        long long at =
            static_cast<long long>(std::floor(phase * bins - static_cast<Real>(j) / covers));
        at = ((at % bins) + bins) % bins;
        if (at == b) members.push_back(i);
      }
      if (members.empty()) continue;
      Real w = 0, m = 0;
      for (const int i : members) {
        w += p.Weight[i];
        m += p.Weight[i] * p.Value[i];
      }
      m /= w;
      for (const int i : members) within += p.Weight[i] * (p.Value[i] - m) * (p.Value[i] - m);
      freedom += static_cast<long long>(members.size()) - 1;
    }
  if (freedom == 0) return 1;
  return (within / freedom) / (total / (p.Count - 1));
}

// A sawtooth of period 0.61 with some scatter, sampled unevenly, optionally in three nights
// with gaps between them, optionally with errors that weight the points.
ChannelPoints Sawtooth(int count, bool weighted, bool gaps) {
  ChannelPoints p;
  unsigned state = 12345;
  auto draw = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<Real>((state >> 8) & 0xFFFF) / 65536;
  };
  for (int i = 0; i < count; ++i) {
    Real t = 2455000 + 9.0L * i / count + 0.01L * draw();
    if (gaps) t += 20 * (3 * i / count);
    const Real phase = std::fmod((t - 2455000) / 0.61L, 1.0L);
    p.Time.push_back(t);
    p.Value.push_back(12 + 0.8L * phase + 0.05L * draw());
    p.Weight.push_back(weighted ? 1 / std::pow(0.02L + 0.05L * draw(), 2) : 1);
  }
  p.Count = count;
  return p;
}

struct Case {
  int Bins, Covers;
  bool Weighted, Gaps;
};
const Case Cases[] = {
    {10, 1, false, false}, {5, 3, false, false}, {8, 2, true, false},
    {10, 1, false, true},  {20, 4, true, true},  {2, 1, true, false},
};

TEST(Pdm, AgreesWithStellingwerfsDefinitionPointByPoint) {
  PeriodogramSettings grid;
  grid.MinPeriod = 0.3L;
  grid.MaxPeriod = 2;
  grid.FrequencyCount = 150;
  for (const Case& c : Cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.Bins << " bins, " << c.Covers << " covers" << (c.Weighted ? ", weighted" : "")
                 << (c.Gaps ? ", gaps" : ""));
    const ChannelPoints p = Sawtooth(160, c.Weighted, c.Gaps);
    const FrequencyGrid frequencies = GridOf(grid);
    for (const int threads : {1, 4}) {
      const std::vector<Real> theta = PdmTheta(p, frequencies, {c.Bins, c.Covers}, {threads});
      ASSERT_EQ(theta.size(), static_cast<std::size_t>(frequencies.Count));
      for (int k = 0; k < frequencies.Count; ++k) {
        const Real expected = BruteForceTheta(p, frequencies.Frequency(k), c.Bins, c.Covers);
        ASSERT_TRUE(Near(theta[k], expected, 1e-9L * expected)) << "frequency " << k;
      }
    }
  }
}

TEST(Pdm, LowestThetaAtTheSawtoothPeriod) {
  const ChannelPoints p = Sawtooth(300, false, true);
  PeriodogramSettings grid;
  grid.MinPeriod = 0.4L;
  grid.MaxPeriod = 1;
  grid.FrequencyCount = 3000;
  const FrequencyGrid frequencies = GridOf(grid);
  const std::vector<Real> theta = PdmTheta(p, frequencies, {10, 2}, {2});
  int best = 0;
  for (int k = 1; k < frequencies.Count; ++k)
    if (theta[k] < theta[best]) best = k;
  EXPECT_TRUE(Near(1 / frequencies.Frequency(best), 0.61L, 0.001L));
  EXPECT_LT(theta[best], 0.3L);
}

TEST(Pdm, DegenerateInputs) {
  const FrequencyGrid grid{TwoPi, TwoPi / 10, 5};
  // Two points, a bin each at most: no scatter within any bin can be measured.
  ChannelPoints two;
  two.Count = 2;
  two.Time = {0, 0.5L};
  two.Value = {1, 2};
  two.Weight = {1, 1};
  const std::vector<Real> theta = PdmTheta(two, grid, {10, 1}, {1});
  ASSERT_EQ(theta.size(), 5u);
  EXPECT_EQ(theta[0], 1);
  // No scatter at all, or too few points: nothing to compare with.
  ChannelPoints flat = two;
  flat.Value = {3, 3};
  EXPECT_TRUE(PdmTheta(flat, grid, {10, 1}, {1}).empty());
  two.Count = 1;
  EXPECT_TRUE(PdmTheta(two, grid, {10, 1}, {1}).empty());
  EXPECT_FALSE(PdmRefusal({1, 1}).empty());
  EXPECT_FALSE(PdmRefusal({10, 0}).empty());
  EXPECT_TRUE(PdmRefusal({10, 3}).empty());
}

}  // namespace
}  // namespace zet::analysis
