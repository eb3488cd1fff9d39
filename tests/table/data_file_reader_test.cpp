#include "table/data_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/text_file.h"
#include "support/near.h"
#include "support/temp_dir.h"
#include "table/data_file_writer.h"

namespace zet::table {
namespace {

using zet::testing::Near;

// A double has steps of about 5e-10 near 2455000, so a time such as 2455000.1234 that was rounded
// to double on its way into the table would miss this, where long double is the wider type.
constexpr Real Tolerance = 1e-12L;

class ReaderTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    return temp_.Write(name, bytes);
  }

  zet::testing::TempDir temp_;
  // Declared after temp_, from which it is initialised; members are built in the order of
  // declaration.
  const std::filesystem::path dir_ = temp_.Path();
};

// Expected content of one cell: absent, or present with a value.
using Cell = std::optional<Real>;

// Looks only at the channels listed in `cells`; std::nullopt demands an absent one. ASSERT_LE
// leaves just this helper, which keeps it from reading past the last row while the calling test
// goes on.
void ExpectRow(const ObservationTable& table, int row, Real time, const std::vector<Cell>& cells,
               const std::string& context) {
  SCOPED_TRACE(context + ", row " + std::to_string(row));
  ASSERT_LE(row, table.RowCount);
  EXPECT_TRUE(Near(table.Time[row], time, Tolerance));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int channel = static_cast<int>(i) + 1;
    SCOPED_TRACE("channel " + std::to_string(channel));
    EXPECT_EQ(table.Present(row, channel), cells[i].has_value());
    if (cells[i] && table.Present(row, channel)) {
      EXPECT_TRUE(Near(table.Channels[channel].Value[row], *cells[i], Tolerance));
    }
  }
}

TEST(DataLineTest, FirstCharacterDecides) {
  // A leading blank still makes a data line, a leading tab does not. Digits, signs and either
  // decimal mark count; letters, '#' and an empty line do not.
  const struct {
    const char* Line;
    bool Data;
  } cases[] = {{"1 2", true},  {"+1", true},      {"-1", true},   {".5", true},
               {",5", true},   {" 1", true},      {"", false},    {"\t1 2", false},
               {"END", false}, {"JD mag", false}, {"r 1", false}, {"#1", false}};
  for (const auto& c : cases) EXPECT_EQ(IsDataLine(c.Line), c.Data) << '"' << c.Line << '"';
}

// One multi-column line through addchanel: what lands in the row and how many channels it opens.
TEST_F(ReaderTest, LineFormatThroughAddchanel) {
  const struct {
    std::string Line;
    Real Time;
    std::vector<Cell> Cells;
    int Channels;
  } cases[] = {
      {"2455000.1234 12.345 r 13.5", 2455000.1234L, {12.345L, std::nullopt, 13.5L}, 3},
      {"2455000,5\t12,25", 2455000.5L, {12.25L}, 1},
      {"1.5-2.5+3e1", 1.5L, {-2.5L, 30.0L}, 2},
      {"   7 1 2", 7, {1, 2}, 2},
      {"7 1 x 3", 7, {1, std::nullopt}, 1},
      {"7 r5", 7, {std::nullopt, 5}, 2},
      {"7 rr 4", 7, {std::nullopt, std::nullopt, 4}, 3},
      {"7 1 r", 7, {1, std::nullopt}, 2},
      // The mark the writers leave behind an edited value does not end the line.
      {"    7.00000  12.3456:  13.0000 ", 7, {12.3456L, 13.0L}, 2},
      {"7 2 1e99999 4", 7, {2, std::nullopt}, 1},
      {std::string("7 2\0 3", 6), 7, {2, std::nullopt}, 1},
      {"7 1.2.3", 7, {1.2L, 0.3L}, 2},
      {"7 1e 5", 7, {1, std::nullopt}, 1},
  };
  for (const auto& c : cases) {
    ObservationTable table;
    LoadReport report;
    std::string file = Write("line.dat", c.Line + "\r\n");
    addchanel(table, file, report, {1});
    ASSERT_EQ(table.RowCount, 1) << c.Line;
    EXPECT_EQ(table.ChannelCount, c.Channels) << c.Line;
    EXPECT_EQ(table.ShownChannels, c.Channels) << c.Line;
    ExpectRow(table, 1, c.Time, c.Cells, c.Line);
  }
}

