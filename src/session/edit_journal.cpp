#include "session/edit_journal.h"

#include <algorithm>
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
  if (id > 0) {
    column.Flag = table.Channels[id].PointFlag;
    column.Mark = table.EditMark[id];
  }
  return column;
}

bool Same(const JournalColumn& column, const table::ObservationTable& table) {
  if (column.Value != Values(table, column.Id)) return false;
  return column.Id <= 0 || (column.Flag == table.Channels[column.Id].PointFlag &&
                            column.Mark == table.EditMark[column.Id]);
}

JournalShape ShapeOf(const table::ObservationTable& table) {
  return {table.RowCount, table.ChannelCount, table.ShownChannels, table.DeletionLog};
}

bool Same(const JournalShape& shape, const table::ObservationTable& table) {
  const auto sameEntry = [](const table::DeletionEntry& a, const table::DeletionEntry& b) {
    return a.Row == b.Row && a.Channel == b.Channel && a.Value == b.Value;
  };
  return shape.RowCount == table.RowCount && shape.ChannelCount == table.ChannelCount &&
         shape.ShownChannels == table.ShownChannels &&
         std::equal(shape.DeletionLog.begin(), shape.DeletionLog.end(), table.DeletionLog.begin(),
                    table.DeletionLog.end(), sameEntry);
}

JournalLabels LabelsOf(const table::ObservationTable& table) {
  return {table.ChannelCaption, table.HeaderWord, table.ChannelMark,
          table.InvertY,        table.Times,      table.Values};
}

bool Same(const JournalLabels& labels, const table::ObservationTable& table) {
  return labels.ChannelCaption == table.ChannelCaption && labels.HeaderWord == table.HeaderWord &&
         labels.ChannelMark == table.ChannelMark && labels.InvertY == table.InvertY &&
         labels.Times == table.Times && labels.Values == table.Values;
}

JournalErrors ErrorsOf(const table::ObservationTable& table) {
  return {table.ErrorPairsOn, table.ErrorPadded, table.ErrorValues};
}

bool Same(const JournalErrors& errors, const table::ObservationTable& table) {
  return errors.On == table.ErrorPairsOn && errors.Padded == table.ErrorPadded &&
         errors.Values == table.ErrorValues;
}

// Keeps the journal within its bound; true when the oldest steps went.
bool Bound(EditJournal& journal) {
  bool dropped = false;
  while (journal.Bytes > journal.ByteLimit && journal.Undo.size() > 1) {
    journal.Bytes -= journal.Undo.front().Bytes();
    journal.Undo.pop_front();
    dropped = true;
  }
  return dropped;
}

bool Push(EditJournal& journal, JournalStep step) {
  journal.Redo.clear();
  journal.Bytes += step.Bytes();
  journal.Undo.push_back(std::move(step));
  return Bound(journal);
}

JournalStep Everything(const table::ObservationTable& table) {
  JournalStep step;
  step.Shape = ShapeOf(table);
  step.Labels = LabelsOf(table);
  step.Errors = ErrorsOf(table);
  step.Columns.push_back(Copy(table, TimeColumn));
  step.Columns.push_back(Copy(table, SavedTimeColumn));
  // Columns that do not exist yet too: an edit that makes one is undone by removing it.
  for (int c = 1; c <= base::MaxChannels; ++c) step.Columns.push_back(Copy(table, c));
  return step;
}

// The recorded parts and the table's change places: the step then holds what it replaced.
void Swap(JournalStep& step, table::ObservationTable& table) {
  if (step.Shape) {
    std::swap(step.Shape->RowCount, table.RowCount);
    std::swap(step.Shape->ChannelCount, table.ChannelCount);
    std::swap(step.Shape->ShownChannels, table.ShownChannels);
    std::swap(step.Shape->DeletionLog, table.DeletionLog);
  }
  if (step.Labels) {
    std::swap(step.Labels->ChannelCaption, table.ChannelCaption);
    std::swap(step.Labels->HeaderWord, table.HeaderWord);
    std::swap(step.Labels->ChannelMark, table.ChannelMark);
    std::swap(step.Labels->InvertY, table.InvertY);
    std::swap(step.Labels->Times, table.Times);
    std::swap(step.Labels->Values, table.Values);
  }
  if (step.Errors) {
    std::swap(step.Errors->On, table.ErrorPairsOn);
    std::swap(step.Errors->Padded, table.ErrorPadded);
    std::swap(step.Errors->Values, table.ErrorValues);
  }
  for (JournalColumn& column : step.Columns) {
    std::swap(column.Value, Values(table, column.Id));
    if (column.Id > 0) {
      std::swap(column.Flag, table.Channels[column.Id].PointFlag);
      std::swap(column.Mark, table.EditMark[column.Id]);
    }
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
  std::size_t bytes = sizeof(JournalStep) + Columns.size() * sizeof(JournalColumn);
  if (Shape) bytes += Shape->DeletionLog.size() * sizeof(table::DeletionEntry);
  if (Labels)
    for (const auto* words : {&Labels->ChannelCaption, &Labels->HeaderWord})
      for (const std::string& word : *words) bytes += sizeof(std::string) + word.size();
  if (Errors)
    for (const std::vector<double>& errors : Errors->Values)
      bytes += errors.size() * sizeof(double);
  for (const JournalColumn& column : Columns)
    bytes += column.Value.size() * sizeof(base::Real) + column.Flag.size() + column.Mark.size();
  return bytes;
}

bool RecordChannels(EditJournal& journal, const table::ObservationTable& table,
                    const std::vector<int>& channels) {
  if (journal.Off) return false;
  JournalStep step;
  for (int c : channels)
    if (c >= 1 && c <= base::MaxChannels) step.Columns.push_back(Copy(table, c));
  return Push(journal, std::move(step));
}

void BeginEdit(EditJournal& journal, const table::ObservationTable& table) {
  if (journal.Off) return;
  JournalStep step = Everything(table);
  journal.Bytes += step.Bytes();
  journal.Undo.push_back(std::move(step));
}

EditEnd FinishEdit(EditJournal& journal, const table::ObservationTable& table) {
  if (journal.Off) return EditEnd::Unchanged;
  JournalStep& step = journal.Undo.back();
  journal.Bytes -= step.Bytes();
  std::erase_if(step.Columns, [&](const JournalColumn& column) { return Same(column, table); });
  if (step.Shape && Same(*step.Shape, table)) step.Shape.reset();
  if (step.Labels && Same(*step.Labels, table)) step.Labels.reset();
  if (step.Errors && Same(*step.Errors, table)) step.Errors.reset();
  if (step.Columns.empty() && !step.Shape && !step.Labels && !step.Errors) {
    journal.Undo.pop_back();
    return EditEnd::Unchanged;
  }
  journal.Bytes += step.Bytes();
  journal.Redo.clear();
  return Bound(journal) ? EditEnd::KeptOldestDropped : EditEnd::Kept;
}

bool RecordDeletion(EditJournal& journal) {
  if (journal.Off) return false;
  JournalStep step;
  step.Deletion = true;
  return Push(journal, std::move(step));
}

void ForgetLastStep(EditJournal& journal) {
  if (journal.Off || journal.Undo.empty()) return;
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
