#include "session/edit_journal.h"

#include <utility>

namespace zet::session {
namespace {

std::vector<base::Real>& Values(table::ObservationTable& table, int id) {
  if (id == TimeColumn) return table.Time;
  if (id == SavedTimeColumn) return table.SavedTime;
  return table.Channels[id].Value;
}

const std::vector<base::Real>& Values(const table::ObservationTable& table, int id) {
  if (id == TimeColumn) return table.Time;
  if (id == SavedTimeColumn) return table.SavedTime;
  return table.Channels[id].Value;
}

JournalColumn Copy(const table::ObservationTable& table, int id) {
  JournalColumn column;
  column.Id = id;
  column.Value = Values(table, id);
  if (id > 0) column.Flag = table.Channels[id].PointFlag;
  return column;
}

bool Push(EditJournal& journal, JournalStep step) {
  journal.Redo.clear();
  journal.Bytes += step.Bytes();
  journal.Undo.push_back(std::move(step));
  bool dropped = false;
  while (journal.Bytes > journal.ByteLimit && journal.Undo.size() > 1) {
    journal.Bytes -= journal.Undo.front().Bytes();
    journal.Undo.pop_front();
    dropped = true;
  }
  return dropped;
}

// The recorded columns and the table's change places: the step then holds what it replaced.
void Swap(JournalStep& step, table::ObservationTable& table) {
  if (step.WholeTable) {
    std::swap(step.RowCount, table.RowCount);
    std::swap(step.ChannelCount, table.ChannelCount);
    std::swap(step.ShownChannels, table.ShownChannels);
    std::swap(step.Times, table.Times);
    std::swap(step.DeletionLog, table.DeletionLog);
  }
  for (JournalColumn& column : step.Columns) {
    std::swap(column.Value, Values(table, column.Id));
    if (column.Id > 0) std::swap(column.Flag, table.Channels[column.Id].PointFlag);
  }
  // Columns the step did not record keep every column as long as the time column.
  const std::size_t size = table.Time.size();
  if (table.SavedTime.size() < size) table.SavedTime.resize(size);
  for (auto& channel : table.Channels) {
    if (channel.Value.empty()) continue;
    channel.Value.resize(size);
    channel.PointFlag.resize(size);
  }
}

}  // namespace

std::size_t JournalStep::Bytes() const {
  std::size_t bytes = sizeof(JournalStep) + DeletionLog.size() * sizeof(table::DeletionEntry);
  for (const JournalColumn& column : Columns)
    bytes += column.Value.size() * sizeof(base::Real) + column.Flag.size();
  return bytes;
}

bool RecordChannels(EditJournal& journal, const table::ObservationTable& table,
                    const std::vector<int>& channels) {
  JournalStep step;
  for (int c : channels)
    if (c >= 1 && c <= base::MaxChannels) step.Columns.push_back(Copy(table, c));
  return Push(journal, std::move(step));
}

bool RecordTable(EditJournal& journal, const table::ObservationTable& table) {
  JournalStep step;
  step.WholeTable = true;
  step.RowCount = table.RowCount;
  step.ChannelCount = table.ChannelCount;
  step.ShownChannels = table.ShownChannels;
  step.Times = table.Times;
  step.DeletionLog = table.DeletionLog;
  step.Columns.push_back(Copy(table, TimeColumn));
  step.Columns.push_back(Copy(table, SavedTimeColumn));
  for (int c = 1; c <= base::MaxChannels; ++c)
    if (!table.Channels[c].Value.empty()) step.Columns.push_back(Copy(table, c));
  return Push(journal, std::move(step));
}

bool RecordDeletion(EditJournal& journal) {
  JournalStep step;
  step.Deletion = true;
  return Push(journal, std::move(step));
}

void ForgetLastStep(EditJournal& journal) {
  if (journal.Undo.empty()) return;
  journal.Bytes -= journal.Undo.back().Bytes();
  journal.Undo.pop_back();
}

void ClearJournal(EditJournal& journal) {
  journal.Undo.clear();
  journal.Redo.clear();
  journal.Bytes = 0;
}

bool UndoEdit(EditJournal& journal, table::ObservationTable& table, view::ViewState& view) {
  if (journal.Undo.empty()) return table::UndoDeletion(table, view.CursorRow, view.CursorChannel);
  JournalStep step = std::move(journal.Undo.back());
  journal.Undo.pop_back();
  journal.Bytes -= step.Bytes();
  if (step.Deletion) {
    if (!table::UndoDeletion(table, view.CursorRow, view.CursorChannel)) return false;
    step.Row = view.CursorRow;
    step.Channel = view.CursorChannel;
  } else {
    Swap(step, table);
  }
  journal.Redo.push_back(std::move(step));
  return true;
}

bool RedoEdit(EditJournal& journal, table::ObservationTable& table, view::ViewState& view) {
  if (journal.Redo.empty()) return false;
  JournalStep step = std::move(journal.Redo.back());
  journal.Redo.pop_back();
  if (step.Deletion) {
    view.CursorRow = step.Row;
    table::DeletePoint(table, view.CursorRow, step.Channel, view.LastRow, view.PhaseCurveOn);
  } else {
    Swap(step, table);
  }
  journal.Bytes += step.Bytes();
  journal.Undo.push_back(std::move(step));
  return true;
}

}  // namespace zet::session