TEST_F(ReaderTest, TabEndsTheLineForReadRowFileOnly) {
  std::string file = Write("comma.dat", "2455000,5\t12,25\n2455001,5\t13,25\n");
  ObservationTable columns;
  LoadReport report;
  addchanel(columns, file, report, {1});
  ASSERT_EQ(columns.RowCount, 2);
  ExpectRow(columns, 2, 2455001.5L, {13.25L}, "addchanel");

  // Without the tab each line holds one number: a single-column file whose number stays the
  // time and is copied into channel 1.
  ObservationTable rows;
  ReadRowFile(rows, file, report);
  ASSERT_EQ(rows.RowCount, 2);
  EXPECT_EQ(rows.ChannelCount, 1);
  ExpectRow(rows, 1, 2455000.5L, {2455000.5L}, "ReadRowFile");
  ExpectRow(rows, 2, 2455001.5L, {2455001.5L}, "ReadRowFile");
  EXPECT_TRUE(report.Empty()) << report.Text();
}

TEST_F(ReaderTest, HeaderAndEndLinesAreSkippedAndMarkTheCaptions) {
  const struct {
    std::string Text;
    const char* Suffix;
  } cases[] = {{"JD V C1\n1 10 20\n2 11 21\nEND\n", "  1"},
               {"JD V C1\n1 10 20\nEND of night\n2 11 21\n", "  1"},
               {"JD V C1\n1 10 20\n2 11 21\n", "  0"},
               {"1 10 20\n\tEND\n2 11 21\n", "  0"}};
  for (const auto& c : cases) {
    ObservationTable table;
    LoadReport report;
    std::string file = Write("night.dat", c.Text);
    addchanel(table, file, report, {1});
    ASSERT_EQ(table.RowCount, 2) << c.Text;
    ExpectRow(table, 2, 2, {11, 21}, c.Text);
    ASSERT_EQ(table.ChannelCaption.size(), 2u);
    EXPECT_EQ(table.Caption(1), file + c.Suffix);
    EXPECT_EQ(table.Caption(2), file + c.Suffix);
  }
}

