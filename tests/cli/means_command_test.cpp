#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/number_text.h"
#include "base/text_file.h"
#include "cli/commands.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

namespace fs = std::filesystem;

class MeansCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir_);
    // Three nights of two channels; times on multiples of 1/128 day.
    std::ofstream data(dir_ / "star.dat");
    for (int night = 0; night < 3; ++night)
      for (int i = 0; i < 40; ++i) {
        // A night runs from .25 to .25 + 39/128 = 0.30469 day later, the length expected in
        // table.obs. The break to the next night is about 0.695 day.
        const long double t = 812.25L + night + i / 128.0L;
        data << base::FixedText(t, 0, 6) << " " << base::FixedText(10 + 0.01L * (i % 7), 0, 4)
             << " " << base::FixedText(0.2L + 0.001L * i, 0, 4) << "\n";
      }
  }
  // Runs before the members are destroyed, so the process has left the directory when temp_ goes.
  void TearDown() override { fs::current_path(previous_); }
  std::string Read(const std::string& name) {
    return base::ReadFileText((dir_ / name).string(), 1 << 24);
  }
  // Both streams are emptied first, so expectations see the latest command only.
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunBatch(args, out_, err_);
  }

  zet::testing::TempDir temp_;
  // Must stay declared after temp_, from which it is initialised.
  const fs::path dir_ = temp_.Path();
  fs::path previous_;
  std::ostringstream out_, err_;
};

TEST_F(MeansCommandTest, NightlySplitFeedsTheBatchPeriodogram) {
  ASSERT_EQ(Run({"means", "star.dat", "--nightly", "1"}), 0) << err_.str();
  EXPECT_EQ(out_.str().substr(0, 40), "Column 1 is splitted into 3 nightly runs");
  EXPECT_EQ(Read("dir.31"), "V812\r\nV813\r\nV814\r\n");
  EXPECT_EQ(Read("table.obs"), "V812 0.30469\r\nV813 0.30469\r\nV814 0.30469\r\n");
  const std::string night = Read("V813.dat");
  EXPECT_EQ(std::count(night.begin(), night.end(), '\n'), 40);
  EXPECT_EQ(night.substr(0, 21), "  813.25000 10.0000\r\n");

  ASSERT_EQ(Run({"periodogram", "--batch", "table.obs", "--pmin", "0.05", "--pmax", "0.5",
                 "--frequencies", "200"}),
            0)
      << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "period.dat"));
}

TEST_F(MeansCommandTest, FilterNamesStayInTheWorkingDirectory) {
  // The slash is dropped from the filter name, so "../up" becomes the prefix "..up" and cannot
  // lead to the parent directory. With --jd-trunc the same nights are numbered from 811 instead of
  // 812.
  ASSERT_EQ(Run({"means", "star.dat", "--nightly", "2", "--filter", "../up", "--jd-trunc"}), 0)
      << err_.str();
  EXPECT_EQ(Read("dir.32"), "..up811\r\n..up812\r\n..up813\r\n");
  EXPECT_TRUE(fs::exists(dir_ / "tab_..up.obs"));
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "up811.dat"));
}

TEST_F(MeansCommandTest, RunningLinesAndChannelMeansWriteTheirFiles) {
  // The gap limit, written with a decimal comma, lies between the step of 1/128 day inside a night
  // and the 0.695 day between nights, so only the nights are separated.
  ASSERT_EQ(Run({"means", "star.dat", "--running", "8", "0,3", "-o", "h.txt"}), 0) << err_.str();
  const std::string histogram = Read("h.txt");
  // 40 points a night, the first after each gap in no group: five groups every night.
  EXPECT_EQ(std::count(histogram.begin(), histogram.end(), '\n'), 15);
  ASSERT_EQ(Run({"means", "star.dat", "--lines", "3", "-o", "l.txt"}), 0) << err_.str();
  const std::string line = Read("l.txt");
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 3);
  ASSERT_EQ(Run({"means", "star.dat", "--channel-mean"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "star_channel.dat\n");
  const std::string means = Read("star_channel.dat");
  // Column 1 averages 10 + 0.01 * 115/40 = 10.029; there is one row for each of the two channels.
  EXPECT_EQ(means.substr(0, 6), " 1  10");
  EXPECT_EQ(std::count(means.begin(), means.end(), '\n'), 2);
}

TEST_F(MeansCommandTest, GeometricMeanWritesTheWiderTable) {
  ASSERT_EQ(Run({"means", "star.dat", "--geometric", "-o", "g.dat"}), 0) << err_.str();
  std::istringstream first(Read("g.dat"));
  std::string row;
  std::getline(first, row);
  std::istringstream words(row);
  int count = 0;
  for (std::string word; words >> word;) ++count;
  EXPECT_EQ(count, 5);  // time, two channels, g/(1+g), g
}

TEST_F(MeansCommandTest, UsageErrors) {
  EXPECT_EQ(Run({"means", "star.dat"}), 2);
  EXPECT_EQ(Run({"means", "star.dat", "--running", "1", "0.5", "-o", "x"}), 2);
  EXPECT_EQ(Run({"means", "star.dat", "--running", "8", "0.5"}), 2);
  EXPECT_EQ(Run({"means", "star.dat", "--lines", "3", "--channel-mean"}), 2);
  EXPECT_EQ(Run({"means", "star.dat", "--nightly", "7"}), 2);
  EXPECT_EQ(Run({"means", "star.dat", "--channel-mean", "--filter", "V"}), 2);
  // The reports have a form of their own: no --format makes them a table.
  EXPECT_EQ(Run({"means", "star.dat", "--running", "8", "0.5", "-o", "x", "--format", "ecsv"}), 2);
  EXPECT_NE(err_.str().find("--format: only --geometric"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "x"));
}

}  // namespace
}  // namespace zet::cli
