#include "table/data_file_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"
#include "support/temp_dir.h"
#include "table/data_file_reader.h"

namespace zet::table {
namespace {

namespace fs = std::filesystem;

using base::FixedText;
using zet::testing::TempDir;

std::string Text(const std::string& file) {
  return base::ReadFileText(file, 1 << 24);
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement, and the bytes are on disk before the caller's next line. Binary mode keeps
// "\r\n" as given.
void Put(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Row and Channel count from 1, as in the table. The cases fill this by position, so the order of
// the members matters.
struct Cell {
  int Row, Channel;
  Real Value;
  bool Edited = false;
};

// A table of `times` with `channels` channels, all absent except `cells`.
ObservationTable MakeTable(const std::vector<Real>& times, int channels,
                           const std::vector<Cell>& cells) {
  ObservationTable table;
  int rows = static_cast<int>(times.size());
  table.ReserveRows(rows);
  table.RowCount = rows;
  table.ChannelCount = table.ShownChannels = channels;
  for (int c = 1; c <= channels; ++c) table.UseChannel(c);
  // `times` counts from 0 and the table's rows from 1: times[0] becomes Time[1].
  for (int r = 1; r <= rows; ++r) table.Time[r] = times[r - 1];
  for (const Cell& cell : cells) {
    table.Channels[cell.Channel].Value[cell.Row] = cell.Value;
    // A value and its presence flag are stored separately. Without this call the number would sit
    // in the table but the cell would count as absent.
    table.SetPresent(cell.Row, cell.Channel, true);
    if (cell.Edited) {
      // Edit marks are switched on for a channel before its first mark is stored, and only for
      // channels that have an edited cell.
      table.UseEditMarks(cell.Channel);
      table.EditMark[cell.Channel][cell.Row] = 1;
    }
  }
  return table;
}

// The letters decide, not the dot: "dat" alone stays as it is. All lower or all upper case is
// accepted, but the mixed "c.Dat" gets a second ending, and an empty name becomes ".dat".
TEST(DataFileNameOf, AppendsDatUnlessTheNameEndsInDat) {
  const struct {
    const char* chosen;
    const char* expected;
  } cases[] = {
      {"x.txt", "x.txt.dat"}, {"ab", "ab.dat"},       {"", ".dat"},   {"a.dat", "a.dat"},
      {"B.DAT", "B.DAT"},     {"c.Dat", "c.Dat.dat"}, {"dat", "dat"}, {"star.da", "star.da.dat"},
  };
  for (const auto& c : cases) EXPECT_EQ(DataFileNameOf(c.chosen), c.expected) << c.chosen;
}

TEST(WriteTable, WritesTheThreeFilesInTheirFormats) {
  TempDir dir;
  // Row 2 is absent in both shown channels (present only in the hidden channel 3) and must not
  // appear; row 3 has an edited value.
  ObservationTable table =
      MakeTable({0.5, 1.0, 2455000.12345}, 3,
                {{1, 1, 123.45678L}, {2, 3, 9.0L}, {3, 1, 1.0L, true}, {3, 2, -2.5L}});
  table.ShownChannels = 2;
  std::string name = WriteTable(table, dir / "x.txt", WriteRequest{});
  EXPECT_EQ(name, dir / "x.txt.dat");
  // A line is the time, at least 11 wide with 5 decimals, then for each shown channel a space, the
  // value at least 7 wide with 4 decimals, and a closing space, or ":" if the value was edited.
  // The widths are minimums: 123.45678 becomes the 8 characters "123.4568", and 2455000.12345
  // takes 13.
  EXPECT_EQ(Text(name),
            "    0.50000 123.4568  r \r\n"
            "2455000.12345  1.0000: -2.5000 \r\n");
  // Both companions hold one digit per shown cell, row after row, without separators. Row 1 gives
  // "10" and row 3 gives "11". In ".lov" the edited cell counts 2 instead of 1, so row 3 becomes
  // "21" there.
  EXPECT_EQ(Text(name + ".log"), "1011");
  EXPECT_EQ(Text(name + ".lov"), "1021");
}

// The token stands between two single spaces and is not padded to the column width. An empty token
// falls back to "r". The choice of token changes only the data file; the companions read "01" in
// all three cases.
TEST(WriteTable, WritesAbsentCellsAsTheToken) {
  const struct {
    const char* token;
    const char* line;
  } cases[] = {
      {"r", "    1.00000 r   2.0000 \r\n"},
      {"99.9999", "    1.00000 99.9999   2.0000 \r\n"},
      {"", "    1.00000 r   2.0000 \r\n"},  // an empty token would shift the columns read back
  };
  for (const auto& c : cases) {
    TempDir dir;
    ObservationTable table = MakeTable({1.0}, 2, {{1, 2, 2.0L}});
    WriteRequest request;
    request.DeletedPointToken = c.token;
    std::string name = WriteTable(table, dir / "t.dat", request);
    EXPECT_EQ(Text(name), c.line) << "token \"" << c.token << "\"";
    EXPECT_EQ(Text(name + ".log"), "01");
    EXPECT_EQ(Text(name + ".lov"), "01");
  }
}

TEST(WriteTable, MergesEqualTimesFirstAndKeepsTheMerge) {
  TempDir dir;
  // Rows 1 and 2 share time 1.0 but fill different channels, so they fold into one row holding 5.0
  // and 6.0. WriteTable changes the caller's table: afterwards it has two rows, and cell (1, 2) is
  // present because it came from the old row 2.
  ObservationTable table =
      MakeTable({1.0, 1.0, 2.0}, 2, {{1, 1, 5.0L}, {2, 2, 6.0L}, {3, 1, 7.0L}});
  std::string name = WriteTable(table, dir / "m.dat", WriteRequest{});
  EXPECT_EQ(Text(name),
            "    1.00000  5.0000   6.0000 \r\n"
            "    2.00000  7.0000  r \r\n");
  EXPECT_EQ(table.RowCount, 2);
  EXPECT_TRUE(table.Present(1, 2));
}

TEST(WriteTable, TheRowRangeFollowsRowsTheMergeRemoves) {
  TempDir dir;
  // Rows 3..4 (times 2 and 3) are asked for; the merge moves them up to rows 2..3.
  ObservationTable table =
      MakeTable({1.0, 1.0, 2.0, 3.0}, 2, {{1, 1, 5.0L}, {2, 2, 6.0L}, {3, 1, 7.0L}, {4, 1, 8.0L}});
  table.SavedTime[3] = 42.0L;
  WriteRequest request;
  // The range is given in row numbers from before the merge. Applied unchanged to the three merged
  // rows, 3..4 would miss time 2.0.
  request.SaveFirstRow = 3;
  request.SaveLastRow = 4;
  std::string name = WriteTable(table, dir / "w.dat", request);
  EXPECT_EQ(Text(name),
            "    2.00000  7.0000  r \r\n"
            "    3.00000  8.0000  r \r\n");
  EXPECT_EQ(table.SavedTime[2], 42.0L);  // the spare time slot travels with its row
}

TEST(WriteTable, AnEmptyWindowWritesThreeEmptyFiles) {
  TempDir dir;
  ObservationTable table = MakeTable({1.0, 2.0}, 1, {{1, 1, 1.0L}, {2, 1, 2.0L}});
  WriteRequest request;
  // A first row beyond the last means no rows at all, which is neither an error nor a request for
  // the whole table. The three files must still be created.
  request.SaveFirstRow = 2;
  request.SaveLastRow = 1;
  std::string name = WriteTable(table, dir / "e.dat", request);
  for (const char* suffix : {"", ".log", ".lov"}) {
    ASSERT_TRUE(fs::exists(name + suffix)) << suffix;
    EXPECT_EQ(Text(name + suffix), "") << suffix;
  }
}

// This layout is plainer than the full one: nothing follows the value, so the edited 4.0 gets no
// ":". Row 2, absent in channel 2, is left out rather than written with a token. The companions
// are emptied, because old flags would no longer match the data.
TEST(WriteTable, CurrentChannelOnlyWritesItsPresentCellsAndEmptiesTheCompanions) {
  TempDir dir;
  Put(dir / "c.dat.log", "stale flags");
  ObservationTable table =
      MakeTable({0.5, 1.0, 2.0}, 2, {{1, 2, 123.45678L}, {2, 1, 3.0L}, {3, 2, 4.0L, true}});
  WriteRequest request;
  request.SaveCurrentChannelOnly = true;
  request.CursorChannel = 2;
  std::string name = WriteTable(table, dir / "c.dat", request);
  EXPECT_EQ(Text(name),
            "    0.50000 123.4568\r\n"
            "    2.00000  4.0000\r\n");
  EXPECT_EQ(Text(name + ".log"), "");
  EXPECT_EQ(Text(name + ".lov"), "");
}

TEST(WriteTable, WritesErrorPairsInterleavedAndPairsThemAgain) {
  TempDir dir;
  ObservationTable table = MakeTable({1.0}, 2, {{1, 1, 10.0L}, {1, 2, 0.25L}});
  // Folds the two columns into one channel with an error: ChannelCount drops from 2 to 1 and 0.25
  // moves to ErrorValues[1][1]. The file must still show both columns, with the error right after
  // its value.
  ExtractErrorChannels(table);
  ASSERT_EQ(table.ChannelCount, 1);
  std::string name = WriteTable(table, dir / "p.dat", WriteRequest{});
  EXPECT_EQ(Text(name), "    1.00000 10.0000   0.2500 \r\n");
  EXPECT_TRUE(table.ErrorPairsOn);
  EXPECT_EQ(table.ChannelCount, 1);
  EXPECT_EQ(table.ErrorValues[1][1], 0.25);

  // Also when the write fails.
  EXPECT_THROW(WriteTable(table, dir / "missing/p.dat", WriteRequest{}), base::IoError);
  EXPECT_TRUE(table.ErrorPairsOn);
  EXPECT_EQ(table.ChannelCount, 1);
}

TEST(WriteTable, ABigTableIsWrittenAsOneLinePerRowInOrder) {
  // Enough rows for several rounds of blocks formatted at once on every core, with absent cells,
  // edit marks, rows left out and numbers beyond the fast formatting's range.
  TempDir dir;
  // The row count grows with the machine: 8 cores give 100000 rows. Row 12346, which carries the
  // huge value, has to stay within it.
  const int rows = 10000 * (base::CoreCount() + 2);
  std::vector<Real> times(rows);
  std::vector<Cell> cells;
  for (int r = 1; r <= rows; ++r) {
    // The times rise with every row, so no two are equal and the merge keeps the row numbers used
    // below.
    times[r - 1] = 2455000 + r * 0.00347L;
    if (r % 9 != 0) cells.push_back({r, 1, 10 + r * 1e-4L, r % 7 == 0});
    if (r % 5 != 0) cells.push_back({r, 2, r == 12346 ? 3e25L : -(r % 100) * 0.0173L});
    if (r % 45 == 0) cells.push_back({r, 3, 1});  // kept by the merge, not written
  }
  ObservationTable table = MakeTable(times, 3, cells);
  table.ShownChannels = 2;
  WriteRequest request;
  request.DeletedPointToken = "99.9999";
  std::string name = WriteTable(table, dir / "big.dat", request);
  std::string expected, flags, marks;
  // Rebuilds the three files one row at a time from the same formulas, without looking at the
  // table. Row 7 gives an edited first cell: ":", flag 1, mark 2. Row 63 is a multiple of both 7
  // and 9, so its first cell is absent: the token is written and both digits are 0.
  for (int r = 1; r <= rows; ++r) {
    if (r % 45 == 0) continue;  // both shown cells absent
    expected += FixedText(2455000 + r * 0.00347L, 11, 5);
    for (int c = 1; c <= 2; ++c) {
      const bool present = c == 1 ? r % 9 != 0 : r % 5 != 0;
      const bool edited = c == 1 && r % 7 == 0;
      const Real value = c == 1 ? 10 + r * 1e-4L : r == 12346 ? 3e25L : -(r % 100) * 0.0173L;
      expected += present ? " " + FixedText(value, 7, 4) + (edited ? ":" : " ") : " 99.9999 ";
      flags += present ? '1' : '0';
      marks += present ? (edited ? '2' : '1') : '0';
    }
    expected += "\r\n";
  }
  // Compared as a plain condition because EXPECT_EQ would print both large texts on a mismatch.
  EXPECT_TRUE(Text(name) == expected);
  EXPECT_EQ(Text(name + ".log"), flags);
  EXPECT_EQ(Text(name + ".lov"), marks);
}

TEST(WriteTable, AFailedWriteLeavesTheOldFilesAndThrows) {
  TempDir dir;
  std::string name = dir / "old.dat";
  Put(name, "old data");
  Put(name + ".log", "old log");
  // A folder in the place of the third file makes the write fail although the first two targets
  // could be replaced. Those two must keep their old content, so the three files change together
  // or not at all.
  fs::create_directory(name + ".lov");  // the third file cannot be replaced
  ObservationTable table = MakeTable({1.0}, 1, {{1, 1, 1.0L}});
  EXPECT_THROW(WriteTable(table, name, WriteRequest{}), base::IoError);
  EXPECT_EQ(Text(name), "old data");
  EXPECT_EQ(Text(name + ".log"), "old log");
  // No temporary file is left behind.
  int entries = 0;
  // Folders are not counted, which leaves old.dat and old.dat.log. A third entry would be a
  // leftover of the failed write.
  for (const auto& entry : fs::directory_iterator(dir.Path())) entries += !entry.is_directory();
  EXPECT_EQ(entries, 2);

  EXPECT_THROW(WriteTable(table, dir / "no-such-folder/x", WriteRequest{}), base::IoError);
}

TEST(WriteTable, ALoadedFileIsReplacedOnlyWhenChosenByItsExactName) {
  TempDir dir;
  fs::create_directory(dir.Path() / "real");
  Put(dir / "real/x.dat", "loaded");
  Put(dir / "y.dat.log", "loaded as data");
  fs::create_symlink("real/x.dat", dir.Path() / "link.dat");
  fs::create_symlink("y.dat.log", dir.Path() / "z.dat.log");
  const struct {
    std::string Loaded;
    std::string Chosen;
    bool Written;
  } cases[] = {
      {dir / "real/x.dat", dir / "real/x", false},    // ".dat" appended to what was typed
      {dir / "link.dat", dir / "real/x", false},      // the same file under another name
      {dir / "y.dat.log", dir / "y.dat", false},      // a companion would overwrite it
      {dir / "real/x.dat", dir / "link.dat", false},  // chosen through a link to it
      {dir / "y.dat.log", dir / "y", false},
      {dir / "real/x.dat", dir / "real/x.dat", true},
      {dir / "link.dat", dir / "link.dat", true},
      {dir / "real/x.dat", dir / "real/./x.dat", true},  // the same name written otherwise
      {dir / "y.dat", dir / "z.dat", false},  // the new flag file is the loaded one's, linked
  };
  for (const auto& c : cases) {
    Put(dir / "real/x.dat", "loaded");
    Put(dir / "y.dat.log", "loaded as data");
    ObservationTable table = MakeTable({1.0}, 1, {{1, 1, 2.0L}});
    WriteRequest request;
    request.LoadedFiles = {dir / "other.dat", c.Loaded};
    if (c.Written) {
      EXPECT_NO_THROW(WriteTable(table, c.Chosen, request)) << c.Chosen;
      EXPECT_EQ(Text(c.Loaded), "    1.00000  2.0000 \r\n") << c.Chosen;
      continue;
    }
    try {
      WriteTable(table, c.Chosen, request);
      ADD_FAILURE() << c.Chosen << " was written";
    } catch (const base::IoError& error) {
      EXPECT_NE(std::string(error.what()).find("loaded from this file"), std::string::npos)
          << error.what();
    }
    EXPECT_EQ(Text(dir / "real/x.dat"), "loaded") << c.Chosen;
    EXPECT_EQ(Text(dir / "y.dat.log"), "loaded as data") << c.Chosen;
    EXPECT_FALSE(fs::exists(DataFileNameOf(c.Chosen) + ".lov")) << c.Chosen;
  }
}

// Captions of a document read from s.dat (two channels) and s1.dat (one channel): the separate
// file of channel 1 would be s1.dat itself.
TEST(WriteSeparateFiles, ANameThatIsALoadedFileRefusesTheWholeWrite) {
  TempDir dir;
  const std::string s = dir / "s.dat", s1 = dir / "s1.dat";
  Put(s, "1 2 3\r\n");
  Put(s1, "1 4\r\n");
  ObservationTable table = MakeTable({1.0}, 3, {{1, 1, 2}, {1, 2, 3}, {1, 3, 4}});
  // A caption is the source path, two spaces and a digit. The path gives the folder and the start
  // of the new name, so channel 3, read from s1.dat, would go to s13.dat.
  table.ChannelCaption = {s + "  0", s + "  0", s1 + "  0"};
  EXPECT_THROW(WriteSeparateFiles(table, {s, s1}), base::IoError);
  EXPECT_EQ(Text(s1), "1 4\r\n");
  int entries = 0;
  // Counts everything in the folder: still just the two sources, so channels 2 and 3 were not
  // written before the refusal.
  for (const auto& entry : fs::directory_iterator(dir.Path())) entries += entry.exists();
  EXPECT_EQ(entries, 2);
  // The same names are fine when s1.dat is not part of the document.
  EXPECT_NO_THROW(WriteSeparateFiles(table, {s}));
}

TEST(WriteSeparateFiles, EveryHeaderIsReadAndEveryTargetCheckedBeforeAnythingIsWritten) {
  TempDir dir;
  const std::string source = dir / "v.dat";
  Put(source, "JD V\r\nEND\r\n");
  Put(dir / "v1.dat", "old one");
  const struct {
    const char* Case;
    // Takes the table because one case damages a caption; the other changes only the disk. Both
    // put the trouble at the last channel, so a writer that checked each channel just before
    // writing it would already have replaced v1.dat.
    std::function<void(ObservationTable&)> Spoil;
  } cases[] = {
      {"the last channel's source is gone",
       [&](ObservationTable& table) { table.ChannelCaption[2] = dir / "gone.dat" + "  1"; }},
      {"the last flag file's place is a folder",
       [&](ObservationTable&) { fs::create_directory(dir.Path() / "v3.log"); }},
  };
  for (const auto& c : cases) {
    ObservationTable table = MakeTable({1.0}, 3, {{1, 1, 2}, {1, 2, 3}, {1, 3, 4}});
    table.ChannelCaption = {source + "  1", source + "  1", source + "  1"};
    c.Spoil(table);
    EXPECT_THROW(WriteSeparateFiles(table, {}), base::IoError) << c.Case;
    EXPECT_EQ(Text(dir / "v1.dat"), "old one") << c.Case;
    // v3.log is not in the list because the second case makes it a folder.
    for (const char* name : {"v1.log", "v2.dat", "v2.log", "v3.dat"})
      EXPECT_FALSE(fs::exists(dir / name)) << c.Case << ": " << name;
    // Removes the second case's folder. In the first case there is nothing to remove, and
    // fs::remove then returns false without throwing.
    fs::remove(dir / "v3.log");
  }
}

TEST(WriteSeparateFiles, ErrorPairsKeepTheirErrorColumnsAndReadBack) {
  TempDir dir;
  const std::string source = dir / "e.dat";
  Put(source, "1 2 3 4 5\r\n");
  ObservationTable table = MakeTable(
      {1.0, 2.0}, 4,
      {{1, 1, 12.5L}, {1, 2, 0.25L}, {1, 3, 13.5L}, {1, 4, 0.5L}, {2, 2, 0.125L}, {2, 3, 14}});
  table.ChannelCaption = {source + "  0", source + "  0", source + "  0", source + "  0"};
  ExtractErrorChannels(table);
  ASSERT_EQ(table.ChannelCount, 2);
  const std::vector<std::string> written = WriteSeparateFiles(table, {source});
  ASSERT_EQ(written, (std::vector<std::string>{dir / "e1.dat", dir / "e1.log", dir / "e2.dat",
                                               dir / "e2.log"}));
  EXPECT_EQ(Text(dir / "e1.dat"),
            "    1.00000 12.50000  0.25000 \r\n"
            "    2.00000  0.00000  0.12500 \r\n");
  EXPECT_EQ(Text(dir / "e1.log"), "1101");
  EXPECT_EQ(Text(dir / "e2.log"), "1111");
  // The pair reads back as the table had it.
  ObservationTable back;
  LoadReport report;
  addchanel(back, dir / "e1.dat", report, {1});
  EXPECT_TRUE(report.Empty()) << report.Text();
  ASSERT_EQ(back.ChannelCount, 2);
  ASSERT_EQ(back.RowCount, 2);
  EXPECT_TRUE(back.Present(1, 1));
  EXPECT_FALSE(back.Present(2, 1));
  EXPECT_EQ(back.Channels[2].Value[2], 0.125L);
  EXPECT_TRUE(back.Present(2, 2));
}

// With few channels the number is the channel itself. With 12 it has two digits and counts from 0,
// so channel 1 gives "00" and channel 12 gives "11". The name is cut at the first dot after the
// last folder: "star.v.dat" gives "star". An empty caption leaves just the number.
TEST(SeparateFileName, TakesTheFileNameUpToItsFirstDotAndTheNumber) {
  const struct {
    const char* caption;
    int channel, channels;
    const char* expected;
  } cases[] = {
      {"/d/star.dat  0", 1, 3, "/d/star1.dat"},
      {"/d/star.v.dat  1", 3, 3, "/d/star3.dat"},
      {"/d/star.dat  0", 1, 12, "/d/star00.dat"},
      {"/d/star.dat  0", 2, 12, "/d/star01.dat"},
      {"/d/star.dat  0", 12, 12, "/d/star11.dat"},
      {"/d/a.b/star.dat  0", 2, 2, "/d/a.b/star2.dat"},  // a "." in a folder name
      {"/d/star  0", 1, 1, "/d/star1.dat"},              // a file name without "."
      {"", 4, 5, "4.dat"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SeparateFileName(c.caption, c.channel, c.channels), c.expected) << c.caption;
}

TEST(WriteSeparateFiles, WritesEveryRowWithTheHeaderAndTheFlags) {
  TempDir dir;
  fs::create_directory(dir.Path() / "a.b");
  std::string source = dir / "a.b/star.dat";
  // The data lines before "END" are not part of the header.
  Put(source, "JD  V  C\r\n    0.5 1.5 2.5\r\n# night 1\r\nEND\r\n# after\r\n");
  std::string plain = dir / "plain.dat";
  Put(plain, "0.5 9\r\n");
  ObservationTable table = MakeTable({0.5, 1.0}, 3, {{1, 1, 1.5L}, {1, 2, 2.5L}, {2, 3, 7.0L}});
  table.Channels[1].Value[2] = 3.25L;  // stale value under an absent flag: written all the same
  table.ChannelCaption = {source + "  1", source + "  1", plain + "  0"};

  std::vector<std::string> written = WriteSeparateFiles(table, {});
  // The number is the channel's place in the whole table, not within its source file, so the only
  // channel from plain.dat becomes plain3.
  const std::vector<std::string> expected = {dir / "a.b/star1.dat", dir / "a.b/star1.log",
                                             dir / "a.b/star2.dat", dir / "a.b/star2.log",
                                             dir / "plain3.dat",    dir / "plain3.log"};
  EXPECT_EQ(written, expected);
  // The header runs up to and including "END": the data line before it and the comment after it
  // are dropped. Unlike WriteTable, this writes no token for an absent cell; the ".log" digit
  // alone tells that 3.25 is not valid.
  EXPECT_EQ(Text(expected[0]),
            "JD  V  C\r\n# night 1\r\nEND\r\n"
            "    0.50000  1.50000 \r\n"
            "    1.00000  3.25000 \r\n");
  EXPECT_EQ(Text(expected[1]), "10");
  EXPECT_EQ(Text(expected[3]), "10");
  EXPECT_EQ(Text(expected[4]),
            "    0.50000  0.00000 \r\n"
            "    1.00000  7.00000 \r\n");
  EXPECT_EQ(Text(expected[5]), "01");
}

TEST(WriteSeparateFiles, CopiesNoHeaderWhenTheSourceHasNoEndLineAnyMore) {
  TempDir dir;
  std::string source = dir / "s.dat";
  // Without an "END" line nothing marks where a header stops, so nothing is copied. The new file
  // holds only the table's single row.
  Put(source, "0.5 1.5\r\n1.0 2.5\r\n");
  ObservationTable table = MakeTable({0.5}, 1, {{1, 1, 1.5L}});
  table.ChannelCaption = {source + "  1"};
  WriteSeparateFiles(table, {});
  EXPECT_EQ(Text(dir / "s1.dat"), "    0.50000  1.50000 \r\n");
}

// A header that would read otherwise in the new file is not copied: UTF-16 text, or lines with a
// CR or LF of their own, which change where the new file's lines end.
TEST(WriteSeparateFiles, CopiesNoHeaderThatWouldReadOtherwise) {
  TempDir dir;
  std::string source = dir / "s.dat";
  ObservationTable table = MakeTable({0.5}, 1, {{1, 1, 1.5L}});
  table.ChannelCaption = {source + "  1"};
  for (const std::string& header :
       {std::string("\xFE\xFFJ co\nEND\r\n"), std::string("1 2\n\0\0\0\0\nEND\n", 13),
        std::string("1 2\nJD\r\r0.5 4\nEND\n"), std::string(" \r#\n\n10.1 13.1\rEND\r"),
        // Wide text behind a UTF-8 byte-order mark, which the new file would start with and its
        // reader drop first.
        std::string("1 2\n\xEF\xBB\xBF\xFE\xFF-\nEND\r\n")}) {
    Put(source, header);
    WriteSeparateFiles(table, {});
    EXPECT_EQ(Text(dir / "s1.dat"), "    0.50000  1.50000 \r\n");
  }
}

TEST(WriteSeparateFiles, AnUnreadableSourceThrows) {
  TempDir dir;
  ObservationTable table = MakeTable({0.5}, 1, {{1, 1, 1.5L}});
  // gone.dat is never created, so reading its header fails. The write must throw before it creates
  // gone1.dat.
  table.ChannelCaption = {dir / "gone.dat" + std::string("  1")};
  EXPECT_THROW(WriteSeparateFiles(table, {}), base::IoError);
  EXPECT_FALSE(fs::exists(dir / "gone1.dat"));
}

}  // namespace
}  // namespace zet::table