// The first line names the columns: one word for the time and one per channel.
TEST_F(ReaderTest, HeaderWordsNameTheChannelsWhenTheyMatchTheColumns) {
  const struct {
    const char* Name;
    const char* Text;
    std::vector<std::string> Words;
  } cases[] = {
      {"one word per column",
       "JD V C1 C2 C3\n1 10 11 12 13\n2 10 11 12 13\n",
       {"V", "C1", "C2", "C3"}},
      {"tabs, repeated blanks and a CR", "JD\tV  \t C1\r\n1 10 11\n", {"V", "C1"}},
      {"a byte-order mark before the first word", "\xEF\xBB\xBFJD V C1\n1 10 11\n", {"V", "C1"}},
      {"an absent cell still counts as a column", "JD V C1 C2\n1 10 r 12\n", {"V", "C1", "C2"}},
      {"one word too few", "JD V C1\n1 10 11 12\n", {"", "", ""}},
      {"one word too many", "JD V C1 C2 C3\n1 10 11 12\n", {"", "", ""}},
      {"no header", "1 10 11\n2 10 11\n", {"", ""}},
      {"the header on the second line", "\nJD V C1\n1 10 11\n", {"", ""}},
      {"a comment before the header", "# night of 3 March\nJD V C1\n1 10 11\n", {"", ""}},
      {"a single column of values", "V\n10\n11\n12\n", {"V"}},
      {"a single column under a two-word header", "JD V\n10\n11\n", {""}},
      {"END is no header", "END\n1 10 11\n", {"", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ObservationTable table;
    LoadReport report;
    addchanel(table, Write("h.dat", c.Text), report, {1});
    ASSERT_EQ(table.ChannelCount, static_cast<int>(c.Words.size()));
    for (int ch = 1; ch <= table.ChannelCount; ++ch)
      EXPECT_EQ(table.Word(ch), c.Words[ch - 1]) << ch;
    // Captions stay the file's path.
    EXPECT_EQ(table.Caption(1).rfind(dir_.string(), 0), 0u);
  }
}

// A second file's words follow its own columns; deleting a channel takes its word along.
TEST_F(ReaderTest, HeaderWordsOfJoinedFilesAndDeletedChannels) {
  ObservationTable table;
  LoadReport report;
  addchanel(table, Write("a.dat", "JD V C1\n1 10 11\n2 10 11\n"), report, {1});
  addchanel(table, Write("b.dat", "1 20 21\n2 20 21\n"), report, {1});
  addchanel(table, Write("c.dat", "HJD K\n1 30\n2 30\n"), report, {1});
  ASSERT_EQ(table.ChannelCount, 5);
  const std::vector<std::string> words{"V", "C1", "", "", "K"};
  for (int ch = 1; ch <= 5; ++ch) EXPECT_EQ(table.Word(ch), words[ch - 1]) << ch;
  int cursorChannel = 2;
  DeleteChannel(table, cursorChannel, 5, true);
  EXPECT_EQ(table.Word(1), "V");
  EXPECT_EQ(table.Word(2), "");
  EXPECT_EQ(table.Word(4), "K");
  // A new document starts without the old words.
  addchanel(table = ObservationTable(), Write("d.dat", "1 1 2\n"), report, {1});
  EXPECT_EQ(table.Word(1), "");
}

TEST_F(ReaderTest, LineBeginningWithTabIsSkipped) {
  ObservationTable table;
  LoadReport report;
  addchanel(table, Write("tab.dat", "\t5 50 60\n1 10 20\n"), report, {1});
  ASSERT_EQ(table.RowCount, 1);
  ExpectRow(table, 1, 1, {10, 20}, "tab");
}

TEST_F(ReaderTest, RowsAreSortedAndMarksSetForTheFirstFile) {
  ObservationTable table;
  LoadReport report;
  table.InvertY[2] = true;
  addchanel(table, Write("unsorted.dat", "3 30 31\n1 10 11\n2 20 21\n"), report, {1});
  ASSERT_EQ(table.RowCount, 3);
  for (int r = 1; r <= 3; ++r) ExpectRow(table, r, r, {10.0L * r, 10.0L * r + 1}, "sorted");
  EXPECT_TRUE(table.ChannelMark[1]);
  EXPECT_FALSE(table.ChannelMark[2]);
  EXPECT_FALSE(table.InvertY[2]);
}

TEST_F(ReaderTest, SingleColumnFileGivesNumberedRows) {
  ObservationTable table;
  LoadReport report;
  addchanel(table, Write("single.dat", "5.5\n4.5\n3.5\n2.5\n1.5\n"), report, {1});
  ASSERT_EQ(table.RowCount, 5);
  EXPECT_EQ(table.ChannelCount, 1);
  const Real values[] = {5.5L, 4.5L, 3.5L, 2.5L, 1.5L};
  for (int r = 1; r <= 5; ++r) ExpectRow(table, r, r, {values[r - 1]}, "single");
}

TEST_F(ReaderTest, SingleColumnFileAgainstLongerTableLeavesTheRestAbsent) {
  ObservationTable table;
  LoadReport report;
  addchanel(table, Write("three.dat", "10 1\n20 2\n30 3\n"), report, {1});
  addchanel(table, Write("two.dat", "7\n8\n"), report, {1});
  ASSERT_EQ(table.RowCount, 3);
  EXPECT_EQ(table.ChannelCount, 2);
  ExpectRow(table, 1, 10, {1, 7}, "single second");
  ExpectRow(table, 2, 20, {2, 8}, "single second");
  ExpectRow(table, 3, 30, {3, std::nullopt}, "single second");
}

TEST_F(ReaderTest, SecondFileJoinsByTime) {
  ObservationTable table;
  LoadReport report;
  addchanel(table, Write("a.dat", "1 10 11\n2 20 21\n"), report, {1});
  addchanel(table, Write("b.dat", "2 200\n3 300\n"), report, {1});
  ASSERT_EQ(table.RowCount, 3);
  EXPECT_EQ(table.ChannelCount, 3);
  ExpectRow(table, 1, 1, {10, 11, std::nullopt}, "joined");
  ExpectRow(table, 2, 2, {20, 21, 200}, "joined");
  ExpectRow(table, 3, 3, {std::nullopt, std::nullopt, 300}, "joined");
  EXPECT_FALSE(table.ChannelMark[3]);
  EXPECT_EQ(table.ChannelCaption.size(), 3u);
}

TEST_F(ReaderTest, AddedFileCaptionsSitAtTheirChannels) {
  // A table with captions for more channels than it shows (labels kept for hidden channels): the
  // added file's channels must get its own caption, not the stale ones.
  ObservationTable table;
  LoadReport report;
  const std::string a = Write("a.dat", "1 10 11 12\n2 20 21 22\n");
  addchanel(table, a, report, {1});
  table.ShownChannels = 2;
  const std::string b = Write("b.dat", "1 100\n2 200\n");
  addchanel(table, b, report, {1});
  ASSERT_EQ(table.ChannelCount, 3);
  ASSERT_EQ(table.ChannelCaption.size(), 3u);
  EXPECT_EQ(table.ChannelCaption[1], a + "  0");
  EXPECT_EQ(table.ChannelCaption[2], b + "  0");
  ASSERT_EQ(table.HeaderWord.size(), 3u);
}

TEST_F(ReaderTest, FlagFileClearsCells) {
  const struct {
    std::string Flags;
    std::vector<Cell> Row1, Row2;
    bool Note;
  } cases[] = {
      {"0101", {std::nullopt, 2}, {std::nullopt, 4}, false},
      {"1111", {1, 2}, {3, 4}, false},
      {"x0a1", {1, std::nullopt}, {3, 4}, false},
      // Too short: the cells after the last flag keep what the data said.
      {"0", {std::nullopt, 2}, {3, 4}, true},
      {"", {1, 2}, {3, 4}, false},
      // Too long: what fits is used.
      {"011000000", {std::nullopt, 2}, {3, std::nullopt}, true},
  };
  for (const auto& c : cases) {
    std::string file = Write("flags.dat", "1 1 2\n2 3 4\n");
    Write("flags.dat.log", c.Flags);
    for (bool rows : {false, true}) {
      SCOPED_TRACE(c.Flags + (rows ? " ReadRowFile" : " addchanel"));
      ObservationTable table;
      LoadReport report;
      if (rows)
        ReadRowFile(table, file, report);
      else
        addchanel(table, file, report, {1});
      ExpectRow(table, 1, 1, c.Row1, "flags");
      ExpectRow(table, 2, 2, c.Row2, "flags");
      EXPECT_EQ(!report.Notes.empty(), c.Note) << report.Text();
      if (c.Note) {
        ASSERT_FALSE(report.Notes.empty());
        EXPECT_NE(report.Notes[0].find("flags.dat.log"), std::string::npos);
      }
    }
  }
}

TEST_F(ReaderTest, FlagFileCannotMakeAMissingValuePresent) {
  std::string file = Write("gap.dat", "1 r 2\n");
  Write("gap.dat.log", "11");
  ObservationTable table;
  LoadReport report;
  addchanel(table, file, report, {1});
  ExpectRow(table, 1, 1, {std::nullopt, 2}, "gap");
}

TEST_F(ReaderTest, LineWithoutTimeIsLeftOut) {
  ObservationTable table;
  LoadReport report;
  addchanel(table, Write("r.dat", "1 10 11\n r 20 21\n 3 30 31\n"), report, {1});
  ASSERT_EQ(table.RowCount, 2);
  ExpectRow(table, 2, 3, {30, 31}, "r first");
  EXPECT_EQ(report.LinesLeftOut, 1);
  ASSERT_EQ(report.Notes.size(), 1u);
  EXPECT_NE(report.Notes[0].find("line 2"), std::string::npos) << report.Notes[0];
}

TEST_F(ReaderTest, ProblemNotesAreBounded) {
  std::string text = "1 5\n";
  for (int i = 0; i < 100; ++i) text += "2 1e99999\n";
  ObservationTable table;
  LoadReport report;
  addchanel(table, Write("range.dat", text), report, {1});
  EXPECT_EQ(table.RowCount, 1);  // the value-less rows fall away when equal times merge
  ASSERT_EQ(report.Notes.size(), 6u) << report.Text();
  EXPECT_NE(report.Notes.back().find("95 more"), std::string::npos) << report.Notes.back();
  EXPECT_NE(report.Text().find("line 2:"), std::string::npos);
}

TEST_F(ReaderTest, ByteOrderMarkAndCrOnlyLineEndsReadAsTheLinesTheyHold) {
  const struct {
    std::string Bytes;
    int Rows;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "10 1 2\r\n11 3 4\r\n",
       2},
      {"JD V\r10 1 2\r11 3 4\r12 5 6", 3},
      {"\xEF\xBB\xBF"
       "10 1 2\r11 3 4\r",
       2},
  };
  for (const auto& c : cases) {
    ObservationTable table;
    LoadReport report;
    addchanel(table, Write("mark.dat", c.Bytes), report, {1});
    ASSERT_EQ(table.RowCount, c.Rows) << report.Text();
    ExpectRow(table, 1, 10, {1, 2}, "first line");
    ExpectRow(table, 2, 11, {3, 4}, "second line");
    EXPECT_TRUE(report.Empty()) << report.Text();
  }
}

TEST_F(ReaderTest, ALineThatStopsEarlyIsNamedWithItsText) {
  const struct {
    const char* Line;  // the second line of the file
    const char* Shown;
    int Rows;
  } cases[] = {
      {"2455000.5 1.5D+03 12.1", "\"D+03 12.1\"", 2},
      {"2455000.5 INDEF 12.1", "\"INDEF 12.1\"", 1},  // no value left: merged away
      {"2455000.5 12.1 NaN", "\"NaN\"", 2},
      {" INDEF 12.1", "\"INDEF 12.1\"", 1},
      {"2455000.5 12.1 *a very long tail that goes on and on", "\"*a very long tail that g...\"",
       2},
      {"2455000.5 12.1 x\ty", "\"x\\ty\"", 2},
  };
  for (const auto& c : cases) {
    ObservationTable table;
    LoadReport report;
    addchanel(table, Write("early.dat", std::string("2455000.4 11 12\n") + c.Line + "\n"), report,
              {1});
    ASSERT_EQ(report.Notes.size(), 1u) << c.Line << "\n" << report.Text();
    EXPECT_EQ(table.RowCount, c.Rows) << c.Line;
    EXPECT_EQ(report.LinesLeftOut, c.Line[0] == ' ' ? 1 : 0) << c.Line;
    EXPECT_NE(report.Notes[0].find("early.dat, line 2: "), std::string::npos) << report.Notes[0];
    EXPECT_NE(report.Notes[0].find(c.Shown), std::string::npos) << report.Notes[0];
  }
}

TEST_F(ReaderTest, SeparatedFilesAreRecognisedOnce) {
  const struct {
    const char* Text;
    bool Hint;
  } cases[] = {
      {"2455000.5, 12.1, 13.2\n2455000.6, 12.2, 13.3\n", true},
      {"2455000,5;12,1;13,2\n2455000,6;12,2;13,3\n", true},
      {"2455000.5,12.1,13.2\n2455000.6,12.2,13.3\n", true},
      {"JD;V\n2455000.5;12.1\n", true},
      {"2455000.5, 12.1\n2455000.6 12.2 13.3\n", false},  // one line is fine
      {"1.5.5 2\n3.5.5 4\n", false},                      // a second point starts a number
      {"2455000.5 1.5D+03\n2455000.6 1.6D+03\n", false},
  };
  for (const auto& c : cases) {
    ObservationTable table;
    LoadReport report;
    addchanel(table, Write("table.csv", c.Text), report, {1});
    int hints = 0;
    for (const std::string& note : report.Notes)
      hints += note.find("looks like a comma- or semicolon-separated file") != std::string::npos;
    EXPECT_EQ(hints, c.Hint ? 1 : 0) << c.Text << report.Text();
  }
}

TEST_F(ReaderTest, TheSeparateWritersFlagFileNameIsReadToo) {
  const struct {
    const char* DatLog;  // star1.dat.log, or nullptr
    const char* Log;     // star1.log, or nullptr
    std::vector<Cell> Row1;
  } cases[] = {
      {nullptr, "0111", {std::nullopt, 7}},
      {"1111", "0111", {5, 7}},  // the full name comes first
      {nullptr, nullptr, {5, 7}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir_ / "star1.dat.log");
    std::filesystem::remove(dir_ / "star1.log");
    if (c.DatLog) Write("star1.dat.log", c.DatLog);
    if (c.Log) Write("star1.log", c.Log);
    ObservationTable table;
    LoadReport report;
    addchanel(table, Write("star1.dat", "1 5 7\n2 6 8\n"), report, {1});
    ASSERT_EQ(table.RowCount, 2);
    ExpectRow(table, 1, 1, c.Row1, c.Log ? c.Log : "none");
    ExpectRow(table, 2, 2, {6, 8}, "second row");
  }
}

TEST_F(ReaderTest, AFifoAsDataOrFlagFileIsRefusedWithoutWaiting) {
  const std::string fifo = (dir_ / "pipe.dat").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ObservationTable table;
  LoadReport report;
  EXPECT_THROW(addchanel(table, fifo, report, {1}), base::IoError);
  ASSERT_EQ(::mkfifo((dir_ / "real.dat.log").c_str(), 0600), 0);
  addchanel(table, Write("real.dat", "1 5\n2 6\n"), report, {1});
  EXPECT_EQ(table.RowCount, 2);
  ASSERT_EQ(report.Notes.size(), 1u) << report.Text();
  EXPECT_NE(report.Notes[0].find("not a regular file"), std::string::npos) << report.Notes[0];
}

TEST_F(ReaderTest, ColumnsBeyondTheCapacityAreCounted) {
  std::string line = "1";
  for (int v = 1; v <= 60; ++v) line += " " + std::to_string(v);
  ObservationTable table;
  LoadReport report;
  addchanel(table, Write("wide.dat", line + "\n2 1 2\n"), report, {1});
  EXPECT_EQ(table.ChannelCount, MaxChannels);
  EXPECT_EQ(report.ColumnsLeftOut, 60 - MaxChannels);
  EXPECT_TRUE(Near(table.Channels[MaxChannels].Value[1], MaxChannels, 0));
  EXPECT_EQ(table.ChannelCaption.size(), static_cast<std::size_t>(MaxChannels));

  // With every channel taken, a further file stores nothing and says so.
  LoadReport more;
  addchanel(table, Write("more.dat", "1 5 6\n"), more, {1});
  EXPECT_EQ(table.ChannelCount, MaxChannels);
  EXPECT_EQ(more.ColumnsLeftOut, 2);
  EXPECT_EQ(table.RowCount, 2);
}

TEST_F(ReaderTest, RowsBeyondTheCapacityAreCounted) {
  std::string text;
  text.reserve(static_cast<std::size_t>(MaxRows + 5) * 10);
  for (int r = 1; r <= MaxRows + 5; ++r) text += std::to_string(r) + " 1\n";
  std::string big = Write("big.dat", text);
  ObservationTable table;
  LoadReport report;
  addchanel(table, big, report, {1});
  EXPECT_EQ(table.RowCount, MaxRows);
  EXPECT_EQ(report.LinesLeftOut, 5);
  EXPECT_TRUE(Near(table.Time[MaxRows], MaxRows, 0));
  EXPECT_LE(table.RowCapacity(), MaxRows);

  // A further file joined by time gets no room either, even where its times exist.
  LoadReport second;
  addchanel(table, Write("join.dat", "1 7\n2 8\n"), second, {1});
  EXPECT_EQ(table.RowCount, MaxRows);
  EXPECT_EQ(second.LinesLeftOut, 2);
  EXPECT_NE(second.Text().find("join.dat"), std::string::npos);
  LoadReport rows;
  ReadRowFile(table, Write("rows.dat", "5 1\n"), rows);
  EXPECT_EQ(table.RowCount, MaxRows);
  EXPECT_EQ(rows.LinesLeftOut, 1);
}

TEST_F(ReaderTest, OverlongLinesAreCutWithANote) {
  const struct {
    std::string Name;
    std::string Line;
  } cases[] = {{"numbers",
                [] {
                  std::string s = "1";
                  for (int i = 0; i < 1000000; ++i) s += " 2";
                  return s;
                }()},
               {"blank", "1 3" + std::string(50u << 20, ' ') + "4"}};
  for (const auto& c : cases) {
    ObservationTable table;
    LoadReport report;
    addchanel(table, Write("long.dat", c.Line + "\n9 9\n"), report, {1});
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(table.RowCount, 2);
    EXPECT_LE(table.ChannelCount, MaxChannels);
    EXPECT_TRUE(table.Present(1, 1));
    EXPECT_NE(report.Text().find("longer than"), std::string::npos) << report.Text();
  }
}

// Wide text is named for what it is, by both readers, instead of giving "0 rows".
TEST_F(ReaderTest, Utf16TextIsNamedAndNothingIsRead) {
  auto wide = [](const std::string& text, bool bigEndian) {
    std::string bytes;
    for (char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
  };
  const std::string lines = "10 1 2\r\n11 3 4\r\n";
  const std::string cases[] = {"\xFF\xFE" + wide(lines, false), "\xFE\xFF" + wide(lines, true),
                               wide(lines, false), wide(lines, true)};
  for (const std::string& bytes : cases) {
    for (const bool rows : {false, true}) {
      ObservationTable table;
      LoadReport report;
      const std::string file = Write("wide.dat", bytes);
      if (rows)
        ReadRowFile(table, file, report);
      else
        addchanel(table, file, report, {1});
      EXPECT_EQ(table.RowCount, 0);
      ASSERT_EQ(report.Notes.size(), 1u) << report.Text();
      EXPECT_EQ(report.Notes[0], file +
                                     ": looks like UTF-16 text (a byte-order mark or NUL "
                                     "bytes); data files are 8-bit text, so nothing was read.");
    }
  }
}

TEST_F(ReaderTest, ArbitraryBytesKeepTheTableSound) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::string bytes(4096, '\0');
    for (char& b : bytes) {
      int pick = static_cast<int>(random() % 16);
      b = pick < 10 ? static_cast<char>('0' + pick) : " \n\t.,r:-e\0"[pick - 10];
      if (random() % 50 == 0) b = static_cast<char>(random());
    }
    std::string file = Write("noise.dat", bytes);
    ObservationTable table;
    LoadReport report;
    addchanel(table, file, report, {1});
    ReadRowFile(table, file, report);
    ASSERT_LE(table.RowCount, MaxRows);
    ASSERT_LE(table.ChannelCount, MaxChannels);
    ASSERT_EQ(table.ShownChannels, table.ChannelCount);
    for (int c = 1; c <= table.ChannelCount; ++c)
      ASSERT_GT(table.Channels[c].PointFlag.size(), static_cast<std::size_t>(table.RowCount));
  }
}

