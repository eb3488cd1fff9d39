#include "table/observation_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace zet::table {
namespace {

// A table of `times` in one channel whose value is the row's original number.
ObservationTable MakeTable(const std::vector<Real>& times, int channels = 1) {
  ObservationTable table;
  table.ReserveRows(static_cast<int>(times.size()));
  table.RowCount = static_cast<int>(times.size());
  table.ChannelCount = table.ShownChannels = channels;
  for (int c = 1; c <= channels; ++c) table.UseChannel(c);
  for (int r = 1; r <= table.RowCount; ++r) {
    table.Time[r] = times[r - 1];
    table.SavedTime[r] = 1000 + r;
    for (int c = 1; c <= channels; ++c) {
      // 100 times the channel plus the row: with fewer than 100 rows, 203 can only be channel 2,
      // row 3.
      table.Channels[c].Value[r] = 100 * c + r;
      table.Channels[c].PointFlag[r] = 1;
    }
  }
  return table;
}

// The sort exactly as the Shell passes are written, on whole rows, as the reference.
void ReferenceSort(std::vector<Real>& time, std::vector<int>& row, int& cursor) {
  // Element 0 is unused, so rows 1 to n match the table's numbering.
  int n = static_cast<int>(time.size()) - 1;
  if (n < 2) return;
  // Gaps run 1, 4, 13, 40, 121 up to the first that is not below n / 9. For n = 1000 that is 121
  // against 111, and dividing by 3 walks back through 40, 13, 4 and 1.
  int h = 1;
  while (h < n / 9) h = 3 * h + 1;
  do {
    for (int i = h + 1; i <= n; ++i)
      for (int j = i - h; j >= 1; j -= h) {
        // Rows with equal times are not swapped, but passes with a wide gap can carry one past
        // another, so the order of ties depends on the exact gaps. A NaN fails this test and is
        // swapped.
        if (time[j] <= time[j + h]) break;
        if (j == cursor)
          cursor = j + h;
        else if (j + h == cursor)
          cursor = j;
        std::swap(time[j], time[j + h]);
        std::swap(row[j], row[j + h]);
      }
    h /= 3;
  } while (h >= 1);
}

TEST(SortByTime, MatchesTheShellPassesIncludingEqualTimesAndCursor) {
  std::mt19937 random(7);
  for (int n : {0, 1, 2, 9, 100, 1000}) {
    std::vector<Real> times(n);
    // Few distinct times, so that the order of equal times is exercised.
    for (Real& t : times) t = static_cast<int>(random() % 17);
    ObservationTable table = MakeTable(times);
    int cursor = n > 0 ? 1 + static_cast<int>(random() % n) : 1;
    std::vector<Real> refTime(n + 1);
    std::vector<int> refRow(n + 1);
    for (int r = 1; r <= n; ++r) refTime[r] = times[r - 1], refRow[r] = r;
    int refCursor = cursor;
    ReferenceSort(refTime, refRow, refCursor);

    SortByTime(table, cursor, {1});
    EXPECT_EQ(cursor, refCursor) << n;
    for (int r = 1; r <= n; ++r) {
      ASSERT_EQ(table.Time[r], refTime[r]) << n;
      ASSERT_EQ(table.Channels[1].Value[r], 100 + refRow[r]) << "row order differs, n=" << n;
      ASSERT_EQ(table.SavedTime[r], 1000 + refRow[r]);
    }
  }
}

// Times for the cases below; `random` makes each case's own sequence.
struct SortCase {
  const char* Name;
  int Rows;
  // Called for rows 1 upwards with one generator, so random times depend on the order of the
  // calls. The lambdas below capture nothing and so convert to this pointer.
  Real (*TimeOf)(int row, int rows, std::mt19937_64& random);
  int Cursor;  // 0: a row outside the table, which no row takes
};

Real Uniform(std::mt19937_64& random) {
  return std::uniform_real_distribution<double>(0, 1)(random);
}

const SortCase SortCases[] = {
    {"strictly decreasing", 1000, [](int r, int n, auto&) { return Real(n - r) / 3; }, 17},
    {"strictly decreasing, long", 100000, [](int r, int, auto&) { return -Real(r) / 7; }, 5},
    {"decreasing with equal neighbours", 1000, [](int r, int, auto&) { return Real(-(r / 3)); },
     400},
    {"decreasing but for one row", 1000,
     [](int r, int n, auto&) { return r == 500 ? Real(2 * n) : Real(n - r); }, 500},
    {"sorted but for one row", 1000, [](int r, int, auto&) { return r == 3 ? Real(999.5) : r; }, 3},
    {"distinct, random, long", 100000,
     [](int, int, auto& random) {
       // Both signs and a wide range of exponents; the low bits of the significand vary.
       const Real x = (Uniform(random) - 0.5) * std::pow(Real(10), std::fmod(random(), 40) - 20);
       return x * (1 + Real(random() % 1000) * std::numeric_limits<Real>::epsilon());
     },
     12345},
    {"neighbouring extended values", 2000,
     [](int r, int, auto&) {
       Real x = 1;
       // 7919 shares no factor with 2000, so each step count from 0 to 1999 comes up once and the
       // times are distinct. With a 64-bit significand they all lie within one double step above
       // 1, so comparing them as doubles would merge them.
       for (int k = (r * 7919) % 2000; k > 0; --k) x = std::nextafter(x, Real(2));
       return x;
     },
     1},
    {"zeros of both signs, infinities, subnormals", 300,
     [](int r, int, auto&) {
       constexpr Real special[] = {Real(-0.0),
                                   Real(0),
                                   std::numeric_limits<Real>::infinity(),
                                   -std::numeric_limits<Real>::infinity(),
                                   std::numeric_limits<Real>::denorm_min(),
                                   -std::numeric_limits<Real>::denorm_min(),
                                   std::numeric_limits<Real>::max(),
                                   std::numeric_limits<Real>::lowest(),
                                   std::numeric_limits<Real>::min(),
                                   Real(1e-4000L)};
       // 37 and 10 share no factor, so the 300 rows take each of the ten values 30 times. The two
       // zeros compare equal and make ties whose bits differ.
       return special[(r * 37) % 10];
     },
     150},
    {"a NaN among the times", 60,
     [](int r, int, auto&) {
       return r == 20 ? std::numeric_limits<Real>::quiet_NaN() : Real((r * 13) % 60);
     },
     30},
    {"few distinct times, long", 100000,
     [](int, int, auto& random) { return Real(static_cast<int>(random() % 17)); }, 777},
    {"magnitudes to three decimals, long", 100000,
     [](int, int, auto& random) { return Real(12000 + static_cast<int>(random() % 3000)) / 1000; },
     0},
};

TEST(SortByTime, EveryPathMatchesTheShellPassesWithFlagsAndCursor) {
  for (const SortCase& c : SortCases) {
    std::mt19937_64 random(11);
    std::vector<Real> times(c.Rows);
    for (int r = 1; r <= c.Rows; ++r) times[r - 1] = c.TimeOf(r, c.Rows, random);
    ObservationTable table = MakeTable(times, 2);
    for (int r = 1; r <= c.Rows; ++r) table.Channels[2].PointFlag[r] = r % 3 != 0;
    std::vector<Real> refTime(c.Rows + 1);
    std::vector<int> refRow(c.Rows + 1);
    for (int r = 1; r <= c.Rows; ++r) refTime[r] = times[r - 1], refRow[r] = r;
    int refCursor = c.Cursor;
    ReferenceSort(refTime, refRow, refCursor);

    int cursor = c.Cursor;
    SortByTime(table, cursor, {1});
    EXPECT_EQ(cursor, refCursor) << c.Name;
    for (int p = 1; p <= c.Rows; ++p) {
      const int row = refRow[p];
      ASSERT_EQ(table.Channels[1].Value[p], 100 + row) << c.Name << ", position " << p;
      ASSERT_EQ(table.Channels[2].Value[p], 200 + row) << c.Name;
      ASSERT_EQ(table.Channels[2].PointFlag[p], row % 3 != 0) << c.Name;
      ASSERT_EQ(table.SavedTime[p], 1000 + row) << c.Name;
      // Bit for bit: -0 and +0 and a NaN travel with their rows.
      ASSERT_EQ(std::memcmp(&table.Time[p], &times[row - 1], 10), 0) << c.Name;
    }
  }
}

TEST(SortByTime, SortedRowsStayAndEditMarksDoNotMove) {
  ObservationTable table = MakeTable({3, 1, 2});
  table.UseEditMarks(1);
  table.EditMark[1][1] = 1;
  table.Channels[1].PointFlag[2] = 0;
  int cursor = 2;  // the absent cell at time 1
  SortByTime(table, cursor, {1});
  EXPECT_EQ(cursor, 1);
  EXPECT_FALSE(table.Present(1, 1));
  EXPECT_EQ(table.EditMark[1][1], 1);
  EXPECT_EQ(table.Time[3], 3);
  ObservationTable sorted = MakeTable({1, 1, 2});
  SortByTime(sorted, cursor, {1});
  EXPECT_EQ(sorted.Channels[1].Value[1], 101);
}

TEST(Deletion, DeleteUndoAndCursorWalk) {
  ObservationTable table = MakeTable({1, 2, 3, 4, 5});
  table.Channels[1].PointFlag[3] = 0;
  int row = 2;
  // The fourth argument, 5 here and 4 below, is the last visible row, which bounds the forward
  // search for the next present cell.
  DeletePoint(table, row, 1, 5, false);
  EXPECT_FALSE(table.Present(2, 1));
  EXPECT_EQ(row, 4);  // forward over the absent row 3
  DeletePoint(table, row, 1, 4, false);
  EXPECT_EQ(row, 1);  // forward stops at the last visible row, then back to a present cell
  int channel = 1;
  // Undo returns the newest deletion first and moves the cursor to it: row 4, then row 2, then
  // nothing is left.
  ASSERT_TRUE(UndoDeletion(table, row, channel));
  EXPECT_EQ(row, 4);
  EXPECT_TRUE(table.Present(4, 1));
  EXPECT_EQ(table.Channels[1].Value[4], 104);
  ASSERT_TRUE(UndoDeletion(table, row, channel));
  EXPECT_EQ(row, 2);
  EXPECT_FALSE(UndoDeletion(table, row, channel));
}

TEST(Deletion, OnlyPointLeavesCursorOnAbsentCell) {
  ObservationTable table = MakeTable({1, 2, 3});
  table.Channels[1].PointFlag[1] = table.Channels[1].PointFlag[3] = 0;
  int row = 2;
  DeletePoint(table, row, 1, 3, false);
  EXPECT_EQ(row, 1);
  EXPECT_FALSE(table.Present(1, 1));
}

TEST(Deletion, PhaseTwinIsClearedToo) {
  ObservationTable table = MakeTable({0, 1, 2, 3, 4, 5});
  int row = 2;
  // The six rows are two halves of three that stand for the same points, so deleting row 2 clears
  // row 5 as well, and row 6 clears row 3.
  DeletePoint(table, row, 1, 6, true);
  EXPECT_FALSE(table.Present(2, 1));
  EXPECT_FALSE(table.Present(5, 1));
  row = 6;
  DeletePoint(table, row, 1, 6, true);
  EXPECT_FALSE(table.Present(3, 1));
}

TEST(Deletion, UndoAfterRowDeletionSkipsTheDeletedRow) {
  ObservationTable table = MakeTable({1, 2, 3, 4});
  int row = 1;
  DeletePoint(table, row, 1, 4, false);  // (1,1), cursor moves to 2
  row = 3;
  DeletePoint(table, row, 1, 4, false);  // (3,1), cursor moves to 4
  row = 3;
  DeleteRow(table, row, 1, 3, false);  // removes row 3
  EXPECT_EQ(table.RowCount, 3);
  EXPECT_EQ(table.Time[3], 4);
  EXPECT_EQ(table.SavedTime[3], 1004);  // the real time moves with its row
  int channel = 1;
  ASSERT_TRUE(UndoDeletion(table, row, channel));
  EXPECT_EQ(row, 1);
  EXPECT_FALSE(UndoDeletion(table, row, channel));
}

TEST(Deletion, RowDeletionRenumbersLaterEntries) {
  ObservationTable table = MakeTable({1, 2, 3, 4});
  int row = 4;
  DeletePoint(table, row, 1, 4, false);
  row = 1;
  DeleteRow(table, row, 1, 3, false);
  int channel = 1;
  // The entry logged for row 4 now refers to row 3, since row 1 above it is gone.
  ASSERT_TRUE(UndoDeletion(table, row, channel));
  EXPECT_EQ(row, 3);
  EXPECT_EQ(table.Channels[1].Value[3], 104);
}

TEST(DeleteChannel, ShiftsHigherChannelsAndCaptions) {
  ObservationTable table = MakeTable({1, 2}, 3);
  table.ChannelCaption = {"a  0", "b  0", "c  0"};
  int row = 1;
  DeletePoint(table, row, 3, 2, false);
  int channel = 2;
  DeleteChannel(table, channel, 3, true);
  EXPECT_EQ(table.ChannelCount, 2);
  EXPECT_EQ(table.ShownChannels, 2);
  EXPECT_EQ(table.Channels[2].Value[2], 302);
  EXPECT_EQ(table.ChannelCaption, (std::vector<std::string>{"a  0", "c  0"}));
  channel = 1;
  ASSERT_TRUE(UndoDeletion(table, row, channel));
  EXPECT_EQ(channel, 2);  // renumbered with its channel
  EXPECT_EQ(table.Channels[2].Value[1], 301);
}

TEST(DeleteChannel, LastChannelCannotGoAndChannel52KeepsItsValues) {
  ObservationTable one = MakeTable({1}, 1);
  int channel = 1;
  DeleteChannel(one, channel, 1, true);
  EXPECT_EQ(one.ChannelCount, 1);

  ObservationTable full = MakeTable({1, 2}, MaxChannels);
  channel = MaxChannels;
  // No channel stands above this one to move down over it, so the count shrinks and its old values
  // stay in storage.
  DeleteChannel(full, channel, MaxChannels, true);
  EXPECT_EQ(full.ChannelCount, MaxChannels - 1);
  EXPECT_EQ(full.Channels[MaxChannels].Value[1], 100 * MaxChannels + 1);
  EXPECT_EQ(full.Channels[MaxChannels - 1].Value[1], 100 * (MaxChannels - 1) + 1);
  EXPECT_EQ(channel, MaxChannels - 1);
}

TEST(KeepCompleteRows, KeepsRowsWithAllShownChannels) {
  ObservationTable table = MakeTable({1, 2, 3, 4}, 3);
  table.ShownChannels = 2;
  table.Channels[2].PointFlag[2] = 0;
  table.Channels[3].PointFlag[3] = 0;  // not shown: does not count
  // Row numbers change as rows go, so an old entry could point at the wrong row; the whole log is
  // emptied.
  table.DeletionLog.push_back({1, 1, 5});
  KeepCompleteRows(table);
  EXPECT_EQ(table.RowCount, 3);
  EXPECT_EQ(table.Time[2], 3);
  EXPECT_EQ(table.Channels[3].Value[2], 303);
  EXPECT_TRUE(table.DeletionLog.empty());
}

TEST(Marks, AllNoneInvertOverShownChannels) {
  ObservationTable table = MakeTable({1}, 3);
  table.ShownChannels = 2;
  MarkAll(table);
  EXPECT_TRUE(table.ChannelMark[1] && table.ChannelMark[2]);
  EXPECT_FALSE(table.ChannelMark[3]);
  ToggleMark(table, 1);
  InvertMarks(table);
  EXPECT_TRUE(table.ChannelMark[1]);
  EXPECT_FALSE(table.ChannelMark[2]);
  UnmarkAll(table);
  EXPECT_FALSE(table.ChannelMark[1]);
}

TEST(ErrorChannels, PairAndUnpairRoundTrip) {
  ObservationTable table = MakeTable({1, 2}, 3);
  table.Channels[3].PointFlag[2] = 0;
  // Channels pair up as value and error: 1 with 2, and 3 with an added channel of zeros because
  // the count is odd. ErrorPadded remembers that addition so that restoring gives three channels
  // and not four.
  ExtractErrorChannels(table);
  EXPECT_TRUE(table.ErrorPadded);
  EXPECT_EQ(table.ChannelCount, 2);
  EXPECT_EQ(table.Channels[1].Value[1], 101);
  EXPECT_EQ(table.ErrorValues[1][1], 201);
  EXPECT_EQ(table.Channels[2].Value[2], 302);
  EXPECT_FALSE(table.Present(2, 2));
  EXPECT_EQ(table.ErrorValues[2][1], 0);  // the padding channel
  RestoreErrorChannels(table);
  EXPECT_EQ(table.ChannelCount, 3);
  EXPECT_EQ(table.ShownChannels, 3);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(table.Channels[c].Value[1], 100 * c + 1);
  EXPECT_FALSE(table.Present(2, 3));
  EXPECT_TRUE(table.ErrorValues.empty());
}

TEST(ResetTable, ClearsCountsAndFlagsButKeepsTheLog) {
  ObservationTable table = MakeTable({1, 2}, 2);
  table.DeletionLog.push_back({1, 1, 5});
  ResetTable(table);
  EXPECT_EQ(table.RowCount, 0);
  EXPECT_EQ(table.ChannelCount, 0);
  EXPECT_FALSE(table.Present(1, 1));
  EXPECT_EQ(table.DeletionLog.size(), 1u);
}

}  // namespace
}  // namespace zet::table

