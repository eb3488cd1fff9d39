#include "analysis/extremum_thinning.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "base/thread_pool.h"

namespace zet::analysis {

namespace {

// The items of `pieces`, one piece after another, sorted stably by key(item), an unsigned
// integer: least significant digit first, 11 bits a pass, as many passes as the spread of the
// keys needs. Each piece is freed once the first pass took it.
template <typename Item, typename Key>
std::vector<Item> RadixSorted(std::vector<std::vector<Item>>& pieces, Key&& key) {
  std::size_t n = 0;
  std::uint64_t low = UINT64_MAX, high = 0;
  for (const auto& piece : pieces) {
    n += piece.size();
    for (const Item& item : piece) low = std::min(low, key(item)), high = std::max(high, key(item));
  }
  constexpr int Bits = 11;
  constexpr std::uint64_t Mask = (1u << Bits) - 1;
  std::vector<Item> items(n), other;
  std::size_t next[Mask + 2];
  auto count = [&](const std::vector<Item>& from, int shift) {
    for (const Item& item : from) ++next[(((key(item) - low) >> shift) & Mask) + 1];
  };
  auto scatter = [&](const std::vector<Item>& from, std::vector<Item>& to, int shift) {
    for (const Item& item : from) to[next[((key(item) - low) >> shift) & Mask]++] = item;
  };
  auto starts = [&] {
    for (std::uint64_t d = 1; d <= Mask; ++d) next[d] += next[d - 1];
  };
  // The first pass takes the pieces (all in one bucket when every key is the same).
  std::fill(std::begin(next), std::end(next), 0);
  for (const auto& piece : pieces) count(piece, 0);
  starts();
  for (auto& piece : pieces) {
    scatter(piece, items, 0);
    std::vector<Item>().swap(piece);
  }
  for (int shift = Bits; shift < 64 && ((high - low) >> shift) != 0; shift += Bits) {
    other.resize(n);
    std::fill(std::begin(next), std::end(next), 0);
    count(items, shift);
    starts();
    scatter(items, other, shift);
    items.swap(other);
  }
  return items;
}

// A signed value as an unsigned one of the same order.
std::uint64_t Ordered(std::int64_t v) {
  return static_cast<std::uint64_t>(v) ^ (std::uint64_t{1} << 63);
}

// a is dropped when some b with a strictly smaller sigma has |T_a - T_b| < s_a + s_b: for b not
// later than a when T_b + s_b > T_a - s_a (`Earlier`), for b later when T_b - s_b < T_a + s_a.
// Either is a sweep along T asking a running maximum (or minimum) over the sigmas below s_a, a
// Fenwick tree over the ranks of the distinct sigmas (rank 1..m).
class Sweep {
 public:
  Sweep(const std::vector<CandidateKey>& byTime, const std::vector<int>& rank, int m)
      : c_(byTime), rank_(rank), tree_(m + 1, INT64_MIN) {}

  // Marks the candidates first..last - 1 (whole groups of equal T) reached from earlier ones:
  // those before `first` that can reach any of them are taken in first.
  void Earlier(int first, int last, std::vector<char>& dropped) {
    std::int64_t lowest = INT64_MAX;  // the smallest T_a - s_a asked
    for (int k = first; k < last; ++k) lowest = std::min(lowest, c_[k].MicroT - c_[k].MicroSigmaT);
    for (int k = 0; k < first; ++k)
      if (c_[k].MicroT + c_[k].MicroSigmaT > lowest) Insert(k, c_[k].MicroT + c_[k].MicroSigmaT);
    for (int g = first; g < last;) {
      int end = g;
      while (end < last && c_[end].MicroT == c_[g].MicroT) ++end;
      // Equal times count on this side: inserted before they are asked.
      for (int k = g; k < end; ++k) Insert(k, c_[k].MicroT + c_[k].MicroSigmaT);
      for (int k = g; k < end; ++k) dropped[k] = Below(k) > c_[k].MicroT - c_[k].MicroSigmaT;
      g = end;
    }
  }

