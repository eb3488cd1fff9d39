/*
 * Checks the reader of two-column night files and the word taken from a list line. ReadNight
 * replaces the table's contents and gives each row a time and one channel value; a line it cannot
 * use costs that line alone and goes into the LoadReport, whereas a missing file throws.
 */
#include "table/night_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "support/temp_dir.h"

namespace zet::table {
namespace {

using testing::TempDir;

TEST(ReadNight, TwoNumbersPerLineEveryPointPresent) {
  TempDir dir;
  // The blank line makes neither a row nor a note, the comma in 12,5 is a decimal point, and text
  // after the second number is ignored.
  const std::string file = dir.Write("n.dat", "2459000.5 12.25\n\n  2459000.6\t12,5 extra\r\n");
  ObservationTable table;
  LoadReport report;
  ReadNight(file, table, report);
  EXPECT_TRUE(report.Empty()) << report.Text();
  ASSERT_EQ(table.RowCount, 2);
  EXPECT_EQ(table.ChannelCount, 1);
  EXPECT_EQ(table.ShownChannels, 1);
  EXPECT_EQ(table.Time[1], 2459000.5L);
  EXPECT_EQ(table.Channels[1].Value[1], 12.25L);
  // The L suffix matters: 2459000.6 has no exact binary form, so a double literal would differ
  // from a value read at extended precision.
  EXPECT_EQ(table.Time[2], 2459000.6L);
  EXPECT_EQ(table.Channels[1].Value[2], 12.5L);
  EXPECT_TRUE(table.Present(1, 1));
  EXPECT_TRUE(table.Present(2, 1));
}

TEST(ReadNight, BadLinesAreNotesAndTheRestIsRead) {
  TempDir dir;
  std::string text = "1 10\n";
  // A missing value, words, a NaN, an overflow and a comma without digits after it all count as
  // unusable.
  const char* bad[] = {"2", "x 3", "4 y", "NaN 5", "1e99999 6", "7 INDEF", "8,"};
  for (const char* line : bad) text += std::string(line) + "\n";
  text += "9 90\n";
  const std::string file = dir.Write("n.dat", text);
  ObservationTable table;
  LoadReport report;
  ReadNight(file, table, report);
  ASSERT_EQ(table.RowCount, 2);
  EXPECT_EQ(table.Channels[1].Value[2], 90);
  EXPECT_EQ(report.LinesLeftOut, 7);
  // Five lines named, then the count of the rest.
  ASSERT_EQ(report.Notes.size(), 6u);
  EXPECT_EQ(report.Notes[0],
            file + ", line 2: \"2\" is not a time and a value; the line was left out.");
  EXPECT_EQ(report.Notes[4], file +
                                 ", line 6: \"1e99999 6\" is not a time and a value; the line "
                                 "was left out.");
  EXPECT_EQ(report.Notes[5],
            file + ": 2 more lines that are not a time and a value were left out.");
}

TEST(ReadNight, ReplacesWhatTheTableHeld) {
  TempDir dir;
  ObservationTable table;
  LoadReport report;
  ReadNight(dir.Write("a.dat", "1 1\n2 2\n3 3\n"), table, report);
  ReadNight(dir.Write("b.dat", "5 50\n"), table, report);
  ASSERT_EQ(table.RowCount, 1);
  EXPECT_EQ(table.Time[1], 5);
  ReadNight(dir.Write("c.dat", ""), table, report);
  EXPECT_EQ(table.RowCount, 0);
  EXPECT_TRUE(report.Empty());
  EXPECT_THROW(ReadNight(dir / "missing.dat", table, report), base::IoError);
}

TEST(NightStem, FirstWordOfTheListLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"night3 0.4", "night3"},
      {"  \tnight3\t0.4", "night3"},
      {"night3", "night3"},
      {"", ""},
      {" \t ", ""},
      {"a/b.c d", "a/b.c"},
  };
  // Blanks and tabs end the word; a slash or a dot stays in it.
  for (const auto& [line, stem] : cases) EXPECT_EQ(NightStem(line), stem) << line;
}

}  // namespace
}  // namespace zet::table
