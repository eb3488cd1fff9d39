#include "table/observation_table.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace zet::table {
namespace {

// Never shrinks. New elements are zero, so a new flag means absent and a new edit mark means
// unedited.
template <typename T>
void GrowTo(std::vector<T>& column, std::size_t size) {
  if (column.size() < size) column.resize(size);
}

// Swapping with an empty vector gives the memory back; clear would keep the capacity.
template <typename T>
void Release(std::vector<T>& column) {
  std::vector<T>().swap(column);
}

void LogDeletion(ObservationTable& table, int row, int channel, Real value) {
  // A full log forgets its oldest entry rather than the newest deletion.
  if (table.DeletionLog.size() >= static_cast<std::size_t>(MaxRows))
    table.DeletionLog.erase(table.DeletionLog.begin());
  table.DeletionLog.push_back({row, channel, value});
}

// The twin of a row while the phase curve holds every point twice.
int TwinRow(const ObservationTable& table, int row) {
  // With 10 rows the halves are 5 apart: row 3 pairs with 8, and row 8 with 3.
  int half = table.RowCount / 2;
  return 2 * row <= table.RowCount ? row + half : row - half;
}

// Example: at row 5 with row 8 the last visible, and 5 to 8 absent, the cursor runs to 8 and then
// back to 4 if that is present. When no cell is found it ends on row 1.
void SeatCursor(const ObservationTable& table, int& cursorRow, int cursorChannel,
                int lastVisibleRow) {
  if (table.RowCount < 1) {
    cursorRow = 1;
    return;
  }
  cursorRow = std::clamp(cursorRow, 1, table.RowCount);
  int forwardLimit = std::min(lastVisibleRow, table.RowCount);
  while (!table.Present(cursorRow, cursorChannel) && cursorRow < forwardLimit) ++cursorRow;
  while (!table.Present(cursorRow, cursorChannel) && cursorRow > 1) --cursorRow;
}

// Every column moves up over `row`, the real time with it.
void RemoveRow(ObservationTable& table, int row) {
  const int oldCount = table.RowCount;
  table.RowCount = oldCount - 1;
  auto shiftUp = [&](auto& column) {
    if (column.size() > static_cast<std::size_t>(oldCount))
      std::move(column.begin() + row + 1, column.begin() + oldCount + 1, column.begin() + row);
  };
  shiftUp(table.Time);
  shiftUp(table.SavedTime);
  for (int c = 1; c <= table.ChannelCount; ++c) {
    shiftUp(table.Channels[c].Value);
    shiftUp(table.Channels[c].PointFlag);
  }
  for (DeletionEntry& entry : table.DeletionLog) {
    if (entry.Row == row)
      entry.Value = 0;
    else if (entry.Row > row)
      --entry.Row;
  }
}

}  // namespace

void ObservationTable::ReserveRows(int rows, base::Parallelism threads) {
  std::size_t needed = static_cast<std::size_t>(rows) + 1;
  if (Time.size() >= needed) return;
  // Geometric growth, bounded by the capacity.
  std::size_t size = std::max<std::size_t>(needed, std::max<std::size_t>(1024, Time.size() * 2));
  size = std::min<std::size_t>(size, static_cast<std::size_t>(MaxRows) + 1);
  size = std::max(size, needed);
  // Each column is filled on its own: a million rows are a memory fill per column.
  std::vector<std::function<void()>> growths = {[&] { GrowTo(Time, size); },
                                                [&] { GrowTo(SavedTime, size); }};
  for (int c = 1; c <= MaxChannels; ++c) {
    if (!Channels[c].Value.empty()) {
      growths.push_back([this, c, size] { GrowTo(Channels[c].Value, size); });
      growths.push_back([this, c, size] { GrowTo(Channels[c].PointFlag, size); });
    }
    if (!EditMark[c].empty()) growths.push_back([this, c, size] { GrowTo(EditMark[c], size); });
  }
  const int count = static_cast<int>(growths.size());
  base::ParallelFor(count, size > (1u << 16) ? threads.Threads : 1, [&](int i) { growths[i](); });
}

void ObservationTable::UseChannel(int channel) {
  GrowTo(Channels[channel].Value, Time.size());
  GrowTo(Channels[channel].PointFlag, Time.size());
}

void ObservationTable::UseEditMarks(int channel) {
  GrowTo(EditMark[channel], Time.size());
}

