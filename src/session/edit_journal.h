#pragma once
// The edit journal: each command that changes the table records, before it changes it, the
// columns it is about to touch (or, for a point deletion, only that it was one: the deletion log
// already keeps the cell). Undo swaps the recorded columns with the table's, so the same step,
// now holding what undo replaced, is the redo. Bounded in memory: the oldest steps go first.
#include <cstddef>
#include <deque>
#include <vector>

#include "table/observation_table.h"
#include "view/view_state.h"

namespace zet::session {

inline constexpr std::size_t JournalByteLimit = std::size_t(256) << 20;
inline constexpr const char* JournalDroppedText =
    "The oldest edits can no longer be undone: the edit journal keeps at most 256 MB.";

struct JournalColumn {
  int Id = 0;  // a channel, or TimeColumn / SavedTimeColumn
  std::vector<base::Real> Value;
  std::vector<std::uint8_t> Flag;
};
inline constexpr int TimeColumn = 0;
inline constexpr int SavedTimeColumn = -1;

struct JournalStep {
  bool Deletion = false;  // a point deletion, undone by the deletion log as Ctrl+Z always did
  int Row = 0;            // the deleted cell, once undone (for the redo)
  int Channel = 0;
  bool WholeTable = false;  // the counts and the deletion log are recorded too
  int RowCount = 0, ChannelCount = 0, ShownChannels = 0;
  table::TimeScale Times;  // a transform of the times may change what they are
  std::vector<table::DeletionEntry> DeletionLog;
  std::vector<JournalColumn> Columns;
  std::size_t Bytes() const;
};

struct EditJournal {
  std::deque<JournalStep> Undo;
  std::vector<JournalStep> Redo;
  std::size_t Bytes = 0;
  std::size_t ByteLimit = JournalByteLimit;
};

// Before an edit of these channels' values and flags (rows stay where they are). True when the
// oldest steps were dropped to stay within the limit.
bool RecordChannels(EditJournal& journal, const table::ObservationTable& table,
                    const std::vector<int>& channels);
// Before an edit that may move rows or channels: every column, the counts, the deletion log.
bool RecordTable(EditJournal& journal, const table::ObservationTable& table);
// Before a point deletion.
bool RecordDeletion(EditJournal& journal);
// An operation that recorded and then refused: its step goes.
void ForgetLastStep(EditJournal& journal);
// A new document, or rows folded or unfolded: nothing to undo.
void ClearJournal(EditJournal& journal);

// Ctrl+Z: the last step undone (the cursor on an undone deletion); false when there is none.
// With no step, a deletion left in the deletion log still comes back.
bool UndoEdit(EditJournal& journal, table::ObservationTable& table, view::ViewState& view);
// Ctrl+Y, Shift+Ctrl+Z: the last undone step done again; false when there is none.
bool RedoEdit(EditJournal& journal, table::ObservationTable& table, view::ViewState& view);

}  // namespace zet::session
