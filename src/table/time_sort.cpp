// SortByTime. The rows end exactly where the Shell passes with the gaps 1, 4, 13, 40, ... put
// them, equal times included, but the passes themselves run only when two times are equal:
// sorted rows stay, strictly decreasing rows are reversed, and other rows are ordered by a radix
// sort of their times (with distinct times every sort gives the same order). Equal times are
// ordered by the passes on the ranks of the times, which compare exactly as the times do.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "base/thread_pool.h"
#include "table/observation_table.h"

namespace zet::table {
namespace {

// Rows per piece of the work handed to a core; a shorter table is sorted on one core, where
// waking the helpers would cost more than the work.
constexpr int PieceRows = 1 << 15;

// The x86 extended format: a 64-bit significand with an explicit integer bit, then the sign and
// a 15-bit exponent. Only there are the times turned into integer keys.
constexpr bool ExtendedFormat =
    std::numeric_limits<Real>::digits == 64 && std::numeric_limits<Real>::max_exponent == 16384;

// A time as integers that order as the times compare, with its row.
struct RowKey {
  std::uint64_t Low;   // the significand
  std::uint32_t High;  // sign and exponent
  std::uint32_t Row;
};

bool SameKey(const RowKey& a, const RowKey& b) {
  return a.High == b.High && a.Low == b.Low;
}

// False for a NaN and for encodings arithmetic never makes (unnormals, pseudo-denormals): they
// compare unordered or equal to another encoding, so no key orders them.
bool KeyOf(Real time, int row, RowKey& key) {
  std::uint64_t significand;
  std::uint16_t signExponent;
  std::memcpy(&significand, &time, sizeof significand);
  std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&time) + 8,
              sizeof signExponent);
  const unsigned exponent = signExponent & 0x7FFFu;
  const bool integerBit = (significand >> 63) != 0;
  if (exponent == 0x7FFFu) {
    if (significand != std::uint64_t{1} << 63) return false;  // only the infinities
  } else if (integerBit != (exponent != 0)) {
    return false;
  }
  if (exponent == 0 && significand == 0) signExponent = 0;  // -0 equals +0
  if (signExponent & 0x8000u) {
    key.High = ~signExponent & 0xFFFFu;
    key.Low = ~significand;
  } else {
    key.High = signExponent | 0x8000u;
    key.Low = significand;
  }
  key.Row = static_cast<std::uint32_t>(row);
  return true;
}

// The radix sort's digits: eight of ten bits cover the 80 bits of (High, Low).
constexpr int DigitBits = 10;
constexpr int Digits = 8;
constexpr unsigned DigitValues = 1u << DigitBits;

unsigned DigitOf(const RowKey& key, int digit) {
  const int shift = DigitBits * digit;
  const std::uint64_t bits = shift >= 64 ? std::uint64_t{key.High} >> (shift - 64)
                             : shift + DigitBits > 64
                                 ? key.Low >> shift | std::uint64_t{key.High} << (64 - shift)
                                 : key.Low >> shift;
  return static_cast<unsigned>(bits) & (DigitValues - 1);
}

using Counts = std::array<std::uint32_t, DigitValues>;

