#include "table/table_digest.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "base/thread_pool.h"

namespace zet::table {

namespace {

// Two independent chains, so the processor mixes them side by side; words go to one or the
// other, always the same way for the same table.
class Digest {
 public:
  void Add(std::uint64_t first, std::uint64_t second) {
    first_ = Mix(first_, first);
    second_ = Mix(second_, second);
  }
  // Only the bytes that hold the number: the padding of an 80-bit long double is arbitrary.
  // `tag` tells a present value from an absent cell and from the other kinds of words.
  void Add(Real value, std::uint64_t tag) {
    constexpr std::size_t Significant = std::numeric_limits<Real>::digits == 64 ? 10 : sizeof(Real);
    unsigned char bytes[sizeof(Real)] = {};
    std::memcpy(bytes, &value, sizeof(Real));
    std::uint64_t low = 0, high = 0;
    std::memcpy(&low, bytes, Significant < 8 ? Significant : 8);
    if (Significant > 8) std::memcpy(&high, bytes + 8, Significant - 8);
    Add(low, high ^ (tag << 32));
  }
  void Add(double value) {
    std::uint64_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    Add(word, 3);
  }
  std::uint64_t Value() const {
    const std::uint64_t both = Mix(first_, second_);
    return both ^ (both >> 31);
  }

 private:
  static std::uint64_t Mix(std::uint64_t state, std::uint64_t word) {
    state ^= word * 0x9E3779B97F4A7C15ULL;
    return ((state << 27) | (state >> 37)) * 0xFF51AFD7ED558CCDULL;
  }

  std::uint64_t first_ = 0x243F6A8885A308D3ULL;
  std::uint64_t second_ = 0x13198A2E03707344ULL;
};

constexpr std::uint64_t TimeTag = 1, PresentTag = 2, AbsentWord = 0xA65E7C3Dull;

Real TimeAt(const std::vector<Real>& column, int row) {
  return static_cast<std::size_t>(row) < column.size() ? column[row] : Real(0);
}

// Rows are digested a fixed run at a time, each run on its own chain, and the runs' digests
// chained in order: the digest is the same on any number of threads.
constexpr int RowsPerRun = 1 << 16;

// The times of rows first..last, or with `channel` >= 1 that channel's cells.
void AddRun(Digest& digest, const TableRows& rows, int channel, int first, int last) {
  if (channel == 0) {
    for (int r = first; r <= last; ++r) {
      digest.Add(TimeAt(rows.Time, r), TimeTag);
      digest.Add(TimeAt(rows.SavedTime, r), TimeTag);
    }
    return;
  }
  const Channel& column = rows.Channels[channel];
  // A column that does not exist, or ends early, holds no point there.
  const int stored = static_cast<int>(std::min(column.PointFlag.size(), column.Value.size()));
  const int held = std::min(last, stored - 1);
  const std::uint8_t* flags = column.PointFlag.data();
  const Real* values = column.Value.data();
  for (int r = first; r <= held; ++r) {
    if (flags[r] != 0)
      digest.Add(values[r], PresentTag);
    else
      digest.Add(AbsentWord, AbsentWord);
  }
  for (int r = std::max(held + 1, first); r <= last; ++r) digest.Add(AbsentWord, AbsentWord);
}

void AddRows(Digest& digest, const TableRows& rows, int rowCount, int channelCount,
             base::Parallelism threads) {
  const int runsPerColumn = (std::max(rowCount, 0) + RowsPerRun - 1) / RowsPerRun;
  const int runs = runsPerColumn * (channelCount + 1);
  std::vector<std::uint64_t> digests(runs);
  base::ParallelFor(runs, runs > 1 ? threads.Threads : 1, [&](int k) {
    Digest run;
    const int first = 1 + (k % runsPerColumn) * RowsPerRun;
    AddRun(run, rows, k / runsPerColumn, first, std::min(rowCount, first + RowsPerRun - 1));
    digests[k] = run.Value();
  });
  for (int k = 0; k < runs; ++k) digest.Add(digests[k], static_cast<std::uint64_t>(k));
}

}  // namespace

std::uint64_t DataDigest(const ObservationTable& table, base::Parallelism threads) {
  Digest digest;
  const int rows = std::min(table.RowCount, table.RowCapacity());
  const int channels = std::min(table.ChannelCount, MaxChannels);
  digest.Add(static_cast<std::uint64_t>(table.RowCount),
             static_cast<std::uint64_t>(table.ChannelCount));
  AddRows(digest, table, rows, channels, threads);
  for (int c = 1; c <= channels; ++c)
    for (int r = 1; r <= rows; ++r)
      if (table.Edited(r, c))
        digest.Add(static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(c));
  digest.Add(static_cast<std::uint64_t>(table.ErrorPairsOn), 4);
  if (table.ErrorPairsOn)
    for (const std::vector<double>& errors : table.ErrorValues)
      for (int r = 1; r <= rows; ++r)
        digest.Add(static_cast<std::size_t>(r) < errors.size() ? errors[r] : 0.0);
  if (table.SavedTable) AddRows(digest, *table.SavedTable, rows, channels, threads);
  return digest.Value();
}

}  // namespace zet::table
