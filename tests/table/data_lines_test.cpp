// Reading a data file in pieces on several threads gives the table and the report of reading it
// on one: the same rows, cells, captions, notes and counts, whatever the lines hold.
#include "table/data_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "table/data_file_reader.h"

namespace zet::table {
namespace {

// Random lines of every kind the reader distinguishes: rows of a varying width with absent
// cells, edit marks, exponents and decimal commas, lines without a time, cut or separated lines,
// numbers beyond the range, header, END and blank lines, CR LF ends.
std::string RandomFile(unsigned seed, std::size_t bytes, int widest) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto number = [&]() -> std::string {
    switch (pick(12)) {
      case 0:
        return std::to_string(pick(1000)) + "e" + std::to_string(pick(9) - 4);
      case 1:
        return std::to_string(pick(100)) + "," + std::to_string(pick(10000));
      case 2:
        return "-" + std::to_string(pick(100)) + "." + std::to_string(pick(100000000));
      case 3:
        return "12345678901234567890123." + std::to_string(pick(1000));
      default:
        return std::to_string(pick(100)) + "." + std::to_string(1000 + pick(9000));
    }
  };
  std::string text = pick(2) ? "JD V B R\n" : "";
  double time = 2455000;
  while (text.size() < bytes) {
    const int kind = pick(100);
    std::string line;
    if (kind < 80) {
      time += 0.001 * pick(3);  // equal times now and then, for the merge
      line = (pick(20) == 0 ? " " : "") + std::to_string(time);
      const int width = pick(4) == 0 ? pick(widest + 1) : 3;
      for (int c = 0; c < width; ++c) {
        line += pick(30) == 0 ? " r" : " " + number();
        if (pick(40) == 0) line += ":";
      }
      if (pick(200) == 0) line += " 1e99999";
      if (pick(200) == 0) line += " x9";
      if (pick(200) == 0) line += ",5;6";
    } else if (kind < 84) {
      line = "r 1 2";
    } else if (kind < 87) {
      line = "-x";
    } else if (kind < 89) {
      line = "1e99999 2";
    } else if (kind < 92) {
      line = "END";
    } else if (kind < 95) {
      line = "\t1 2";
    } else if (kind < 97) {
      line = "";
    } else {
      line = "note " + std::to_string(pick(10));
    }
    text += line + (pick(3) == 0 ? "\r\n" : "\n");
  }
  return text;
}

void ExpectSameTable(const ObservationTable& a, const ObservationTable& b) {
  ASSERT_EQ(a.RowCount, b.RowCount);
  ASSERT_EQ(a.ChannelCount, b.ChannelCount);
  EXPECT_EQ(a.ShownChannels, b.ShownChannels);
  EXPECT_EQ(a.ChannelCaption, b.ChannelCaption);
  EXPECT_EQ(a.HeaderWord, b.HeaderWord);
  for (int r = 1; r <= a.RowCount; ++r) {
    ASSERT_EQ(std::memcmp(&a.Time[r], &b.Time[r], 10), 0) << "row " << r;
    ASSERT_EQ(std::memcmp(&a.SavedTime[r], &b.SavedTime[r], 10), 0) << "row " << r;
  }
  for (int c = 1; c <= MaxChannels; ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    ASSERT_EQ(a.Channels[c].Value.empty(), b.Channels[c].Value.empty());
    if (a.Channels[c].Value.empty()) continue;
    for (int r = 1; r <= a.RowCount; ++r) {
      ASSERT_EQ(a.Present(r, c), b.Present(r, c)) << "row " << r;
      if (a.Present(r, c)) {
        ASSERT_EQ(std::memcmp(&a.Channels[c].Value[r], &b.Channels[c].Value[r], 10), 0)
            << "row " << r;
      }
    }
  }
}

void ExpectSameReport(const LoadReport& a, const LoadReport& b) {
  EXPECT_EQ(a.Notes, b.Notes);
  EXPECT_EQ(a.LinesLeftOut, b.LinesLeftOut);
  EXPECT_EQ(a.ColumnsLeftOut, b.ColumnsLeftOut);
}

TEST(PiecesTest, ThreadsReadWhatOneThreadReads) {
  zet::testing::TempDir temp;
  const struct {
    const char* Name;
    unsigned Seed;
    std::size_t Bytes;
    int Widest;  // beyond the channels now and then
  } cases[] = {{"narrow", 1, 3u << 20, 8}, {"wide", 2, 2u << 20, 60}, {"short", 3, 40000, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string first = temp.Write("first.dat", RandomFile(c.Seed, c.Bytes, c.Widest));
    const std::string second =
        temp.Write("second.dat", RandomFile(c.Seed + 100, c.Bytes / 2, c.Widest));
    for (const bool rows : {false, true}) {
      SCOPED_TRACE(rows ? "ReadRowFile" : "addchanel");
      ObservationTable one, many;
      LoadReport oneReport, manyReport;
      for (const std::string& file : {first, second}) {
        if (rows) {
          ReadRowFile(one, file, oneReport, {1});
          ReadRowFile(many, file, manyReport, {7});
        } else {
          addchanel(one, file, oneReport, {1});
          addchanel(many, file, manyReport, {7});
        }
      }
      EXPECT_GT(one.RowCount, 0);
      EXPECT_FALSE(oneReport.Notes.empty());
      ExpectSameTable(one, many);
      ExpectSameReport(oneReport, manyReport);
    }
  }
}

// The capacity ends inside a piece: the rows up to it are kept, the lines after it counted, and
// the notes of lines beyond it are not made.
TEST(PiecesTest, TheCapacityEndsWherever) {
  zet::testing::TempDir temp;
  std::string text;
  for (int r = 1; r <= MaxRows + 3000; ++r) {
    text += std::to_string(r) + " 1";
    if (r % 997 == 0) text += " x";  // a note for every such line kept
    text += "\n";
  }
  const std::string file = temp.Write("big.dat", text);
  ObservationTable one, many;
  LoadReport oneReport, manyReport;
  ReadRowFile(one, file, oneReport, {1});
  ReadRowFile(many, file, manyReport, {9});
  EXPECT_EQ(one.RowCount, MaxRows);
  EXPECT_EQ(oneReport.LinesLeftOut, 3000);
  ExpectSameTable(one, many);
  ExpectSameReport(oneReport, manyReport);
  const std::string more = file + ": " + std::to_string(MaxRows / 997 - 5) +
                           " more problems in this file were not listed.";
  EXPECT_NE(std::find(manyReport.Notes.begin(), manyReport.Notes.end(), more),
            manyReport.Notes.end())
      << manyReport.Text();
}

TEST(PiecesTest, BoundsFallAfterLineEnds) {
  const std::string block = "1 2\n33 4\n5\n\n777 8 9\n";
  for (const char end : {'\n', '\r'}) {
    std::string text = block;
    for (char& ch : text)
      if (ch == '\n') ch = end;
    for (int pieces = 1; pieces <= 8; ++pieces) {
      const std::vector<std::size_t> bounds = PieceBounds(text, end, pieces);
      SCOPED_TRACE(pieces);
      ASSERT_GE(bounds.size(), 2u);
      EXPECT_LE(bounds.size(), static_cast<std::size_t>(pieces) + 1);
      EXPECT_EQ(bounds.front(), 0u);
      EXPECT_EQ(bounds.back(), text.size());
      for (std::size_t k = 1; k + 1 < bounds.size(); ++k) {
        EXPECT_LT(bounds[k - 1], bounds[k]);
        EXPECT_EQ(text[bounds[k] - 1], end);
      }
    }
  }
}

}  // namespace
}  // namespace zet::table
