#include "table/table_digest.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zet::table {

namespace {

class Digest {
 public:
  void Add(std::uint64_t word) {
    state_ ^= word * 0x9E3779B97F4A7C15ULL;
    state_ = ((state_ << 27) | (state_ >> 37)) * 0xFF51AFD7ED558CCDULL;
  }
  // Only the bytes that hold the number: the padding of an 80-bit long double is arbitrary.
  void Add(Real value) {
    constexpr std::size_t Significant = std::numeric_limits<Real>::digits == 64 ? 10 : sizeof(Real);
    unsigned char bytes[sizeof(Real)] = {};
    std::memcpy(bytes, &value, sizeof(Real));
    std::uint64_t low = 0, high = 0;
    std::memcpy(&low, bytes, Significant < 8 ? Significant : 8);
    if (Significant > 8) std::memcpy(&high, bytes + 8, Significant - 8);
    Add(low);
    Add(high);
  }
  void Add(double value) {
    std::uint64_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    Add(word);
  }
  std::uint64_t Value() const { return state_ ^ (state_ >> 31); }

 private:
  std::uint64_t state_ = 0x243F6A8885A308D3ULL;
};

template <typename T>
T At(const std::vector<T>& column, int row) {
  return static_cast<std::size_t>(row) < column.size() ? column[row] : T{};
}

void AddRows(Digest& digest, const TableRows& rows, int rowCount, int channelCount) {
  for (int r = 1; r <= rowCount; ++r) {
    digest.Add(At(rows.Time, r));
    digest.Add(At(rows.SavedTime, r));
  }
  for (int c = 1; c <= channelCount; ++c) {
    const Channel& channel = rows.Channels[c];
    for (int r = 1; r <= rowCount; ++r) {
      const bool present = At(channel.PointFlag, r) != 0;
      digest.Add(static_cast<std::uint64_t>(present));
      if (present) digest.Add(At(channel.Value, r));
    }
  }
}

}  // namespace

std::uint64_t DataDigest(const ObservationTable& table) {
  Digest digest;
  const int rows = std::min(table.RowCount, table.RowCapacity());
  const int channels = std::min(table.ChannelCount, MaxChannels);
  digest.Add(static_cast<std::uint64_t>(table.RowCount));
  digest.Add(static_cast<std::uint64_t>(table.ChannelCount));
  AddRows(digest, table, rows, channels);
  for (int c = 1; c <= channels; ++c)
    for (int r = 1; r <= rows; ++r) digest.Add(static_cast<std::uint64_t>(table.Edited(r, c)));
  digest.Add(static_cast<std::uint64_t>(table.ErrorPairsOn));
  if (table.ErrorPairsOn)
    for (const std::vector<double>& errors : table.ErrorValues)
      for (int r = 1; r <= rows; ++r) digest.Add(At(errors, r));
  if (table.SavedTable) AddRows(digest, *table.SavedTable, rows, channels);
  return digest.Value();
}

}  // namespace zet::table
