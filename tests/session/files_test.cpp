#include "session/files.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/text_file.h"
#include "support/temp_dir.h"
#include "table/table_digest.h"

namespace zet::session {
namespace {

constexpr const char* Three =
    "JD V C1 C2\n"
    "1.5 10.0 11.0 12.0\n"
    "2.5 10.5 r 12.5\n"
    "3.5 r 11.5 r\n";

class FileOperation : public ::testing::Test {
 protected:
  void SetUp() override { input_ = dir_.Write("three.dat", Three); }

  zet::testing::TempDir dir_;
  std::string input_;
  Workspace work_;
};

TEST_F(FileOperation, FreshLoadShowsEveryRowAndChannel) {
  const Outcome outcome = Open(work_, {input_}, LoadKind::FreshFromMenu);
  EXPECT_EQ(outcome.Changed, unsigned{Data | Channels | View});
  EXPECT_TRUE(outcome.Notes.empty());
  EXPECT_TRUE(work_.DataLoaded);
  EXPECT_EQ(work_.View.FirstRow, 1);
  EXPECT_EQ(work_.View.LastRow, 3);
  EXPECT_EQ(work_.View.ShownChannelLimit, 3);
  EXPECT_EQ(work_.SavedDataDigest, table::DataDigest(work_.Table));
}

// An added channel widens what is shown; the window spans the grown table.
TEST_F(FileOperation, AddedChannelIsShown) {
  Open(work_, {input_}, LoadKind::Fresh);
  work_.View.TimeStart = work_.View.TimeEnd = 2.5;
  AddNewChannel(work_, dir_.Write("more.dat", "0.5 7\n3.5 8\n"));
  EXPECT_EQ(work_.Table.ChannelCount, 4);
  EXPECT_EQ(work_.Table.ShownChannels, 4);
  EXPECT_EQ(work_.View.ShownChannelLimit, 4);
  EXPECT_EQ(work_.View.TimeStart, 0.5);
  EXPECT_EQ(work_.View.TimeEnd, 3.5);
}

// What was read before a file error stays and is shown; the error goes on to the front end.
TEST_F(FileOperation, FailedLoadKeepsWhatWasRead) {
  Open(work_, {input_}, LoadKind::Fresh);
  EXPECT_THROW(AddData(work_, {dir_ / "missing.dat"}), base::IoError);
  EXPECT_TRUE(work_.DataLoaded);
  EXPECT_EQ(work_.Table.RowCount, 3);
  EXPECT_THROW(Open(work_, {dir_ / "missing.dat"}, LoadKind::Fresh), base::IoError);
  EXPECT_FALSE(work_.DataLoaded);
}

TEST_F(FileOperation, SaveTableWritesThreeFilesAndTellsWhatItLeftOut) {
  Open(work_, {input_}, LoadKind::Fresh);
  work_.Table.ShownChannels = 2;  // channel 3 holds data and is not shown
  const Outcome partly = SaveTable(work_, SaveRequest(dir_ / "out"));
  const std::string name = dir_ / "out.dat";
  EXPECT_EQ(partly.FilesWritten, (std::vector<std::string>{name, name + ".log", name + ".lov"}));
  EXPECT_EQ(partly.Messages,
            std::vector<std::string>{"2 of 3 channels written (the shown channels)"});
  EXPECT_EQ(work_.Document.DocumentPath, name);

  work_.Table.ShownChannels = 3;
  work_.SavedDataDigest = 0;
  const Outcome whole = SaveTable(work_, SaveRequest(name));
  EXPECT_TRUE(whole.Messages.empty());
  EXPECT_EQ(work_.SavedDataDigest, table::DataDigest(work_.Table));
  EXPECT_EQ(base::ReadFileText(name + ".log", 1 << 10), "111101010");

  // The token asked for in place of the settings' one.
  SaveRequest tokened(dir_ / "t.dat");
  tokened.Token = "99.9999";
  SaveTable(work_, tokened);
  EXPECT_NE(base::ReadFileText(dir_ / "t.dat", 1 << 10).find("99.9999"), std::string::npos);

  // One channel alone: its present cells, and the data do not count as saved.
  SaveRequest channel(dir_ / "c2.dat");
  channel.CurrentChannelOnly = true;
  channel.Channel = 2;
  work_.SavedDataDigest = 0;
  SaveTable(work_, channel);
  EXPECT_EQ(work_.SavedDataDigest, 0u);
  const std::string alone = base::ReadFileText(dir_ / "c2.dat", 1 << 10);
  EXPECT_NE(alone.find("1.50000 11.0000"), std::string::npos) << alone;
  EXPECT_EQ(alone.find("2.50000"), std::string::npos) << alone;
}

TEST_F(FileOperation, ATableForAnotherProgramIsOneFileAndLeavesTheDocumentAsItWas) {
  struct Case {
    const char* Name;
    std::optional<formats::TableFormat> Format;
    const char* Begins;
  };
  const Case cases[] = {{"out.ecsv", std::nullopt, "# %ECSV 1.0\r\n"},
                        {"out.CSV", std::nullopt, "time,"},
                        {"out.txt", formats::TableFormat::Csv, "time,"},
                        {"out.dat", formats::TableFormat::Fits, "SIMPLE  ="}};
  for (const Case& c : cases) {
    Open(work_, {input_}, LoadKind::Fresh);
    const std::string documentPath = work_.Document.DocumentPath;
    work_.SavedDataDigest = 0;
    SaveRequest request(dir_ / c.Name);
    request.Format = c.Format;
    const Outcome outcome = SaveTable(work_, request);
    EXPECT_EQ(outcome.FilesWritten, std::vector<std::string>{dir_ / c.Name}) << c.Name;
    EXPECT_EQ(base::ReadFileText(dir_ / c.Name, 1 << 16).rfind(c.Begins, 0), 0u) << c.Name;
    EXPECT_FALSE(std::filesystem::exists(dir_ / (std::string(c.Name) + ".log"))) << c.Name;
    EXPECT_EQ(work_.Document.DocumentPath, documentPath) << "an export, not a Save As";
    EXPECT_EQ(work_.SavedDataDigest, 0u) << c.Name;
  }
  SaveRequest overLoaded(input_);
  overLoaded.Format = formats::TableFormat::Ecsv;
  EXPECT_THROW(SaveTable(work_, overLoaded), base::IoError);
  EXPECT_EQ(base::ReadFileText(input_, 1 << 10), Three);
}

TEST(RowsWithinTest, TheRunOfRowsInsideTheTimes) {
  table::ObservationTable table;
  table.ReserveRows(4);
  table.RowCount = 4;
  for (int r = 1; r <= 4; ++r) table.Time[r] = r;
  struct Case {
    base::Real Start, End;
    int First, Last;
  };
  const Case cases[] = {{1, 4, 1, 4}, {1.5, 3, 2, 3}, {0, 0.5, 1, 0}, {5, 6, 5, 4}, {2, 2, 2, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(RowsWithin(table, c.Start, c.End), std::make_pair(c.First, c.Last))
        << c.Start << " " << c.End;
}

TEST_F(FileOperation, InfoReportsCountsAndCaptions) {
  const Outcome outcome = Info(work_, {input_});
  ASSERT_EQ(outcome.Messages.size(), 1u);
  EXPECT_EQ(outcome.Messages[0], "files: " + input_ + "\nrows: 3\nchannels: 3\ntime: 1.5 .. 3.5\n" +
                                     "channel 1: " + input_ + "  0  present 2  absent 1  marked\n" +
                                     "channel 2: " + input_ + "  0  present 2  absent 1\n" +
                                     "channel 3: " + input_ + "  0  present 2  absent 1\n" +
                                     "left out: nothing");
}

TEST_F(FileOperation, SaveDataSettingsWritesOnlyWhenConfirmed) {
  Open(work_, {input_}, LoadKind::Fresh);
  const std::string ini = dir_ / "zet.ini";
  SaveDataSettings(work_, std::string("99.9999"), false);
  EXPECT_FALSE(std::filesystem::exists(ini));
  const Outcome outcome = SaveDataSettings(work_, std::string("99.9999"), true);
  EXPECT_EQ(outcome.FilesWritten, std::vector<std::string>{ini});
  EXPECT_EQ(work_.Settings.DeletedPointToken, "99.9999");
  EXPECT_TRUE(std::filesystem::exists(ini));
}

}  // namespace
}  // namespace zet::session
