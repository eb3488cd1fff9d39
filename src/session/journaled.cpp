#include "session/journaled.h"

namespace zet::session {

Outcome Journaled(Workspace& work, const std::function<Outcome()>& edit) {
  BeginEdit(work.Journal, work.Table);
  Outcome outcome;
  try {
    outcome = edit();
  } catch (...) {
    FinishEdit(work.Journal, work.Table);
    throw;
  }
  if (FinishEdit(work.Journal, work.Table) == EditEnd::KeptOldestDropped)
    outcome.Notes.push_back(JournalDroppedText);
  return outcome;
}

}  // namespace zet::session