TEST_F(ReaderTest, UnreadableFileThrowsAndLeavesTheTable) {
  ObservationTable table;
  LoadReport report;
  addchanel(table, Write("ok.dat", "1 10\n2 20\n"), report, {1});
  std::filesystem::create_directory(dir_ / "folder.dat");
  const std::string missing = (dir_ / "missing.dat").string();
  for (const std::string& name : {(dir_ / "folder.dat").string(), missing}) {
    EXPECT_THROW(addchanel(table, name, report, {1}), base::IoError) << name;
    EXPECT_THROW(ReadRowFile(table, name, report), base::IoError) << name;
    EXPECT_EQ(table.RowCount, 2);
    EXPECT_EQ(table.ChannelCount, 1);
    EXPECT_EQ(table.ShownChannels, 1);
    EXPECT_EQ(table.ChannelCaption.size(), 1u);
  }
}

TEST_F(ReaderTest, ReadRowFileAppendsRowsWithoutCaptionsOrMarks) {
  ObservationTable table;
  LoadReport report;
  addchanel(table, Write("first.dat", "1 10 11\n"), report, {1});
  table.ChannelMark[1] = false;
  ReadRowFile(table, Write("rows.dat", "5 50\n3 30 31 32\n"), report);
  EXPECT_EQ(table.RowCount, 3);  // no sort inside
  EXPECT_EQ(table.ChannelCount, 3);
  EXPECT_EQ(table.ShownChannels, 3);
  ExpectRow(table, 2, 5, {50, std::nullopt, std::nullopt}, "rows");
  ExpectRow(table, 3, 3, {30, 31, 32}, "rows");
  EXPECT_EQ(table.ChannelCaption.size(), 2u);
  EXPECT_FALSE(table.ChannelMark[1]);
}

