#pragma once
// The one document of the system: time points (rows) by channels (columns), with a presence flag
// per cell. Rows and channels are numbered from 1; index 0 of every column is unused.
//
// Storage is by column and grows with the data: a channel's column exists once a load or an
// operation touched it, and every existing column has the same length as `Time`.
//
// Folder table/: the table and its operations, the data-file reader and writers, the settings,
// weights, night and key files. Includes base/ only; no Qt.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/real.h"
#include "base/thread_pool.h"
#include "table/time_scale.h"

namespace zet::table {

using base::MaxChannels;
using base::MaxRows;
using base::Real;

struct Channel {
  std::vector<Real> Value;
  std::vector<std::uint8_t> PointFlag;  // 1 present, 0 absent
};

// Rows and flags: what the data modes copy aside and back as one block.
struct TableRows {
  std::vector<Real> SavedTime;  // the real time while the phase curve holds phases in Time
  std::vector<Real> Time;
  std::array<Channel, MaxChannels + 1> Channels;
};

struct DeletionEntry {
  int Row = 0;
  int Channel = 0;
  Real Value = 0;  // exactly 0.0 makes the entry void
};

struct ObservationTable : TableRows {
  int RowCount = 0;
  int ChannelCount = 0;
  // Channels 1..ShownChannels are shown and processed; every load sets it to ChannelCount.
  int ShownChannels = 0;

  // 1 where the value was replaced by interpolation. Marks belong to row positions: row
  // operations do not move them.
  std::array<std::vector<std::uint8_t>, MaxChannels + 1> EditMark;

  // Per-channel attributes, index = channel.
  std::array<bool, MaxChannels + 1> ChannelMark{};  // true: marked (left out of the comparison)
  std::array<bool, MaxChannels + 1> InvertY{};
  std::vector<std::string> ChannelCaption;  // ChannelCaption[c - 1] is the caption of channel c
  // HeaderWord[c - 1]: the word that the first line of channel c's file gives its column, when
  // that line names every column of the file; empty otherwise.
  std::vector<std::string> HeaderWord;

  // Value and error pairs while "even channel is error" is on: ErrorValues[pair][row].
  bool ErrorPairsOn = false;
  bool ErrorPadded = false;
  std::vector<std::vector<double>> ErrorValues;

  std::vector<DeletionEntry> DeletionLog;  // its size is the DeletionCount

  // What the times are and what the values are; unknown for the system's own data files.
  TimeScale Times;
  ValueKind Values = ValueKind::Unknown;

  // The original data while another data mode overwrites the live rows; absent otherwise.
  std::unique_ptr<TableRows> SavedTable;

  // Storage.
  int RowCapacity() const { return Time.empty() ? 0 : static_cast<int>(Time.size()) - 1; }
  // Grows every existing column to hold rows 1..rows, the columns on up to `threads` threads.
  void ReserveRows(int rows, base::Parallelism threads = {});
  void UseChannel(int channel);  // makes the column of `channel` exist
  void UseEditMarks(int channel);
  bool Present(int row, int channel) const {
    const auto& flags = Channels[channel].PointFlag;
    return row >= 0 && static_cast<std::size_t>(row) < flags.size() && flags[row] != 0;
  }
  bool Edited(int row, int channel) const {
    const auto& marks = EditMark[channel];
    return static_cast<std::size_t>(row) < marks.size() && marks[row] != 0;
  }
  void SetPresent(int row, int channel, bool present) {
    UseChannel(channel);
    Channels[channel].PointFlag[row] = present ? 1 : 0;
  }
  std::string Word(int channel) const {
    return channel >= 1 && static_cast<std::size_t>(channel) <= HeaderWord.size()
               ? HeaderWord[channel - 1]
               : std::string();
  }
  std::string Caption(int channel) const {
    return channel >= 1 && static_cast<std::size_t>(channel) <= ChannelCaption.size()
               ? ChannelCaption[channel - 1]
               : std::string();
  }
};

// RowCount, ChannelCount and ShownChannels become 0 and every flag absent. Edit marks and the
// deletion log stay, as the values do in principle; the storage shrinks to nothing.
void ResetTable(ObservationTable& table);

// Sorts rows 1..RowCount by Time into the order of a Shell sort with the gaps 1, 4, 13, 40, ...;
// equal times keep the order the passes give them. The cursor row follows its row. Long tables
// move their columns on up to `threads` threads.
void SortByTime(ObservationTable& table, int& cursorRow, base::Parallelism threads);

// Deletes the cell (cursorRow, cursorChannel) into the deletion log, then moves the cursor to a
// present cell of the channel: forward up to `lastVisibleRow`, then backward.
void DeletePoint(ObservationTable& table, int& cursorRow, int cursorChannel, int lastVisibleRow,
                 bool phaseCurveOn);

// Restores the latest non-void deletion; false when there is none.
bool UndoDeletion(ObservationTable& table, int& cursorRow, int& cursorChannel);

// Deletes the cursor's row, in the phase curve its twin too. Returns how many rows above the
// cursor's row went with it (its twin's), so a caller walking rows can follow.
int DeleteRow(ObservationTable& table, int& cursorRow, int cursorChannel, int lastVisibleRow,
              bool phaseCurveOn);

// In the phase curve a value edited on one copy of an observation is given to its twin, so the
// edit survives leaving the phase curve whichever copy it was made on.
void MirrorToTwin(ObservationTable& table, int row, int channel);

// `channelLimit` is the channel selector's upper limit; `originalData` whether the display mode
// is "original data" (only then ChannelCount drops).
void DeleteChannel(ObservationTable& table, int& cursorChannel, int channelLimit,
                   bool originalData);

// Joins rows with identical times: a run of equal times collects into its first row where that
// row's cell is absent; then rows without any present channel 1..ChannelCount are removed.
void MergeEqualTimes(ObservationTable& table);

// Keeps the rows whose channels 1..ShownChannels are all present, in order.
void KeepCompleteRows(ObservationTable& table);

void ToggleMark(ObservationTable& table, int channel);
void MarkAll(ObservationTable& table);
void UnmarkAll(ObservationTable& table);
void InvertMarks(ObservationTable& table);

// Whether some even channel looks like the errors of the channel before it: no negative value,
// and a typical value below the spread of those values.
bool EvenChannelsHoldErrors(const ObservationTable& table);
void ExtractErrorChannels(ObservationTable& table);
void RestoreErrorChannels(ObservationTable& table);

}  // namespace zet::table
