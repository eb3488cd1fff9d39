#pragma once
// The edit journal: each command that changes the table records, before it changes it, the
// columns it is about to touch, or the whole table and after the edit keeps of it only what
// changed (for a point deletion only that it was one: the deletion log already keeps the cell).
// Undo swaps the recorded parts with the table's, so the same step, now holding what undo
// replaced, is the redo. Bounded in memory: the oldest steps go first.
#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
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
  std::vector<std::uint8_t> Mark;  // the channel's interpolation marks
};
inline constexpr int TimeColumn = 0;
inline constexpr int SavedTimeColumn = -1;

// The counts and the deletion log: what an edit that moves rows or channels changes besides cells.
struct JournalShape {
  int RowCount = 0, ChannelCount = 0, ShownChannels = 0;
  std::vector<table::DeletionEntry> DeletionLog;
};
// What the channels are called and marked, and what the times and values are.
struct JournalLabels {
  std::vector<std::string> ChannelCaption, HeaderWord;
  std::array<bool, base::MaxChannels + 1> ChannelMark{}, InvertY{};
  table::TimeScale Times;
  table::ValueKind Values = table::ValueKind::Unknown;
};
struct JournalErrors {
  bool On = false, Padded = false;
  std::vector<std::vector<double>> Values;
};

struct JournalStep {
  bool Deletion = false;  // a point deletion, undone by the deletion log as Ctrl+Z always did
  int Row = 0;            // the deleted cell, once undone (for the redo)
  int Channel = 0;
  std::optional<JournalShape> Shape;
  std::optional<JournalLabels> Labels;
  std::optional<JournalErrors> Errors;
  std::vector<JournalColumn> Columns;
  std::size_t Bytes() const;
};

struct EditJournal {
  std::deque<JournalStep> Undo;
  std::vector<JournalStep> Redo;
  std::size_t Bytes = 0;
  std::size_t ByteLimit = JournalByteLimit;
  // Nothing is kept: zet-batch undoes nothing, and a copy of the changed columns would only
  // raise its memory.
  bool Off = false;
};

// Before an edit of these channels' values and flags (rows stay where they are). True when the
// oldest steps were dropped to stay within the limit.
bool RecordChannels(EditJournal& journal, const table::ObservationTable& table,
                    const std::vector<int>& channels);
// Before an edit that may move rows or channels, or whose reach is not known beforehand: every
// column, the counts and the deletion log, the captions, the error pairs; the bound and the redo
// steps are left as they are until FinishEdit.
void BeginEdit(EditJournal& journal, const table::ObservationTable& table);
enum class EditEnd { Unchanged, Kept, KeptOldestDropped };
// After it: the step keeps only what the edit changed, and goes when it changed nothing (the
// redo steps then stay); otherwise the redo steps go and the bound holds.
EditEnd FinishEdit(EditJournal& journal, const table::ObservationTable& table);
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
