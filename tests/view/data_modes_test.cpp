/*
 * Checks the switching of an observation table between its original channels, the differences of
 * neighbouring channels, and one channel shown alone. The Enter functions rewrite the table's
 * channels in place, with the original kept in table.SavedTable until the original mode is entered
 * again. What becomes of edits depends on the mode being left: those made to differences are
 * dropped, those made to the single channel are written back to the channel it came from. The
 * fixture loads a small table with two absent cells, and ExpectOriginal tells whether a round trip
 * restored it.
 */
#include "view/data_modes.h"

#include <gtest/gtest.h>

#include "view_test_support.h"

namespace zet::view {
namespace {

using testing::Absent;
using testing::Fill;
using testing::LoadedView;

class DataModes : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(table, {{1, {10, 4, 1}}, {2, {11, Absent, 2}}, {3, {12, 6, 3}}, {4, {13, 7, Absent}}});
    view = LoadedView(table);
  }
  Real Value(int row, int channel) const { return table.Channels[channel].Value[row]; }
  bool Present(int row, int channel) const { return table.Present(row, channel); }
  // The zeros in expected stand in for absent cells, which are compared by presence alone, so the
  // value stored in such a cell does not matter.
  void ExpectOriginal() {
    const Real expected[4][3] = {{10, 4, 1}, {11, 0, 2}, {12, 6, 3}, {13, 7, 0}};
    const bool present[4][3] = {{1, 1, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}};
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(Present(r, c), present[r - 1][c - 1]) << r << " " << c;
        if (present[r - 1][c - 1]) {
          EXPECT_EQ(Value(r, c), expected[r - 1][c - 1]) << r << " " << c;
        }
      }
  }
  table::ObservationTable table;
  ViewState view;
};

TEST_F(DataModes, DifferencesOfNeighbouringChannels) {
  ASSERT_TRUE(EnterDifferencies(view, table));
  EXPECT_EQ(ModeName(view.Mode), "differencies");
  EXPECT_EQ(table.ShownChannels, 2);
  EXPECT_EQ(view.ShownChannelLimit, 2);
  ASSERT_TRUE(table.SavedTable);
  // A difference is a channel less its right neighbour: 10 - 4 = 6 and 4 - 1 = 3 in row 1.
  EXPECT_EQ(Value(1, 1), 6);
  EXPECT_EQ(Value(1, 2), 3);
  // One absent point spoils both differences that use it.
  EXPECT_FALSE(Present(2, 1));  // channel 2 absent at row 2
  EXPECT_FALSE(Present(2, 2));
  EXPECT_EQ(Value(4, 1), 6);
  EXPECT_FALSE(Present(4, 2));
  EXPECT_FALSE(EnterDifferencies(view, table));  // already there
}

TEST_F(DataModes, EditsToDifferencesAreDroppedOnReturn) {
  ASSERT_TRUE(EnterDifferencies(view, table));
  table.SetPresent(1, 1, false);
  table.Channels[2].Value[3] = 99;
  ASSERT_TRUE(EnterOriginalData(view, table));
  EXPECT_EQ(ModeName(view.Mode), "original data");
  EXPECT_FALSE(table.SavedTable);  // the copy exists only while it is needed
  EXPECT_EQ(table.ShownChannels, 3);
  EXPECT_EQ(view.ShownChannelLimit, 3);
  ExpectOriginal();
  EXPECT_FALSE(EnterOriginalData(view, table));
}

TEST_F(DataModes, EditsToTheSingleChannelAreKept) {
  view.CursorChannel = 2;
  ASSERT_TRUE(EnterSingleChanel(view, table));
  EXPECT_EQ(ModeName(view.Mode), "single chanel");
  // The channel now stands at position 1 and the cursor with it, so SingleChannel has to remember
  // the 2; the return puts cursor and edits back there.
  EXPECT_EQ(view.SingleChannel, 2);
  EXPECT_EQ(view.CursorChannel, 1);
  EXPECT_EQ(table.ShownChannels, 1);
  EXPECT_EQ(Value(3, 1), 6);
  EXPECT_FALSE(Present(2, 1));
  table.SetPresent(3, 1, false);   // a deletion in the single channel
  table.Channels[1].Value[4] = 8;  // and an edited value
  ASSERT_TRUE(EnterOriginalData(view, table));
  EXPECT_EQ(view.CursorChannel, 2);
  EXPECT_EQ(table.ShownChannels, 3);
  EXPECT_FALSE(Present(3, 2));
  EXPECT_EQ(Value(4, 2), 8);
  EXPECT_EQ(Value(3, 1), 12);  // channel 1 is the original again
  EXPECT_TRUE(Present(3, 1));
  EXPECT_FALSE(table.SavedTable);
}

