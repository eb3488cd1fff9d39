#include "view/data_modes.h"

#include <algorithm>

#include "view/scaling.h"

namespace zet::view {
namespace {

using table::Channel;
using table::ObservationTable;
using table::TableRows;

// The saved copy holds exactly the rows of the moment it was taken.
int SavedRowCount(const TableRows& saved) {
  return saved.Time.empty() ? 0 : static_cast<int>(saved.Time.size()) - 1;
}

template <typename T>
std::vector<T> Head(const std::vector<T>& column, int rows) {
  if (column.empty()) return {};
  return std::vector<T>(column.begin(),
                        column.begin() + std::min<std::size_t>(column.size(), rows + 1));
}

void SaveLive(ObservationTable& table) {
  auto saved = std::make_unique<TableRows>();
  const int rows = table.RowCount;
  saved->Time = Head(table.Time, rows);
  saved->SavedTime = Head(table.SavedTime, rows);
  for (int c = 1; c <= MaxChannels; ++c) {
    saved->Channels[c].Value = Head(table.Channels[c].Value, rows);
    saved->Channels[c].PointFlag = Head(table.Channels[c].PointFlag, rows);
  }
  table.SavedTable = std::move(saved);
}

// Live channel `to` = saved channel `from`, value and flag, row by row.
void CopySavedChannel(ObservationTable& table, int from, int to) {
  const Channel& source = table.SavedTable->Channels[from];
  table.UseChannel(to);
  Channel& target = table.Channels[to];
  const int rows = std::min(table.RowCount, SavedRowCount(*table.SavedTable));
  const int sourceRows = static_cast<int>(source.PointFlag.size()) - 1;
  for (int r = 1; r <= rows; ++r) {
    if (r <= sourceRows) {
      target.Value[r] = source.Value[r];
      target.PointFlag[r] = source.PointFlag[r];
    } else {
      target.PointFlag[r] = 0;
    }
  }
}

// Edits made to the single channel go back to its place in the original data. When rows were
// added or removed meanwhile the rows no longer line up, and the edits are dropped rather than
// written onto other rows.
void WriteBackSingle(ObservationTable& table, int singleChannel) {
  TableRows& saved = *table.SavedTable;
  const int rows = SavedRowCount(saved);
  if (table.RowCount != rows || singleChannel < 1 || singleChannel > MaxChannels) return;
  Channel& target = saved.Channels[singleChannel];
  target.Value.resize(rows + 1);
  target.PointFlag.resize(rows + 1);
  const Channel& source = table.Channels[1];
  for (int r = 1; r <= rows; ++r) {
    target.Value[r] = source.Value[r];
    target.PointFlag[r] = source.PointFlag[r];
  }
}

// The live table becomes the saved original again, row count included; the copy is released.
void RestoreLive(ObservationTable& table) {
  const TableRows& saved = *table.SavedTable;
  const int rows = SavedRowCount(saved);
  table.ReserveRows(rows);
  std::copy(saved.Time.begin(), saved.Time.end(), table.Time.begin());
  std::copy(saved.SavedTime.begin(), saved.SavedTime.end(), table.SavedTime.begin());
  for (int c = 1; c <= MaxChannels; ++c) {
    const Channel& source = saved.Channels[c];
    Channel& target = table.Channels[c];
    if (!source.PointFlag.empty()) {
      table.UseChannel(c);
      std::copy(source.Value.begin(), source.Value.end(), target.Value.begin());
      std::copy(source.PointFlag.begin(), source.PointFlag.end(), target.PointFlag.begin());
    } else if (!target.PointFlag.empty()) {
      // The column did not exist in the original: nothing of it was present.
      std::fill(target.PointFlag.begin(), target.PointFlag.end(), 0);
    }
  }
  table.RowCount = rows;
  table.SavedTable.reset();
}

// Live channel c = saved c - saved c+1 where both are present.
void FormDifferences(ObservationTable& table) {
  const TableRows& saved = *table.SavedTable;
  const int rows = SavedRowCount(saved);
  if (table.RowCount != rows) {
    table.ReserveRows(rows);
    std::copy(saved.Time.begin(), saved.Time.end(), table.Time.begin());
    std::copy(saved.SavedTime.begin(), saved.SavedTime.end(), table.SavedTime.begin());
    table.RowCount = rows;
  }
  for (int c = 1; c < MaxChannels; ++c) {
    const Channel& a = saved.Channels[c];
    const Channel& b = saved.Channels[c + 1];
    Channel& target = table.Channels[c];
    if (a.PointFlag.empty() || b.PointFlag.empty()) {
      if (!target.PointFlag.empty()) std::fill(target.PointFlag.begin(), target.PointFlag.end(), 0);
      continue;
    }
    table.UseChannel(c);
    for (int r = 1; r <= rows; ++r) {
      if (a.PointFlag[r] && b.PointFlag[r]) {
        target.Value[r] = a.Value[r] - b.Value[r];
        target.PointFlag[r] = 1;
      } else {
        target.PointFlag[r] = 0;
      }
    }
  }
}

// Deletions made while one channel was shown alone are cells of that channel in the original.
void RenumberSingleDeletions(ObservationTable& table, const ViewState& view) {
  for (std::size_t i = view.DeletionsAtModeEntry; i < table.DeletionLog.size(); ++i)
    if (table.DeletionLog[i].Channel == 1) table.DeletionLog[i].Channel = view.SingleChannel;
}

// Deletions made to differences go with the differences: undoing one later would write a
// difference into the original data.
void DropDifferenceDeletions(ObservationTable& table, const ViewState& view) {
  if (table.DeletionLog.size() > view.DeletionsAtModeEntry)
    table.DeletionLog.resize(view.DeletionsAtModeEntry);
}

}  // namespace

bool EnterDifferencies(ViewState& view, ObservationTable& table) {
  const DataMode mode = view.Mode;
  const int n = table.ChannelCount;
  if (mode == DataMode::Differencies || n <= 1) return false;
  if (mode == DataMode::OriginalData || !table.SavedTable) {
    SaveLive(table);
  } else {
    WriteBackSingle(table, view.SingleChannel);
    RenumberSingleDeletions(table, view);
  }
  view.DeletionsAtModeEntry = table.DeletionLog.size();
  FormDifferences(table);
  table.ShownChannels = n - 1;
  view.ShownChannelLimit = n - 1;
  view.CursorChannel = std::clamp(view.CursorChannel, 1, n - 1);
  view.Mode = DataMode::Differencies;
  LocateWindow(view, table);
  Rescale(view, table);
  return true;
}

bool EnterSingleChanel(ViewState& view, ObservationTable& table) {
  const DataMode mode = view.Mode;
  if (mode == DataMode::SingleChanel || table.RowCount < 1) return false;
  view.SingleChannel = std::clamp(view.CursorChannel, 1, MaxChannels);
  if (mode == DataMode::OriginalData || !table.SavedTable) SaveLive(table);
  if (mode == DataMode::Differencies) DropDifferenceDeletions(table, view);
  view.DeletionsAtModeEntry = table.DeletionLog.size();
  CopySavedChannel(table, view.SingleChannel, 1);
  view.CursorChannel = 1;
  view.ShownChannelLimit = 1;
  table.ShownChannels = 1;
  view.Mode = DataMode::SingleChanel;
  LocateWindow(view, table);
  Rescale(view, table);
  return true;
}

bool EnterOriginalData(ViewState& view, ObservationTable& table) {
  const DataMode mode = view.Mode;
  if (mode == DataMode::OriginalData) return false;
  const int n = table.ChannelCount;
  const int shownBefore = table.ShownChannels;
  if (table.SavedTable) {
    if (mode == DataMode::SingleChanel) {
      WriteBackSingle(table, view.SingleChannel);
      RenumberSingleDeletions(table, view);
      view.CursorChannel = view.SingleChannel;
    } else {
      DropDifferenceDeletions(table, view);
    }
    RestoreLive(table);
  }
  view.ShownChannelLimit = n;
  table.ShownChannels = mode == DataMode::Differencies ? std::min(n, shownBefore + 1) : n;
  view.CursorChannel = std::clamp(view.CursorChannel, 1, std::max(n, 1));
  view.Mode = DataMode::OriginalData;
  LocateWindow(view, table);
  Rescale(view, table);
  return true;
}

}  // namespace zet::view
