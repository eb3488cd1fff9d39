#include "analysis/extremum_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_settings.h"
#include "fit_table.h"
#include "support/near.h"

namespace zet::analysis {
namespace {

using zet::testing::Near;

// A short night: two maxima and a minimum with noise, Julian dates, one deleted point.
table::ObservationTable Night(int rows) {
  // A linear congruential generator with a fixed seed makes the noise repeat on every run. The
  // quotient below lies in [0, 1), so the noise stays in [-0.005, 0.005), small against the
  // amplitude of 0.2.
  std::uint64_t state = 777;
  auto noise = [&] {
    state = (1103515245u * state + 12345u) % (1ull << 31);
    return (static_cast<Real>(state) / (1ull << 31) - 0.5L) * 0.01L;
  };
  std::vector<Real> times(rows), values(rows);
  for (int i = 0; i < rows; ++i) {
    // The jitter term cycles through 0, 1, 2 times 0.0004, so the steps are 0.0025, 0.0025,
    // 0.0013: uneven, yet the times still increase strictly.
    times[i] = 2456789.3L + i * 0.0021L + 0.0004L * ((i * 7) % 3);
    values[i] = 11 + 0.2L * std::cos(TwoPi / 0.05L * (times[i] - 2456789.3L)) + noise();
  }
  // The lambda ignores its time argument and hands out the values in sequence, so they land in the
  // right rows only if it is called once per row, in row order.
  int at = 0;
  auto table = MakeTable(times, {[&](Real) { return values[at++]; }});
  // With 70 rows this takes out row 23, so some windows have to cope with a missing point.
  table.SetPresent(rows / 3, 1, false);
  return table;
}

// The running sums give the same candidates, in the same order, as fitting every window with
// the least-squares engine, whether the windows are searched in one band or in many (the sums
// carried from band to band).
TEST(FindExtremumCandidates, RunningSumsAgreeWithTheEngineWindowByWindow) {
  const auto table = Night(70);
  const auto direct = FindExtremumCandidates(table, SearchMethod::PointByPoint, {1});
  ASSERT_TRUE(direct);
  for (int band : {SearchBandWindows, 70, 1}) {
    SCOPED_TRACE(band);
    const auto fast = FindExtremumCandidates(table, SearchMethod::RunningSums, {3}, {}, band);
    ASSERT_TRUE(fast && direct);
    ASSERT_GT(direct->size(), 20u);
    ASSERT_EQ(fast->size(), direct->size());
    int maxima = 0;
    for (std::size_t k = 0; k < fast->size(); ++k) {
      SCOPED_TRACE(k);
      const ExtremumCandidate &a = (*fast)[k], &b = (*direct)[k];
      EXPECT_EQ(a.Window, b.Window);
      EXPECT_EQ(a.Start, b.Start);
      EXPECT_EQ(a.Maximum, b.Maximum);
      EXPECT_TRUE(Near(a.T, b.T, 1e-11L));
      EXPECT_TRUE(Near(a.Y, b.Y, 1e-12L));
      EXPECT_TRUE(Near(a.SigmaT, b.SigmaT, 1e-12L));
      EXPECT_TRUE(Near(a.SigmaY, b.SigmaY, 1e-12L));
      EXPECT_TRUE(Near(a.Significance / b.Significance, 1, 1e-9L));
      if (k > 0) {
        const ExtremumCandidate& before = (*fast)[k - 1];
        EXPECT_LE(before.Window, a.Window);
        if (before.Window == a.Window) {
          EXPECT_LT(before.Start, a.Start);
        }
      }
      maxima += a.Maximum;
    }
    EXPECT_GT(maxima, 0);
    EXPECT_LT(maxima, static_cast<int>(fast->size()));
  }
}

TEST(FindExtremumCandidates, TooFewRowsOrCancelledGiveNothing) {
  const auto small = Night(3);
  const auto none = FindExtremumCandidates(small, SearchMethod::RunningSums, {1});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  const auto table = Night(200);
  int asked = 0;
  const auto cancelled = FindExtremumCandidates(table, SearchMethod::RunningSums, {2},
                                                [&](int, int) { return ++asked < 2; });
  EXPECT_FALSE(cancelled);
}

// Builds C1 + C2 u + C3 u^2 with u = t - 100. The coefficient arrays are used from index 1, and a
// diagonal of 0.5 gives each coefficient the error sigma0 sqrt(0.5).
Parabola Vertex(Real c1, Real c2, Real c3, Real sigma0) {
  Parabola p;
  p.C[1] = c1, p.C[2] = c2, p.C[3] = c3;
  for (int j = 1; j <= 3; ++j) p.Inverse[j][j] = 0.5L;
  p.Sigma0 = sigma0;
  p.TMean = 100;
  return p;
}

// The vertex lies at u = -C2 / (2 C3), and the window 99..101 allows -1 < u < 1. C2 = -4 gives u =
// 2 and C2 = -2 gives u = 1, which is already rejected because the bounds are strict. In the two 3
// sigma cases the limit is 0.2002 or 0.1998 against |C3| = 0.2. The flat case has no vertex, and
// without scatter the ratio |C3| / sigma(C3) has no finite value, so neither yields a candidate.
TEST(CandidateOf, VertexInsideAndSignificantOnly) {
  struct Case {
    const char* Name;
    Parabola P;
    bool Candidate;
  };
  // sigma(C3) = sigma0 sqrt(0.5).
  const Case cases[] = {
      {"a minimum inside", Vertex(1, -0.4L, 1, 0.1L), true},
      {"vertex outside the window", Vertex(1, -4, 1, 0.1L), false},
      {"vertex on the window's edge", Vertex(1, -2, 1, 0.1L), false},
      {"|C3| just below 3 sigma", Vertex(1, 0, 0.2L, 0.2L / 3 / std::sqrt(0.5L) * 1.001L), false},
      {"|C3| just above 3 sigma", Vertex(1, 0, 0.2L, 0.2L / 3 / std::sqrt(0.5L) * 0.999L), true},
      {"flat", Vertex(1, 0.3L, 0, 0.1L), false},
      {"no scatter", Vertex(1, 0.3L, -1, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto candidate = CandidateOf(c.P, 99, 101, 7);
    ASSERT_EQ(candidate.has_value(), c.Candidate);
  }
  // Here u = 0.4 / 2 = 0.2, so T = 100.2 and Y = 1 - 0.08 + 0.04 = 0.96. The errors follow from
  // propagating independent coefficient errors: SigmaT = 0.1 sqrt(0.58) / 2 = 0.038079 and SigmaY
  // = 0.1 sqrt(0.5208) = 0.072166.
  const auto e = *CandidateOf(Vertex(1, -0.4L, 1, 0.1L), 99, 101, 7);
  EXPECT_TRUE(Near(e.T, 100.2L, 1e-15L));
  EXPECT_TRUE(Near(e.Y, 1 - 0.4L * 0.2L + 0.04L, 1e-15L));
  EXPECT_FALSE(e.Maximum);
  EXPECT_TRUE(Near(e.SigmaT, 0.1L * std::sqrt(0.5L + 4 * 0.2L * 0.2L * 0.5L) / 2, 1e-15L));
  EXPECT_TRUE(Near(e.SigmaY, 0.1L * std::sqrt(0.5L * (1 + 0.04L + 0.0016L)), 1e-15L));
  EXPECT_TRUE(Near(e.Significance, 1 / (0.1L * std::sqrt(0.5L)), 1e-12L));
  EXPECT_EQ(CandidateLine(e),
            "    100.200000  9.60000000000000E-0001   0.038079  0.072166 1.41421356237310E+0001 7 "
            "min");
  // The cleaned format differs from the raw one by a second space before the significance.
  EXPECT_EQ(CleanedLine(e),
            "    100.200000  9.60000000000000E-0001   0.038079  0.072166  1.41421356237310E+0001 "
            "7 min");
}

// Thinning looks at time and error; the tests below use Window as a tag that shows which input
// candidate survived.
CandidateKey At(std::int64_t microT, std::int64_t microSigma, int window = 5) {
  CandidateKey c;
  c.MicroT = microT;
  c.MicroSigmaT = microSigma;
  c.Window = window;
  return c;
}

std::vector<std::int64_t> Times(const std::vector<CandidateKey>& list) {
  std::vector<std::int64_t> times;
  for (const CandidateKey& c : list) times.push_back(c.MicroT);
  return times;
}

TEST(CleanCandidates, OverlappingCandidatesKeepTheMorePrecise) {
  using V = std::vector<std::int64_t>;
  // Two overlapping: the more precise stays.
  EXPECT_EQ(Times(CleanCandidates({At(1000, 30), At(1040, 20)}, {1})), (V{1040}));
  // Equal sigma_T: both stay.
  EXPECT_EQ(Times(CleanCandidates({At(1040, 25), At(1000, 25)}, {1})), (V{1000, 1040}));
  // Exactly touching (|dT| = sum of sigmas) is not closer: both stay, sorted by T.
  EXPECT_EQ(Times(CleanCandidates({At(1050, 30), At(1000, 20)}, {1})), (V{1000, 1050}));
  // A chain: the middle one is the most precise and removes both neighbours.
  EXPECT_EQ(Times(CleanCandidates({At(900, 95), At(1000, 10), At(1100, 95)}, {1})), (V{1000}));
}

// The sort by time is stable over the whole range of the keys: negative times, spreads of many
// digits, equal times in the order given.
TEST(CleanCandidates, SortsByTimeKeepingTheOrderOfEqualTimes) {
  using V = std::vector<int>;
  struct Case {
    const char* Name;
    std::vector<CandidateKey> In;
    V Windows;  // of the kept, in order
  };
  const std::int64_t Far = std::int64_t{1} << 50;
  const Case cases[] = {
      {"equal times",
       {At(7, 1, 1), At(5, 1, 2), At(7, 1, 3), At(5, 1, 4), At(7, 1, 5)},
       V{2, 4, 1, 3, 5}},
      {"negative and positive",
       {At(3, 1, 1), At(-3, 1, 2), At(0, 1, 3), At(-2048, 1, 4)},
       V{4, 2, 3, 1}},
      {"a wide spread",
       {At(Far, 1, 1), At(-Far, 1, 2), At(2049, 1, 3), At(Far, 1, 4), At(1, 1, 5)},
       V{2, 5, 3, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    V windows;
    for (const CandidateKey& k : CleanCandidates(c.In, {3})) windows.push_back(k.Window);
    EXPECT_EQ(windows, c.Windows);
  }
}

// Against the rule taken literally, pair by pair, on many random candidates.
TEST(CleanCandidates, AgreesWithThePairwiseRule) {
  std::uint64_t state = 4242;
  auto next = [&](int range) {
    state = (6364136223846793005ull * state + 1442695040888963407ull);
    return static_cast<std::int64_t>((state >> 33) % range);
  };
  for (int round = 0; round < 20; ++round) {
    std::vector<CandidateKey> list;
    const int count = 50 + static_cast<int>(next(400));
    for (int k = 0; k < count; ++k) list.push_back(At(next(100000), next(300), k));
    std::vector<CandidateKey> expected;
    for (const CandidateKey& a : list) {
      bool drop = false;
      for (const CandidateKey& b : list)
        if (&a != &b && std::llabs(a.MicroT - b.MicroT) < a.MicroSigmaT + b.MicroSigmaT &&
            b.MicroSigmaT < a.MicroSigmaT)
          drop = true;
      if (!drop) expected.push_back(a);
    }
    const std::vector<CandidateKey> kept = CleanCandidates(list, {1 + round % 4});
    ASSERT_EQ(kept.size(), expected.size());
    std::vector<int> keptWindows, expectedWindows;
    for (const auto& c : kept) keptWindows.push_back(c.Window);
    for (const auto& c : expected) expectedWindows.push_back(c.Window);
    std::sort(keptWindows.begin(), keptWindows.end());
    std::sort(expectedWindows.begin(), expectedWindows.end());
    EXPECT_EQ(keptWindows, expectedWindows);
    for (std::size_t k = 1; k < kept.size(); ++k) EXPECT_LE(kept[k - 1].MicroT, kept[k].MicroT);
  }
}

// Thinned in parts along T side by side (many equal times, so parts meet inside groups of
// them) as by one sweep.
TEST(CleanCandidates, PartsAlongTimeAgreeWithOneSweep) {
  std::uint64_t state = 99;
  auto next = [&](int range) {
    state = (6364136223846793005ull * state + 1442695040888963407ull);
    return static_cast<std::int64_t>((state >> 33) % range);
  };
  std::vector<CandidateKey> list;
  for (int k = 0; k < 40000; ++k) list.push_back(At(next(30000), next(40), k));
  const std::vector<CandidateKey> one = CleanCandidates(list, {1});
  ASSERT_GT(one.size(), 100u);
  ASSERT_LT(one.size(), list.size() / 2);
  for (int threads : {2, 5, 8}) {
    SCOPED_TRACE(threads);
    const std::vector<CandidateKey> parts = CleanCandidates(list, {threads});
    ASSERT_EQ(parts.size(), one.size());
    for (std::size_t k = 0; k < one.size(); ++k) EXPECT_EQ(parts[k].Window, one[k].Window);
  }
}

// What the search gives: the candidate text of both kinds, whether it was told all were given,
// and the cleaned lines of the kept ones.
struct Searched {
  std::string Text[2];
  int Done = 0;
  std::string Cleaned[2];
  std::optional<SearchOutcome> Outcome;
};
Searched Search(const table::ObservationTable& table, int threads, int bandWindows) {
  Searched searched;
  CandidateSink sink;
  sink.Lines = [&searched](int kind, const std::string& text) { searched.Text[kind] += text; };
  sink.Done = [&searched] { ++searched.Done; };
  searched.Outcome = SearchExtremum(table, sink, {threads}, {}, bandWindows);
  if (searched.Outcome)
    for (int kind = 0; kind < 2; ++kind)
      for (const ExtremumCandidate& c : searched.Outcome->Kept[kind])
        searched.Cleaned[kind] += CleanedLine(c) + "\r\n";
  return searched;
}

TEST(SearchExtremum, GivesTheCandidateLinesAndTheKeptCandidates) {
  const auto table = Night(70);
  const Searched searched = Search(table, 2, SearchBandWindows);
  ASSERT_TRUE(searched.Outcome);
  const SearchOutcome& outcome = *searched.Outcome;
  EXPECT_EQ(searched.Done, 1);
  const auto candidates = *FindExtremumCandidates(table, SearchMethod::RunningSums, {1});
  std::string maxima, minima;
  for (const ExtremumCandidate& c : candidates)
    (c.Maximum ? maxima : minima) += CandidateLine(c) + "\r\n";
  EXPECT_EQ(searched.Text[0], maxima);
  EXPECT_EQ(searched.Text[1], minima);
  EXPECT_EQ(static_cast<int>(outcome.Kept[0].size()), outcome.CleanMaxima);
  EXPECT_EQ(static_cast<int>(outcome.Kept[1].size()), outcome.CleanMinima);
  EXPECT_GT(outcome.CleanMaxima, 0);
  EXPECT_LT(outcome.CleanMaxima, outcome.Maxima);
  EXPECT_GT(outcome.CleanMinima, 0);
  EXPECT_NE(searched.Cleaned[0].find(" max\r\n"), std::string::npos);
  EXPECT_EQ(searched.Cleaned[1].find(" max"), std::string::npos);
}

TEST(SearchExtremum, CancelledGivesNothingAndIsNotDone) {
  CandidateSink sink;
  int done = 0;
  sink.Lines = [](int, const std::string&) {};
  sink.Done = [&done] { ++done; };
  EXPECT_FALSE(SearchExtremum(Night(70), sink, {2}, [](int, int) { return false; }));
  EXPECT_EQ(done, 0);
}

// Bands of a few windows give the same lines as one band.
TEST(SearchExtremum, SmallBandsGiveTheSameLines) {
  const auto table = Night(90);
  const Searched one = Search(table, 4, SearchBandWindows);
  const Searched many = Search(table, 3, 40);
  ASSERT_TRUE(one.Outcome && many.Outcome);
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_GT(one.Text[kind].size(), 100u);
    EXPECT_EQ(many.Text[kind], one.Text[kind]);
    EXPECT_GT(one.Cleaned[kind].size(), 10u);
    EXPECT_EQ(many.Cleaned[kind], one.Cleaned[kind]);
  }
}

}  // namespace
}  // namespace zet::analysis
