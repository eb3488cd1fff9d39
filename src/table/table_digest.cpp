#include "table/table_digest.h"

#include <algorithm>
#include <cstring>
#include <limits>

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

void AddRows(Digest& digest, const TableRows& rows, int rowCount, int channelCount) {
  for (int r = 1; r <= rowCount; ++r) {
    digest.Add(TimeAt(rows.Time, r), TimeTag);
    digest.Add(TimeAt(rows.SavedTime, r), TimeTag);
  }
  for (int c = 1; c <= channelCount; ++c) {
    const Channel& channel = rows.Channels[c];
    // A column that does not exist, or ends early, holds no point there.
    const int stored = static_cast<int>(std::min(channel.PointFlag.size(), channel.Value.size()));
    const int last = std::min(rowCount, stored - 1);
    const std::uint8_t* flags = channel.PointFlag.data();
    const Real* values = channel.Value.data();
    for (int r = 1; r <= last; ++r) {
      if (flags[r] != 0)
        digest.Add(values[r], PresentTag);
      else
        digest.Add(AbsentWord, AbsentWord);
    }
    for (int r = std::max(last, 0) + 1; r <= rowCount; ++r) digest.Add(AbsentWord, AbsentWord);
  }
}

}  // namespace

std::uint64_t DataDigest(const ObservationTable& table) {
  Digest digest;
  const int rows = std::min(table.RowCount, table.RowCapacity());
  const int channels = std::min(table.ChannelCount, MaxChannels);
  digest.Add(static_cast<std::uint64_t>(table.RowCount),
             static_cast<std::uint64_t>(table.ChannelCount));
  AddRows(digest, table, rows, channels);
  for (int c = 1; c <= channels; ++c)
    for (int r = 1; r <= rows; ++r)
      if (table.Edited(r, c))
        digest.Add(static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(c));
  digest.Add(static_cast<std::uint64_t>(table.ErrorPairsOn), 4);
  if (table.ErrorPairsOn)
    for (const std::vector<double>& errors : table.ErrorValues)
      for (int r = 1; r <= rows; ++r)
        digest.Add(static_cast<std::size_t>(r) < errors.size() ? errors[r] : 0.0);
  if (table.SavedTable) AddRows(digest, *table.SavedTable, rows, channels);
  return digest.Value();
}

}  // namespace zet::table
