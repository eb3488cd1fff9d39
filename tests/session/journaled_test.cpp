// An edit run through the journal: what it changed is undone and redone, a failing edit's change
// too; an edit that changed nothing leaves the journal as it was; a step over the bound says so.
#include "session/journaled.h"

#include <stdexcept>

#include "loaded_workspace.h"

namespace zet::session {
namespace {

class JournaledTest : public LoadedWorkspaceTest {
 protected:
  std::vector<base::Real> Values(int channel = 1) const {
    const auto& values = work_.Table.Channels[channel].Value;
    return {values.begin() + 1, values.begin() + work_.Table.RowCount + 1};
  }
  // The sign of channel 1 turned over.
  Outcome Negate() {
    auto& values = work_.Table.Channels[1].Value;
    for (int r = 1; r <= work_.Table.RowCount; ++r) values[r] = -values[r];
    return {};
  }
  bool Undo() { return UndoEdit(work_.Journal, work_.Table, work_.View); }
  bool Redo() { return RedoEdit(work_.Journal, work_.Table, work_.View); }
};

TEST_F(JournaledTest, AFailingEditIsUndoneAsFarAsItWent) {
  Load();
  const auto before = Values();
  EXPECT_THROW(Journaled(work_,
                         [&]() -> Outcome {
                           Negate();
                           throw std::runtime_error("stopped");
                         }),
               std::runtime_error);
  const auto edited = Values();
  ASSERT_NE(edited, before);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Values(), before);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Values(), edited);
}

TEST_F(JournaledTest, AnEditThatChangesNothingKeepsTheUndoAndRedoSteps) {
  Load();
  const auto before = Values();
  Journaled(work_, [&] { return Negate(); });
  Journaled(work_, [&] { return Negate(); });
  ASSERT_TRUE(Undo());  // the second negation undone: the values are negated once
  const auto once = Values();
  ASSERT_NE(once, before);
  const Outcome nothing = Journaled(work_, [] { return Outcome{}; });
  EXPECT_TRUE(nothing.Notes.empty());
  EXPECT_EQ(work_.Journal.Undo.size(), 1u);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Values(), before);
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Values(), before);
}

TEST_F(JournaledTest, AStepOverTheBoundDropsTheOldestAndSaysSo) {
  Load();
  work_.Journal.ByteLimit = 1;  // room for the newest step only
  const Outcome first = Journaled(work_, [&] { return Negate(); });
  EXPECT_TRUE(first.Notes.empty());
  const Outcome second = Journaled(work_, [&] { return Negate(); });
  EXPECT_EQ(second.Notes, std::vector<std::string>{JournalDroppedText});
  EXPECT_EQ(work_.Journal.Undo.size(), 1u);
  EXPECT_TRUE(Undo());
  EXPECT_FALSE(Undo());
}

}  // namespace
}  // namespace zet::session