void ResetTable(ObservationTable& table) {
  table.RowCount = 0;
  table.ChannelCount = 0;
  table.ShownChannels = 0;
  table.Times = TimeScale();
  table.Values = ValueKind::Unknown;
  Release(table.Time);
  Release(table.SavedTime);
  for (Channel& channel : table.Channels) {
    Release(channel.Value);
    Release(channel.PointFlag);
  }
}

void DeletePoint(ObservationTable& table, int& cursorRow, int cursorChannel, int lastVisibleRow,
                 bool phaseCurveOn) {
  if (cursorRow < 1 || cursorRow > table.RowCount || cursorChannel < 1 ||
      cursorChannel > MaxChannels)
    return;
  table.UseChannel(cursorChannel);
  Channel& channel = table.Channels[cursorChannel];
  // The value is logged and also stays in its column; only the flag makes the point absent.
  LogDeletion(table, cursorRow, cursorChannel, channel.Value[cursorRow]);
  channel.PointFlag[cursorRow] = 0;
  if (phaseCurveOn) {
    // The twin shows the same observation in the other half of the curve, so it disappears along
    // with the point.
    int twin = TwinRow(table, cursorRow);
    if (twin >= 1 && twin <= table.RowCount) channel.PointFlag[twin] = 0;
  }
  SeatCursor(table, cursorRow, cursorChannel, lastVisibleRow);
}

void MirrorToTwin(ObservationTable& table, int row, int channel) {
  if (table.RowCount < 2 || table.RowCount % 2 != 0 || row < 1 || row > table.RowCount ||
      channel < 1 || channel > MaxChannels)
    return;
  table.UseChannel(channel);
  Channel& column = table.Channels[channel];
  const int twin = TwinRow(table, row);
  column.Value[twin] = column.Value[row];
  column.PointFlag[twin] = column.PointFlag[row];
}

bool UndoDeletion(ObservationTable& table, int& cursorRow, int& cursorChannel) {
  // Entries voided by DeleteRow or DeleteChannel are discarded on the way to the latest usable
  // one.
  auto& log = table.DeletionLog;
  while (!log.empty() && log.back().Value == 0) log.pop_back();
  if (log.empty()) return false;
  // Copied before pop_back, which destroys the element.
  DeletionEntry entry = log.back();
  log.pop_back();
  // An entry that no longer fits the table is dropped, and the call reports false without trying
  // an older one.
  if (entry.Row < 1 || entry.Row > table.RowCount || entry.Channel < 1 ||
      entry.Channel > MaxChannels)
    return false;
  cursorRow = entry.Row;
  cursorChannel = entry.Channel;
  table.UseChannel(entry.Channel);
  table.Channels[entry.Channel].Value[entry.Row] = entry.Value;
  table.Channels[entry.Channel].PointFlag[entry.Row] = 1;
  return true;
}

int DeleteRow(ObservationTable& table, int& cursorRow, int cursorChannel, int lastVisibleRow,
              bool phaseCurveOn) {
  const int deleted = cursorRow;
  if (deleted < 1 || deleted > table.RowCount) return 0;
  // The phase curve holds each observation twice, half the rows apart: deleting the observation
  // removes both, so the twins stay paired and every value keeps its own real time.
  int twin = 0;
  if (phaseCurveOn && table.RowCount % 2 == 0 && table.RowCount >= 2)
    twin = TwinRow(table, deleted);
  RemoveRow(table, std::max(deleted, twin));
  if (twin != 0) RemoveRow(table, std::min(deleted, twin));
  const int above = twin != 0 && twin < deleted ? 1 : 0;
  cursorRow -= above;
  SeatCursor(table, cursorRow, cursorChannel, lastVisibleRow - above);
  return above;
}

void DeleteChannel(ObservationTable& table, int& cursorChannel, int channelLimit,
                   bool originalData) {
  // The last selectable channel cannot be deleted.
  if (channelLimit < 2) return;
  const int deleted = cursorChannel;
  if (deleted < 1 || deleted > MaxChannels) return;
  // Channels above move down one; channel 52 keeps its contents.
  for (int c = deleted; c < MaxChannels; ++c) {
    // A moved-from channel is refilled by the next step of the loop. The topmost one has no
    // successor to refill it, so it is copied instead.
    if (c + 1 < MaxChannels)
      table.Channels[c] = std::move(table.Channels[c + 1]);
    else
      table.Channels[c] = table.Channels[c + 1];
  }
  for (int c = deleted; c < MaxChannels; ++c)
    if (!table.Channels[c].Value.empty()) table.UseChannel(c);
  table.ShownChannels = std::max(0, table.ShownChannels - 1);
  if (originalData) table.ChannelCount = std::max(0, table.ChannelCount - 1);
  // Row loops index the columns of counted channels directly, so these columns must exist.
  for (int c = 1; c <= table.ChannelCount; ++c) table.UseChannel(c);
  for (DeletionEntry& entry : table.DeletionLog) {
    if (entry.Channel == deleted)
      entry.Value = 0;
    else if (entry.Channel > deleted)
      --entry.Channel;
  }
  // The list starts at 0 and may be shorter than the channel count, hence the offset and the test.
  if (static_cast<std::size_t>(deleted) <= table.ChannelCaption.size())
    table.ChannelCaption.erase(table.ChannelCaption.begin() + (deleted - 1));
  if (static_cast<std::size_t>(deleted) <= table.HeaderWord.size())
    table.HeaderWord.erase(table.HeaderWord.begin() + (deleted - 1));
  if (cursorChannel > table.ChannelCount) cursorChannel = std::max(1, table.ChannelCount);
}