// The keys of rows 1..n in the order of a stable radix sort by (High, Low), a digit at a time from
// the lowest, pieces of the keys on up to `cores` threads; a digit that is the same in every key
// is skipped. False when a time has no key.
bool SortedKeys(const std::vector<Real>& time, int n, std::vector<RowKey>& keys, int cores) {
  const int pieces = std::clamp(n / PieceRows, 1, 64);
  const int threads = pieces > 1 ? cores : 1;
  auto begin = [&](int piece) { return static_cast<int>(static_cast<long>(n) * piece / pieces); };
  // counts[piece * Digits + digit]: how often each value of the digit occurs in the piece.
  std::vector<Counts> counts(static_cast<std::size_t>(pieces) * Digits, Counts{});
  std::vector<std::uint8_t> keyed(pieces, 1);
  keys.resize(n);
  base::ParallelFor(pieces, threads, [&](int piece) {
    Counts* count = &counts[static_cast<std::size_t>(piece) * Digits];
    for (int i = begin(piece); i < begin(piece + 1); ++i) {
      if (!KeyOf(time[i + 1], i + 1, keys[i])) {
        keyed[piece] = 0;
        return;
      }
      for (int d = 0; d < Digits; ++d) ++count[d][DigitOf(keys[i], d)];
    }
  });
  if (std::find(keyed.begin(), keyed.end(), 0) != keyed.end()) return false;

  std::vector<bool> constant(Digits);
  for (int d = 0; d < Digits; ++d) {
    const unsigned first = DigitOf(keys[0], d);
    std::uint64_t same = 0;
    for (int piece = 0; piece < pieces; ++piece)
      same += counts[static_cast<std::size_t>(piece) * Digits + d][first];
    constant[d] = same == static_cast<std::uint64_t>(n);
  }
  std::vector<RowKey> moved(n);
  bool counted = true;  // the counts describe the keys as they now stand
  for (int d = 0; d < Digits; ++d) {
    if (constant[d]) continue;
    auto count = [&](int piece) -> Counts& {
      return counts[static_cast<std::size_t>(piece) * Digits + d];
    };
    if (!counted) {
      base::ParallelFor(pieces, threads, [&](int piece) {
        Counts& c = count(piece);
        c.fill(0);
        for (int i = begin(piece); i < begin(piece + 1); ++i) ++c[DigitOf(keys[i], d)];
      });
    }
    // Each piece writes its keys of one digit value after those of the earlier pieces.
    std::uint32_t start = 0;
    for (unsigned v = 0; v < DigitValues; ++v)
      for (int piece = 0; piece < pieces; ++piece) start += std::exchange(count(piece)[v], start);
    base::ParallelFor(pieces, threads, [&](int piece) {
      Counts& next = count(piece);
      for (int i = begin(piece); i < begin(piece + 1); ++i)
        moved[next[DigitOf(keys[i], d)]++] = keys[i];
    });
    keys.swap(moved);
    counted = false;
  }
  return true;
}

// The passes: item i moves back past every earlier item (at gap h) that is strictly after it.
// The items k, k + h, k + 2h, ... of one pass form a chain that no other chain touches, so a
// pass of a long table is spread over the cores: a wide one in ranges of chains taken row by row
// of h items, a narrow one chain by chain (each chain keeps its own order either way).
template <typename Item, typename After>
void ShellPasses(std::vector<Item>& items, int n, After after, int cores) {
  constexpr int ChainsPerPiece = 32;
  constexpr int WidePass = 8 * ChainsPerPiece;
  auto insert = [&](int i, int h) {
    const Item moving = items[i];
    int j = i - h;
    for (; j >= 1 && after(items[j], moving); j -= h) items[j + h] = items[j];
    items[j + h] = moving;
  };
  int h = 1;
  while (h < n / 9) h = 3 * h + 1;
  for (; h >= 1; h /= 3) {
    const int threads = n > PieceRows && h > 1 ? cores : 1;
    if (h < WidePass) {
      base::ParallelFor(h, threads, [&](int chain) {
        for (int i = chain + 1 + h; i <= n; i += h) insert(i, h);
      });
      continue;
    }
    const int pieces = std::min(h / ChainsPerPiece, 64);
    base::ParallelFor(pieces, threads, [&](int piece) {
      const int firstChain = static_cast<int>(static_cast<long>(h) * piece / pieces);
      const int endChain = static_cast<int>(static_cast<long>(h) * (piece + 1) / pieces);
      for (int row = h + 1; row <= n; row += h) {
        const int end = std::min(row + endChain, n + 1);
        for (int i = row + firstChain; i < end; ++i) insert(i, h);
      }
    });
  }
}

// order[p] = the row that moves to position p, for rows 1..n.
std::vector<int> ShellOrderOfTimes(const std::vector<Real>& time, int n, int cores) {
  struct TimeRow {
    Real Time;
    int Row;
  };
  std::vector<TimeRow> items(n + 1);
  for (int r = 1; r <= n; ++r) items[r] = {time[r], r};
  ShellPasses(
      items, n, [](const TimeRow& a, const TimeRow& b) { return !(a.Time <= b.Time); }, cores);
  std::vector<int> order(n + 1);
  for (int p = 1; p <= n; ++p) order[p] = items[p].Row;
  return order;
}

// The same order from keys sorted by the radix sort.
std::vector<int> OrderOfSortedKeys(const std::vector<RowKey>& keys, int n, int cores) {
  std::vector<int> order(n + 1);
  bool equalTimes = false;
  for (int p = 1; p < n && !equalTimes; ++p) equalTimes = SameKey(keys[p - 1], keys[p]);
  if (!equalTimes) {
    for (int p = 1; p <= n; ++p) order[p] = static_cast<int>(keys[p - 1].Row);
    return order;
  }
  // Rank in the high half, row in the low half: eight bytes an item instead of the time's
  // sixteen and an integer comparison.
  std::vector<std::uint64_t> items(n + 1);
  std::uint64_t rank = 0;
  for (int p = 0; p < n; ++p) {
    if (p > 0 && !SameKey(keys[p - 1], keys[p])) ++rank;
    items[keys[p].Row] = rank << 32 | keys[p].Row;
  }
  ShellPasses(
      items, n, [](std::uint64_t a, std::uint64_t b) { return (a >> 32) > (b >> 32); }, cores);
  for (int p = 1; p <= n; ++p) order[p] = static_cast<int>(items[p] & 0xFFFFFFFFu);
  return order;
}

