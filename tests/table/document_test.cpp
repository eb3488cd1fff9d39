#include "table/document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::table {
namespace {

using zet::testing::Near;

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder, a new
// table and a document that is not yet opened.
class DocumentTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    return temp_.Write(name, bytes);
  }

  // Returns the stored number whether or not the cell is present, so tests check Present
  // separately where that matters.
  Real Value(int row, int channel) const { return table_.Channels[channel].Value[row]; }

  zet::testing::TempDir temp_;
  // Has to stay below temp_: members are initialized in the order they are declared, and this one
  // reads temp_.
  const std::filesystem::path dir_ = temp_.Path();
  ObservationTable table_;
  DocumentState document_;
  SessionSettings settings_;
};

// The point list path is the document path with its last character replaced by "!", whatever that
// character is: "/x" gives "/!". The settings file is always zet.ini in the document's folder, or
// the bare name when the path has no folder.
TEST(DocumentPathsTest, DerivedNames) {
  const struct {
    const char* Path;
    const char* PointList;
    const char* Settings;
  } cases[] = {{"/data/night/star.dat", "/data/night/star.da!", "/data/night/zet.ini"},
               {"star.dat", "star.da!", "zet.ini"},
               {"/x", "/!", "/zet.ini"}};
  for (const auto& c : cases) {
    EXPECT_EQ(PointListPathOf(c.Path), c.PointList);
    EXPECT_EQ(SettingsPathOf(c.Path), c.Settings);
  }
}

TEST_F(DocumentTest, OpenSetsTheDocumentAndResetsTheTable) {
  std::string first = Write("star.dat", "3 30 31\n1 10 11\n2 20 21\n");
  settings_.Comparison.ComparisonChannel = 5;
  settings_.Comparison.ComparisonMagnitude = 3;
  LoadResult old =
      OpenDocument(table_, document_, settings_, {Write("old.dat", "9 1 2 3 4\n")}, true, {1});
  ASSERT_TRUE(old.Loaded);
  ASSERT_EQ(table_.ChannelCount, 4);

  LoadResult result = OpenDocument(table_, document_, settings_, {first}, true, {1});
  EXPECT_TRUE(result.Loaded);
  EXPECT_TRUE(result.Report.Empty()) << result.Report.Text();
  EXPECT_EQ(table_.RowCount, 3);
  EXPECT_EQ(table_.ChannelCount, 2);
  EXPECT_EQ(table_.ShownChannels, 2);
  EXPECT_TRUE(Near(result.FirstTime, 1, 0));
  EXPECT_TRUE(Near(result.LastTime, 3, 0));
  EXPECT_TRUE(Near(Value(1, 2), 11, 0));
  EXPECT_EQ(document_.DocumentPath, first);
  EXPECT_EQ(document_.DocumentFiles, std::vector<std::string>{first});
  EXPECT_EQ(document_.PointListPath, (dir_ / "star.da!").string());
  EXPECT_EQ(document_.SessionSettingsFile, (dir_ / "zet.ini").string());
  EXPECT_TRUE(document_.LoaderShowsDialog);
  EXPECT_TRUE(document_.Opened);
  EXPECT_TRUE(table_.ChannelMark[1]);
  EXPECT_FALSE(table_.ChannelMark[2]);
  EXPECT_EQ(table_.ChannelCaption, (std::vector<std::string>{first + "  0", first + "  0"}));
  EXPECT_EQ(settings_.Comparison.ComparisonChannel, 2);
  EXPECT_TRUE(Near(settings_.Comparison.ComparisonMagnitude, 0, 0));
  EXPECT_TRUE(Near(settings_.RunningMeans.Interval, 0.5L, 0));
  EXPECT_EQ(settings_.RunningMeans.Points, 8);
}

TEST_F(DocumentTest, CommandLineLoadLeavesTheDialogSwitch) {
  LoadResult result =
      OpenDocument(table_, document_, settings_, {Write("a.dat", "1 10\n")}, false, {1});
  EXPECT_TRUE(result.Loaded);
  EXPECT_FALSE(document_.LoaderShowsDialog);
  EXPECT_TRUE(document_.Opened);
  EXPECT_EQ(table_.RowCount, 1);
}

TEST_F(DocumentTest, NoFilesChangesNothing) {
  OpenDocument(table_, document_, settings_, {Write("a.dat", "1 10\n")}, true, {1});
  LoadResult result = OpenDocument(table_, document_, settings_, {}, true, {1});
  EXPECT_FALSE(result.Loaded);
  EXPECT_EQ(table_.RowCount, 1);
  EXPECT_EQ(document_.DocumentFiles.size(), 1u);
}