void MergeEqualTimes(ObservationTable& table) {
  const int n = table.RowCount;
  // Equal times must be adjacent. Going upward from the end carries a value through a whole run:
  // if rows 3 to 5 share a time and only row 5 has the cell, it moves to 4 and then to 3.
  for (int i = n; i >= 2; --i) {
    if (table.Time[i] != table.Time[i - 1]) continue;
    for (int c = 1; c <= MaxChannels; ++c) {
      Channel& channel = table.Channels[c];
      if (channel.Value.empty()) continue;
      // A present cell is not overwritten, so two rows that both hold the channel both keep their
      // values.
      if (!channel.PointFlag[i - 1] && channel.PointFlag[i]) {
        channel.Value[i - 1] = channel.Value[i];
        channel.PointFlag[i - 1] = 1;
        channel.PointFlag[i] = 0;
      }
    }
  }
  // Compaction runs forward with kept never ahead of r, so no row is overwritten before it has
  // been read.
  int kept = 0;
  for (int r = 1; r <= n; ++r) {
    bool any = false;
    for (int c = 1; c <= table.ChannelCount && !any; ++c) any = table.Present(r, c);
    if (!any) continue;
    ++kept;
    if (kept == r) continue;
    table.Time[kept] = table.Time[r];
    table.SavedTime[kept] = table.SavedTime[r];
    for (Channel& channel : table.Channels) {
      if (channel.Value.empty()) continue;
      channel.Value[kept] = channel.Value[r];
      channel.PointFlag[kept] = channel.PointFlag[r];
    }
  }
  table.RowCount = kept;
}

void KeepCompleteRows(ObservationTable& table) {
  // Compaction renumbers the rows, so the logged positions would point to other observations.
  table.DeletionLog.clear();
  // The rows are compacted in place, whole: the saved copy of the data modes stays untouched.
  int kept = 0;
  for (int r = 1; r <= table.RowCount; ++r) {
    bool complete = true;
    // The search ends at the first absent cell. With no shown channels, all rows count as
    // complete.
    for (int c = 1; c <= table.ShownChannels && complete; ++c) complete = table.Present(r, c);
    if (!complete) continue;
    ++kept;
    if (kept == r) continue;
    table.Time[kept] = table.Time[r];
    table.SavedTime[kept] = table.SavedTime[r];
    for (int c = 1; c <= table.ChannelCount; ++c) {
      Channel& channel = table.Channels[c];
      if (channel.Value.empty()) continue;
      channel.Value[kept] = channel.Value[r];
      channel.PointFlag[kept] = channel.PointFlag[r];
    }
  }
  table.RowCount = kept;
}

void ToggleMark(ObservationTable& table, int channel) {
  if (channel >= 1 && channel <= MaxChannels)
    table.ChannelMark[channel] = !table.ChannelMark[channel];
}

void MarkAll(ObservationTable& table) {
  // Channels beyond ShownChannels keep their marks.
  for (int c = 1; c <= table.ShownChannels; ++c) table.ChannelMark[c] = true;
}

void UnmarkAll(ObservationTable& table) {
  for (int c = 1; c <= table.ShownChannels; ++c) table.ChannelMark[c] = false;
}

void InvertMarks(ObservationTable& table) {
  for (int c = 1; c <= table.ShownChannels; ++c) table.ChannelMark[c] = !table.ChannelMark[c];
}