namespace zet::table {
namespace {

TEST(MergeEqualTimes, RunCollectsIntoItsFirstRowAndEmptyRowsGo) {
  ObservationTable table = MakeTable({1, 1, 1, 2}, 2);
  // Row 1 holds channel 1 only, row 2 channel 2 only, row 3 both, row 4 nothing.
  table.Channels[2].PointFlag[1] = 0;
  table.Channels[1].PointFlag[2] = 0;
  table.Channels[1].PointFlag[4] = table.Channels[2].PointFlag[4] = 0;
  // Row 1 lacks channel 2 and takes 202 from row 2. Of row 3's values, 103 ends in row 2 and 203
  // stays in row 3, so the leftovers are not joined again. Row 4 has no point and goes.
  MergeEqualTimes(table);
  ASSERT_EQ(table.RowCount, 3);
  EXPECT_EQ(table.Channels[1].Value[1], 101);  // the earlier row keeps its own value
  EXPECT_EQ(table.Channels[2].Value[1], 202);
  EXPECT_EQ(table.Channels[1].Value[2], 103);  // the later rows keep the others
  EXPECT_FALSE(table.Present(2, 2));
  EXPECT_EQ(table.Channels[2].Value[3], 203);
  EXPECT_FALSE(table.Present(3, 1));
  EXPECT_EQ(table.Time[3], 1);
}

}  // namespace
}  // namespace zet::table