// What the writers save comes back: values after an edit mark, absent cells as "r" or as a
// value token that only the flag file makes absent again.
TEST_F(ReaderTest, WrittenTableReadsBack) {
  for (const char* token : {"r", "99.9999"}) {
    SCOPED_TRACE(token);
    ObservationTable written;
    written.ReserveRows(3);
    written.RowCount = 3;
    written.ChannelCount = written.ShownChannels = 3;
    for (int c = 1; c <= 3; ++c) {
      written.UseChannel(c);
      written.UseEditMarks(c);
      for (int r = 1; r <= 3; ++r) {
        written.Channels[c].Value[r] = 10 * c + r + 0.1234L;
        written.Channels[c].PointFlag[r] = (r + c) % 3 != 0;
      }
    }
    for (int r = 1; r <= 3; ++r) written.Time[r] = 2455000.5L + r;
    written.EditMark[1][1] = 1;
    written.EditMark[2][3] = 1;
    WriteRequest request;
    request.DeletedPointToken = token;
    const std::string file = WriteTable(written, (dir_ / "saved.dat").string(), request);

    ObservationTable read;
    LoadReport report;
    addchanel(read, file, report, {1});
    EXPECT_TRUE(report.Empty()) << report.Text();
    ASSERT_EQ(read.RowCount, 3);
    ASSERT_EQ(read.ChannelCount, 3);
    for (int r = 1; r <= 3; ++r) {
      EXPECT_TRUE(Near(read.Time[r], written.Time[r], 1e-6L));
      for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE("row " + std::to_string(r) + ", channel " + std::to_string(c));
        ASSERT_EQ(read.Present(r, c), written.Present(r, c));
        if (written.Present(r, c)) {
          EXPECT_TRUE(Near(read.Channels[c].Value[r], written.Channels[c].Value[r], 1e-6L));
        }
      }
    }
  }
}

TEST(LoadReportTest, TextListsNotesThenCounts) {
  LoadReport a;
  a.Notes.push_back("a.dat, line 3: one");
  a.LinesLeftOut = 2;
  LoadReport b;
  b.Notes.push_back("b.dat: two");
  b.ColumnsLeftOut = 4;
  b.LinesLeftOut = 1;
  // Add puts b's notes behind a's and sums the counts, 2 + 1 and 0 + 4. Text ends without a line
  // break and leaves out counts of zero.
  a.Add(b);
  EXPECT_EQ(a.Text(),
            "a.dat, line 3: one\nb.dat: two\nData lines left out: 3\nColumns left out: 4");
  EXPECT_FALSE(a.Empty());
  EXPECT_TRUE(LoadReport().Empty());
  EXPECT_EQ(LoadReport().Text(), "");
}

}  // namespace
}  // namespace zet::table