bool EvenChannelsHoldErrors(const ObservationTable& table) {
  for (int e = 2; e <= std::min(table.ChannelCount, MaxChannels); e += 2) {
    const Channel& value = table.Channels[e - 1];
    const Channel& error = table.Channels[e];
    if (error.Value.size() <= static_cast<std::size_t>(table.RowCount)) continue;
    std::vector<Real> errors;
    Real low = 0, high = 0;
    bool seen = false, negative = false;
    for (int r = 1; r <= table.RowCount; ++r) {
      if (error.PointFlag[r]) {
        negative = negative || error.Value[r] < 0;
        errors.push_back(error.Value[r]);
      }
      if (value.PointFlag.size() > static_cast<std::size_t>(r) && value.PointFlag[r]) {
        low = seen ? std::min(low, value.Value[r]) : value.Value[r];
        high = seen ? std::max(high, value.Value[r]) : value.Value[r];
        seen = true;
      }
    }
    if (negative || errors.empty()) continue;
    // A typical error is smaller than the spread of the values it belongs to; a second star's
    // magnitudes are not.
    std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
    const Real median = errors[errors.size() / 2];
    if (median == 0 || median < high - low) return true;
  }
  return false;
}

void ExtractErrorChannels(ObservationTable& table) {
  // An odd count gets a zero error column: 3 channels become 4, thus 2 pairs, and ErrorPadded lets
  // RestoreErrorChannels return to 3.
  if (table.ChannelCount % 2 == 1 && table.ChannelCount < MaxChannels) {
    ++table.ChannelCount;
    table.UseChannel(table.ChannelCount);
    auto& padding = table.Channels[table.ChannelCount].Value;
    std::fill(padding.begin(), padding.end(), Real(0));
    table.ErrorPadded = true;
  } else {
    table.ErrorPadded = false;
  }
  const int pairs = table.ChannelCount / 2;
  const int rows = table.RowCount;
  // One extra element, because pairs are numbered from 1 like channels.
  table.ErrorValues.assign(pairs + 1, std::vector<double>());
  // Pair p sits in channels 2p - 1 and 2p and moves to channel p. Ascending order matters: the
  // error in channel 2 is saved with pair 1 before the value of pair 2, from channel 3, overwrites
  // it.
  for (int p = 1; p <= pairs; ++p) {
    table.UseChannel(p);
    table.ErrorValues[p].assign(rows + 1, 0.0);
    const Channel& value = table.Channels[2 * p - 1];
    const Channel& error = table.Channels[2 * p];
    for (int r = 1; r <= rows; ++r) table.ErrorValues[p][r] = static_cast<double>(error.Value[r]);
    Channel& target = table.Channels[p];
    for (int r = 1; r <= rows; ++r) {
      target.Value[r] = value.Value[r];
      target.PointFlag[r] = value.PointFlag[r];
    }
  }
  table.ChannelCount = pairs;
  table.ShownChannels = pairs;
  table.ErrorPairsOn = true;
}

void RestoreErrorChannels(ObservationTable& table) {
  const int pairs = table.ChannelCount;
  const int rows = table.RowCount;
  // Descending order keeps the sources intact: with three pairs, channel 3 goes to 5, then 2 to 3.
  // Ascending, channel 2 would overwrite 3 before it had moved.
  for (int c = pairs; c >= 1; --c) {
    table.UseChannel(2 * c - 1);
    table.UseChannel(2 * c);
    if (c == 1) continue;
    Channel& target = table.Channels[2 * c - 1];
    const Channel& source = table.Channels[c];
    for (int r = 1; r <= rows; ++r) {
      target.Value[r] = source.Value[r];
      target.PointFlag[r] = source.PointFlag[r];
    }
  }
  // Errors are written after the values have moved, because channel 2 is both the source of pair 2
  // and the error column of pair 1.
  for (int p = 1; p <= pairs; ++p) {
    Channel& error = table.Channels[2 * p];
    const std::vector<double>* saved =
        static_cast<std::size_t>(p) < table.ErrorValues.size() ? &table.ErrorValues[p] : nullptr;
    for (int r = 1; r <= rows; ++r) {
      // Pairs or rows without a saved error get 0.
      error.Value[r] = saved && static_cast<std::size_t>(r) < saved->size() ? (*saved)[r] : 0.0;
      error.PointFlag[r] = 1;
    }
  }
  // The padding channel is dropped again: 2 pairs with padding give 3 channels. The lower bound
  // covers a table without pairs.
  table.ChannelCount = std::max(0, 2 * pairs - (table.ErrorPadded ? 1 : 0));
  table.ShownChannels = table.ChannelCount;
  table.ErrorValues.clear();
  table.ErrorValues.shrink_to_fit();
  table.ErrorPairsOn = false;
}

}  // namespace zet::table