std::vector<int> SortedOrder(const std::vector<Real>& time, int n, int cores) {
  if constexpr (ExtendedFormat) {
    std::vector<RowKey> keys;
    if (SortedKeys(time, n, keys, cores)) return OrderOfSortedKeys(keys, n, cores);
  }
  return ShellOrderOfTimes(time, n, cores);
}

// Calls real(column) for Time, SavedTime and the value column of every loaded channel and
// flags(column) for their flag columns, on up to `threads` cores for a long table.
void ForEveryColumn(ObservationTable& table, int threads,
                    const std::function<void(std::vector<Real>&)>& real,
                    const std::function<void(std::vector<std::uint8_t>&)>& flags) {
  const int channels = table.ChannelCount;
  if (table.RowCount <= PieceRows) threads = 1;
  base::ParallelFor(2 + 2 * channels, threads, [&](int task) {
    if (task == 0) return real(table.Time);
    if (task == 1) return real(table.SavedTime);
    Channel& channel = table.Channels[1 + (task - 2) / 2];
    if (task % 2 == 0)
      real(channel.Value);
    else
      flags(channel.PointFlag);
  });
}

// Cells are moved as bytes: loading and storing an extended value through the floating-point
// unit costs more than the cache misses of a moved column.
template <typename T>
void MoveCell(T& to, const T& from) {
  std::memcpy(&to, &from, sizeof(T));
}

template <typename T>
void Reverse(std::vector<T>& column, int rowCount) {
  if (column.size() <= static_cast<std::size_t>(rowCount)) return;
  for (int low = 1, high = rowCount; low < high; ++low, --high) {
    T kept;
    MoveCell(kept, column[low]);
    MoveCell(column[low], column[high]);
    MoveCell(column[high], kept);
  }
}

template <typename T>
void Permute(std::vector<T>& column, const std::vector<int>& order, int rowCount) {
  if (column.size() <= static_cast<std::size_t>(rowCount)) return;
  // Left uninitialised: every element is written by the gather.
  const std::unique_ptr<T[]> sorted(new T[rowCount]);
  for (int p = 1; p <= rowCount; ++p) MoveCell(sorted[p - 1], column[order[p]]);
  std::memcpy(&column[1], sorted.get(), sizeof(T) * rowCount);
}

}  // namespace

void SortByTime(ObservationTable& table, int& cursorRow, base::Parallelism threads) {
  const int n = table.RowCount;
  if (n < 2) return;
  const std::vector<Real>& time = table.Time;
  bool increasing = true;  // not decreasing anywhere: no pass moves a row
  bool decreasing = true;  // strictly decreasing: the sorted order is the reverse
  for (int r = 1; r < n && (increasing || decreasing); ++r) {
    increasing = increasing && time[r] <= time[r + 1];
    decreasing = decreasing && time[r] > time[r + 1];
  }
  if (increasing) return;
  if (decreasing) {
    ForEveryColumn(
        table, threads.Threads, [n](std::vector<Real>& column) { Reverse(column, n); },
        [n](std::vector<std::uint8_t>& column) { Reverse(column, n); });
    if (cursorRow >= 1 && cursorRow <= n) cursorRow = n + 1 - cursorRow;
    return;
  }

  const std::vector<int> order = SortedOrder(time, n, threads.Threads);
  const int cursorSource = cursorRow;
  for (int p = 1; p <= n; ++p)
    if (order[p] == cursorSource) cursorRow = p;
  // Each column that moves holds a buffer of its size meanwhile: two at once are as fast as six
  // on a million rows, the memory bus being the limit, and hold a third of the memory.
  constexpr int ColumnsAtOnce = 2;
  ForEveryColumn(
      table, std::min(threads.Threads, ColumnsAtOnce),
      [&](std::vector<Real>& column) { Permute(column, order, n); },
      [&](std::vector<std::uint8_t>& column) { Permute(column, order, n); });
}

}  // namespace zet::table