  // The same from the later ones, with -(T_b - s_b) > -(T_a + s_a).
  void Later(int first, int last, std::vector<char>& dropped) {
    std::int64_t highest = INT64_MIN;  // the largest T_a + s_a asked
    for (int k = first; k < last; ++k)
      highest = std::max(highest, c_[k].MicroT + c_[k].MicroSigmaT);
    const int n = static_cast<int>(c_.size());
    for (int k = last; k < n; ++k)
      if (c_[k].MicroT - c_[k].MicroSigmaT < highest) Insert(k, c_[k].MicroSigmaT - c_[k].MicroT);
    for (int g = last - 1; g >= first;) {
      int end = g;
      while (end >= first && c_[end].MicroT == c_[g].MicroT) --end;
      for (int k = g; k > end; --k) dropped[k] = Below(k) > -(c_[k].MicroT + c_[k].MicroSigmaT);
      for (int k = g; k > end; --k) Insert(k, c_[k].MicroSigmaT - c_[k].MicroT);
      g = end;
    }
  }

 private:
  void Insert(int k, std::int64_t v) {
    for (int r = rank_[k]; r < static_cast<int>(tree_.size()); r += r & -r)
      tree_[r] = std::max(tree_[r], v);
  }
  // The largest value inserted with a rank below candidate k's.
  std::int64_t Below(int k) const {
    std::int64_t best = INT64_MIN;
    for (int r = rank_[k] - 1; r > 0; r -= r & -r) best = std::max(best, tree_[r]);
    return best;
  }

  const std::vector<CandidateKey>& c_;
  const std::vector<int>& rank_;
  std::vector<std::int64_t> tree_;
};

}  // namespace

std::vector<CandidateKey> ThinnedCandidates(std::vector<std::vector<CandidateKey>>& pieces,
                                            int threads) {
  threads = std::max(threads, 1);
  const std::vector<CandidateKey> c =
      RadixSorted(pieces, [](const CandidateKey& k) { return Ordered(k.MicroT); });
  const int n = static_cast<int>(c.size());
  std::vector<int> rank(n);
  int m = 0;
  {
    std::vector<std::vector<std::uint64_t>> sigmas(1, std::vector<std::uint64_t>(n));
    for (int k = 0; k < n; ++k) sigmas[0][k] = Ordered(c[k].MicroSigmaT);
    std::vector<std::uint64_t> distinct = RadixSorted(sigmas, [](std::uint64_t s) { return s; });
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    m = static_cast<int>(distinct.size());
    constexpr int Chunk = 1 << 16;
    base::ParallelFor((n + Chunk - 1) / Chunk, threads, [&](int chunk) {
      for (int k = chunk * Chunk, end = std::min(n, k + Chunk); k < end; ++k)
        rank[k] = static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(),
                                                    Ordered(c[k].MicroSigmaT)) -
                                   distinct.begin()) +
                  1;
    });
  }
  // The sweeps in parts along T, side by side, each part's boundaries between groups of equal T.
  const int parts = std::max(1, std::min(threads, n / 4096));
  std::vector<int> bounds(parts + 1, n);
  bounds[0] = 0;
  for (int p = 1; p < parts; ++p) {
    int k = std::max(bounds[p - 1], static_cast<int>(static_cast<long long>(n) * p / parts));
    while (k > 0 && k < n && c[k].MicroT == c[k - 1].MicroT) ++k;
    bounds[p] = k;
  }
  std::vector<char> dropped[2] = {std::vector<char>(n, 0), std::vector<char>(n, 0)};
  base::ParallelFor(2 * parts, threads, [&](int task) {
    const int p = task / 2;
    Sweep sweep(c, rank, m);
    if (task % 2 == 0)
      sweep.Earlier(bounds[p], bounds[p + 1], dropped[0]);
    else
      sweep.Later(bounds[p], bounds[p + 1], dropped[1]);
  });
  std::vector<CandidateKey> kept;
  for (int k = 0; k < n; ++k)
    if (!dropped[0][k] && !dropped[1][k]) kept.push_back(c[k]);
  return kept;
}

}  // namespace zet::analysis