TEST_F(DataModes, SingleToDifferencesWritesTheChannelBackFirst) {
  view.CursorChannel = 3;
  ASSERT_TRUE(EnterSingleChanel(view, table));
  table.Channels[1].Value[1] = 0;  // channel 3, row 1: 1 -> 0
  ASSERT_TRUE(EnterDifferencies(view, table));
  // Without the write-back this would be 4 - 1 = 3.
  EXPECT_EQ(Value(1, 2), 4);  // 4 - 0
  ASSERT_TRUE(EnterOriginalData(view, table));
  EXPECT_EQ(Value(1, 3), 0);
}

TEST_F(DataModes, DifferencesToSingleTakesTheOriginalChannel) {
  ASSERT_TRUE(EnterDifferencies(view, table));
  // Among the differences channel 2 holds 4 - 1 = 3 in row 1; the switch reads the same channel
  // number in the original table instead.
  view.CursorChannel = 2;
  ASSERT_TRUE(EnterSingleChanel(view, table));
  EXPECT_EQ(Value(1, 1), 4);  // original channel 2, not a difference
  ASSERT_TRUE(EnterOriginalData(view, table));
  ExpectOriginal();
}

TEST_F(DataModes, ReturningFromDifferencesShowsOneChannelMore) {
  ASSERT_TRUE(EnterDifferencies(view, table));
  table.ShownChannels = 1;
  ASSERT_TRUE(EnterOriginalData(view, table));
  // One difference takes two channels to form, so a count lowered to 1 comes back as 2.
  EXPECT_EQ(table.ShownChannels, 2);
}

TEST_F(DataModes, RowsRemovedInSingleModeDoNotShiftTheWriteBack) {
  view.CursorChannel = 2;
  ASSERT_TRUE(EnterSingleChanel(view, table));
  // The count now disagrees with the four saved rows, so edited rows can no longer be paired with
  // them. The single channel is given up as a whole, the 50 below included.
  table.RowCount = 3;  // a row removed while one channel is shown
  table.Channels[1].Value[1] = 50;
  ASSERT_TRUE(EnterOriginalData(view, table));
  EXPECT_EQ(table.RowCount, 4);
  ExpectOriginal();
}

TEST_F(DataModes, UndoAfterSingleChannelRestoresTheTableChannel) {
  view.CursorChannel = 2;
  ASSERT_TRUE(EnterSingleChanel(view, table));
  view.CursorRow = 3;
  table::DeletePoint(table, view.CursorRow, 1, 4, false);
  ASSERT_TRUE(EnterOriginalData(view, table));
  EXPECT_FALSE(Present(3, 2));
  int row = 1;
  int channel = 1;
  ASSERT_TRUE(table::UndoDeletion(table, row, channel));
  // The point was deleted at position 1, so its record has to move to channel 2 on return;
  // otherwise the undo would act on channel 1.
  EXPECT_EQ(channel, 2);
  EXPECT_EQ(row, 3);
  ExpectOriginal();  // channel 1 untouched, channel 2 whole again
}

TEST_F(DataModes, DeletionsOfDifferencesCannotBeUndoneIntoTheOriginal) {
  view.CursorRow = 1;
  table::DeletePoint(table, view.CursorRow, 3, 4, false);  // an original deletion, kept
  ASSERT_TRUE(EnterDifferencies(view, table));
  view.CursorRow = 3;
  table::DeletePoint(table, view.CursorRow, 1, 4, false);  // a difference, 12 - 6
  ASSERT_TRUE(EnterOriginalData(view, table));
  int row = 0;
  int channel = 0;
  ASSERT_TRUE(table::UndoDeletion(table, row, channel));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(channel, 3);
  // The deletion made among the differences has left the undo history, so nothing remains after
  // the first undo.
  EXPECT_FALSE(table::UndoDeletion(table, row, channel));
  ExpectOriginal();
}

TEST(DataModesEdges, OneChannelHasNoDifferences) {
  table::ObservationTable table;
  Fill(table, {{1, {1}}, {2, {2}}});
  ViewState view = testing::LoadedView(table);
  EXPECT_FALSE(EnterDifferencies(view, table));
  EXPECT_EQ(ModeName(view.Mode), "original data");
  EXPECT_FALSE(table.SavedTable);
}

TEST(DataModesEdges, FiftyTwoChannelsGiveFiftyOneDifferences) {
  table::ObservationTable table;
  std::vector<Real> values;
  for (int c = 1; c <= MaxChannels; ++c) values.push_back(c * c);
  Fill(table, {{1, values}, {2, values}});
  ViewState view = testing::LoadedView(table);
  ASSERT_TRUE(EnterDifferencies(view, table));
  EXPECT_EQ(table.ShownChannels, 51);
  // The last difference needs channel 52, the highest one: 2601 - 2704 = -103.
  EXPECT_EQ(table.Channels[51].Value[2], 51 * 51 - 52 * 52);
  EXPECT_TRUE(table.Present(2, 51));
}

}  // namespace
}  // namespace zet::view