TEST_F(DocumentTest, TwoFilesJoinByTime) {
  std::string a = Write("a.dat", "1 10 11\n2 20 21\n3 30 31\n");
  std::string b = Write("b.dat", "2 200\n4 400\n3 300\n");
  LoadResult result = OpenDocument(table_, document_, settings_, {a, b}, true, {1});
  ASSERT_EQ(table_.RowCount, 4);
  EXPECT_EQ(table_.ChannelCount, 3);
  const Real times[] = {1, 2, 3, 4};
  for (int r = 1; r <= 4; ++r) EXPECT_TRUE(Near(table_.Time[r], times[r - 1], 0));
  EXPECT_FALSE(table_.Present(1, 3));
  EXPECT_TRUE(Near(Value(2, 3), 200, 0));
  EXPECT_TRUE(Near(Value(3, 1), 30, 0));
  EXPECT_TRUE(Near(Value(3, 3), 300, 0));
  EXPECT_FALSE(table_.Present(4, 1));
  EXPECT_FALSE(table_.Present(4, 2));
  EXPECT_TRUE(Near(Value(4, 3), 400, 0));
  EXPECT_TRUE(Near(result.LastTime, 4, 0));
  EXPECT_EQ(table_.ChannelCaption, (std::vector<std::string>{a + "  0", a + "  0", b + "  0"}));
  EXPECT_EQ(document_.DocumentPath, a);
}

TEST_F(DocumentTest, ReloadBeforeOpenDoesNothing) {
  document_.DocumentFiles = {Write("a.dat", "1 10\n")};
  table_.ReserveRows(1);
  table_.RowCount = 1;
  LoadResult result = ReloadDocument(table_, document_, settings_, {1});
  EXPECT_FALSE(result.Loaded);
  EXPECT_EQ(table_.RowCount, 1);
  EXPECT_TRUE(table_.ChannelCaption.empty());
  EXPECT_TRUE(document_.DocumentPath.empty());
}

TEST_F(DocumentTest, ReloadReadsTheFilesAgainFromScratch) {
  std::string a = Write("a.dat", "1 10 11\n2 20 21\n");
  OpenDocument(table_, document_, settings_, {a}, true, {1});
  Write("a.dat", "1 15\n");
  settings_.Comparison.ComparisonChannel = 4;
  LoadResult result = ReloadDocument(table_, document_, settings_, {1});
  EXPECT_TRUE(result.Loaded);
  EXPECT_EQ(table_.RowCount, 1);
  EXPECT_EQ(table_.ChannelCount, 1);
  EXPECT_TRUE(Near(Value(1, 1), 15, 0));
  EXPECT_FALSE(document_.LoaderShowsDialog);
  EXPECT_EQ(settings_.Comparison.ComparisonChannel, 4);  // reLoad keeps the comparison star
}

TEST_F(DocumentTest, AddDataAppendsRowsAndBecomesTheFilesOfReload) {
  OpenDocument(table_, document_, settings_, {Write("a.dat", "1 10 11\n3 30 31\n")}, true, {1});
  std::string b = Write("b.dat", "2 20\n3 33 34 35\n");
  std::string c = Write("c.dat", "0,5 5\n");
  LoadResult result = AddData(table_, document_, {b, c}, {1});
  ASSERT_TRUE(result.Loaded);
  EXPECT_EQ(document_.AddedFileNames, " " + b + " " + c);
  EXPECT_EQ(document_.DocumentFiles, (std::vector<std::string>{b, c}));
  EXPECT_EQ(table_.ChannelCount, 3);
  EXPECT_EQ(table_.ShownChannels, 3);
  ASSERT_EQ(table_.RowCount, 5);
  EXPECT_TRUE(Near(result.FirstTime, 0.5L, 0));
  EXPECT_TRUE(Near(result.LastTime, 3, 0));
  // Time 3 twice: the earlier row keeps its own values and gains the third channel; the later
  // row keeps the values that collided.
  EXPECT_TRUE(Near(Value(4, 1), 30, 0));
  EXPECT_TRUE(Near(Value(4, 3), 35, 0));
  EXPECT_TRUE(Near(Value(5, 1), 33, 0));
  EXPECT_TRUE(Near(Value(5, 2), 34, 0));
  EXPECT_FALSE(table_.Present(5, 3));
  EXPECT_EQ(table_.ChannelCaption.size(), 2u);

  ReloadDocument(table_, document_, settings_, {1});
  EXPECT_EQ(table_.RowCount, 3);
  EXPECT_TRUE(Near(table_.Time[1], 0.5L, 0));
  EXPECT_EQ(document_.DocumentPath, b);
}

TEST_F(DocumentTest, AddDataWithoutOpenKeepsReloadIdle) {
  std::string b = Write("b.dat", "2 20\n");
  AddData(table_, document_, {b}, {1});
  EXPECT_EQ(table_.RowCount, 1);
  EXPECT_EQ(document_.DocumentFiles, std::vector<std::string>{b});
  EXPECT_FALSE(ReloadDocument(table_, document_, settings_, {1}).Loaded);
}

