#include "table/table_digest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace zet::table {
namespace {

// Three rows of two channels, row 2 of channel 2 absent, with error pairs off.
ObservationTable MakeTable() {
  // Rows and channels count from 1, so loops start there and slot 0 holds no data. Rows are
  // reserved and channels put in use before their cells are written.
  ObservationTable table;
  table.ReserveRows(3);
  table.RowCount = 3;
  table.ChannelCount = table.ShownChannels = 2;
  for (int c = 1; c <= 2; ++c) table.UseChannel(c);
  for (int r = 1; r <= 3; ++r) {
    table.Time[r] = table.SavedTime[r] = 2455000 + 0.1L * r;
    for (int c = 1; c <= 2; ++c) {
      // The absent cell gets a number too, 10 * 2 + 2 = 22, and only its flag of 0 makes it
      // absent. The case that changes this number to 99 relies on that.
      table.Channels[c].Value[r] = 10 * c + r;
      table.Channels[c].PointFlag[r] = (c == 2 && r == 2) ? 0 : 1;
    }
  }
  return table;
}

// Whether each change counts: what a save writes does, storage and view state do not.
TEST(TableDigestTest, OnlyWhatASaveWritesChangesTheDigest) {
  struct Case {
    const char* Name;
    std::function<void(ObservationTable&)> Change;
    bool Counts;
  };
  const Case cases[] = {
      {"value", [](ObservationTable& t) { t.Channels[1].Value[2] += 1e-15L; }, true},
      {"last bit of a value",
       [](ObservationTable& t) {
         t.Channels[2].Value[3] = std::nextafter(t.Channels[2].Value[3], 100.0L);
       },
       true},
      {"time", [](ObservationTable& t) { t.Time[3] += 1e-9L; }, true},
      {"real time", [](ObservationTable& t) { t.SavedTime[1] += 1; }, true},
      {"deleted point", [](ObservationTable& t) { t.Channels[1].PointFlag[1] = 0; }, true},
      {"restored point", [](ObservationTable& t) { t.Channels[2].PointFlag[2] = 1; }, true},
      {"row count", [](ObservationTable& t) { t.RowCount = 2; }, true},
      {"channel count", [](ObservationTable& t) { t.ChannelCount = 1; }, true},
      {"edit mark",
       [](ObservationTable& t) {
         // Marks for channel 1 are put in use first, since the next line writes into them.
         t.UseEditMarks(1);
         t.EditMark[1][2] = 1;
       },
       true},
      {"error pairs",
       [](ObservationTable& t) {
         t.ErrorPairsOn = true;
         // Four entries: the unused slot 0 and rows 1 to 3.
         t.ErrorValues = {std::vector<double>(4, 0.01)};
       },
       true},
      {"data mode copy",
       [](ObservationTable& t) {
         // The times in the copy equal those of the table, so the digest has to react to the copy
         // being there, not to different numbers.
         t.SavedTable = std::make_unique<TableRows>();
         t.SavedTable->Time = t.Time;
         t.SavedTable->SavedTime = t.SavedTime;
       },
       true},
      {"value of an absent cell", [](ObservationTable& t) { t.Channels[2].Value[2] = 99; }, false},
      {"storage beyond the rows",
       [](ObservationTable& t) {
         // Row 7 gets a value and a present flag, but RowCount stays 3, so the digest must stop at
         // the row count and not at the reserved size.
         t.ReserveRows(10);
         t.Channels[1].Value[7] = 5;
         t.Channels[1].PointFlag[7] = 1;
       },
       false},
      {"shown channels", [](ObservationTable& t) { t.ShownChannels = 1; }, false},
      {"marks", [](ObservationTable& t) { t.ChannelMark[1] = true; }, false},
      {"a change undone",
       [](ObservationTable& t) {
         // The digest depends on the final state, not on how the table got there.
         t.Channels[1].PointFlag[3] = 0;
         t.Channels[1].PointFlag[3] = 1;
       },
       false},
  };
  const std::uint64_t original = DataDigest(MakeTable());
  for (const Case& c : cases) {
    // A fresh table per case keeps changes from adding up. The cases that expect equality also
    // show that two separately built tables agree, so no memory address may enter the digest.
    ObservationTable table = MakeTable();
    c.Change(table);
    EXPECT_EQ(DataDigest(table) != original, c.Counts) << c.Name;
  }
}

TEST(TableDigestTest, ThePaddingOfExtendedValuesDoesNotCount) {
  ObservationTable a = MakeTable(), b = MakeTable();
  // The same number with other bytes after its ten significant ones.
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&b.Channels[1].Value[1]);
  // XOR with a non-zero byte changes each byte whatever it held. With a 16-byte Real this alters
  // six bytes; where Real has ten bytes or fewer the loop does nothing.
  for (std::size_t i = 10; i < sizeof(Real); ++i) bytes[i] ^= 0xA5;
  ASSERT_EQ(a.Channels[1].Value[1], b.Channels[1].Value[1]);
  EXPECT_EQ(DataDigest(a), DataDigest(b));
}

// Long tables are digested in runs of rows on the threads given; the digest is the same on any
// number of them, and a cell of a late run still counts.
ObservationTable LongTable() {
  ObservationTable table;
  const int rows = 200000;
  table.ReserveRows(rows);
  table.RowCount = rows;
  table.ChannelCount = table.ShownChannels = 3;
  for (int c = 1; c <= 3; ++c) table.UseChannel(c);
  for (int r = 1; r <= rows; ++r) {
    table.Time[r] = table.SavedTime[r] = r;
    for (int c = 1; c <= 3; ++c) {
      table.Channels[c].Value[r] = c + r * 0.5L;
      table.Channels[c].PointFlag[r] = (r + c) % 7 != 0;
    }
  }
  return table;
}

TEST(TableDigestTest, TheThreadsDoNotChangeTheDigest) {
  const ObservationTable table = LongTable();
  const std::uint64_t one = DataDigest(table, {1});
  for (const int threads : {2, 5, 16}) EXPECT_EQ(DataDigest(table, {threads}), one) << threads;
  const struct {
    const char* Name;
    std::function<void(ObservationTable&)> Change;
  } changes[] = {
      {"a value in the last run", [](ObservationTable& t) { t.Channels[3].Value[199999] += 1; }},
      {"a flag in the second run",
       [](ObservationTable& t) { t.Channels[2].PointFlag[70000] ^= 1; }},
      {"two runs swapped",
       [](ObservationTable& t) {
         for (int r = 1; r <= 65536; ++r)
           std::swap(t.Channels[1].Value[r], t.Channels[1].Value[r + 65536]);
       }},
  };
  for (const auto& change : changes) {
    ObservationTable changed = LongTable();
    change.Change(changed);
    EXPECT_NE(DataDigest(changed, {4}), one) << change.Name;
  }
}

}  // namespace
}  // namespace zet::table