TEST_F(DocumentTest, AddNewChannelJoinsByTimeOnlyAfterOpen) {
  std::string extra = Write("extra.dat", "2 200\n5 500\n");
  EXPECT_FALSE(AddNewChannel(table_, document_, extra, {1}).Loaded);
  EXPECT_EQ(table_.RowCount, 0);

  OpenDocument(table_, document_, settings_, {Write("a.dat", "1 10 11\n2 20 21\n")}, true, {1});
  table_.ShownChannels = 1;  // channel 2 is not shown: the new column takes its place
  LoadResult result = AddNewChannel(table_, document_, extra, {1});
  ASSERT_TRUE(result.Loaded);
  EXPECT_EQ(table_.ChannelCount, 2);
  ASSERT_EQ(table_.RowCount, 3);
  EXPECT_FALSE(table_.Present(1, 2));
  EXPECT_TRUE(Near(Value(2, 2), 200, 0));
  EXPECT_TRUE(Near(Value(3, 2), 500, 0));
  EXPECT_FALSE(table_.Present(3, 1));
  EXPECT_TRUE(table_.ChannelMark[1]);
  EXPECT_FALSE(table_.ChannelMark[2]);
  EXPECT_EQ(document_.DocumentFiles.size(), 1u);
}

TEST_F(DocumentTest, AddFigureAfterReloadDoublesTheChannels) {
  std::string a = Write("a.dat", "1 10 11\n2 20 21\n");
  std::string b = Write("b.dat", "1 100\n3 300\n");
  OpenDocument(table_, document_, settings_, {a, b}, true, {1});
  ReloadDocument(table_, document_, settings_, {1});
  const int channels = table_.ChannelCount;
  const int rows = table_.RowCount;
  ASSERT_EQ(channels, 3);
  LoadResult result = AddFigureChannels(table_, document_, {1});
  ASSERT_TRUE(result.Loaded);
  EXPECT_EQ(table_.ChannelCount, 2 * channels);
  EXPECT_EQ(table_.ShownChannels, 2 * channels);
  ASSERT_EQ(table_.RowCount, rows);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= channels; ++c) {
      SCOPED_TRACE("row " + std::to_string(r) + ", channel " + std::to_string(c));
      ASSERT_EQ(table_.Present(r, c), table_.Present(r, c + channels));
      if (table_.Present(r, c)) {
        EXPECT_TRUE(Near(Value(r, c), Value(r, c + channels), 0));
      }
    }
  // The caption list holds the added columns only.
  EXPECT_EQ(table_.ChannelCaption.size(), static_cast<std::size_t>(channels));
}

TEST_F(DocumentTest, LoadedFilesListEveryFileOfTheTable) {
  const std::string a = Write("a.dat", "1 10\n"), b = Write("b.dat", "2 20\n"),
                    c = Write("c.dat", "1 30\n"), d = Write("d.dat", "3 40\n");
  OpenDocument(table_, document_, settings_, {a, b}, true, {1});
  EXPECT_EQ(document_.LoadedFiles, (std::vector<std::string>{a, b}));
  AddData(table_, document_, {c}, {1});
  AddNewChannel(table_, document_, d, {1});
  EXPECT_EQ(document_.LoadedFiles, (std::vector<std::string>{a, b, c, d}));
  // reLoad reads only the files of the last dialog: the table holds nothing else.
  ReloadDocument(table_, document_, settings_, {1});
  EXPECT_EQ(document_.LoadedFiles, (std::vector<std::string>{c}));
  AddFigureChannels(table_, document_, {1});
  EXPECT_EQ(document_.LoadedFiles, (std::vector<std::string>{c, c}));
}

TEST_F(DocumentTest, AFifoAsSettingsFileIsANoteNotAHang) {
  // Opening a FIFO for reading waits for a writer; the settings must be refused instead.
  ASSERT_EQ(::mkfifo((dir_ / "zet.ini").c_str(), 0600), 0);
  LoadResult result =
      OpenDocument(table_, document_, settings_, {Write("a.dat", "1 10\n")}, true, {1});
  EXPECT_EQ(table_.RowCount, 1);
  ASSERT_EQ(result.Report.Notes.size(), 1u) << result.Report.Text();
  EXPECT_NE(result.Report.Notes[0].find("not a regular file"), std::string::npos)
      << result.Report.Notes[0];
}

TEST_F(DocumentTest, DamagedSettingsFileDoesNotStopTheOpen) {
  Write("zet.ini", "two 1.5\nabc\n");
  LoadResult result =
      OpenDocument(table_, document_, settings_, {Write("a.dat", "1 10\n2 20\n")}, true, {1});
  EXPECT_TRUE(result.Loaded);
  EXPECT_EQ(table_.RowCount, 2);
  ASSERT_FALSE(result.Report.Notes.empty());
  EXPECT_NE(result.Report.Text().find("zet.ini"), std::string::npos) << result.Report.Text();
}

TEST_F(DocumentTest, UnreadableFileKeepsWhatWasRead) {
  std::string a = Write("a.dat", "2 20\n1 10\n");
  std::filesystem::create_directory(dir_ / "folder.dat");
  EXPECT_THROW(
      OpenDocument(table_, document_, settings_, {a, (dir_ / "folder.dat").string()}, true, {1}),
      base::IoError);
  EXPECT_EQ(table_.RowCount, 2);
  EXPECT_TRUE(Near(table_.Time[1], 1, 0));
  EXPECT_TRUE(document_.Opened);
}

}  // namespace
}  // namespace zet::table
