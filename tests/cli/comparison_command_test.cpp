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

class ComparisonCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A variable and three comparison stars of different scatter, with a common term.
    std::ofstream data(dir_ / "night.dat");
    for (int i = 0; i < 60; ++i) {
      const long double common = 0.05L * ((i * 7) % 11 - 5);
      data << base::FixedText(2455000 + i * 0.01L, 0, 5) << " "
           << base::FixedText(12 + common + 0.01L * ((i * 3) % 5 - 2), 0, 5) << " "
           << base::FixedText(10 + common + 0.01L * ((i * 5) % 7 - 3), 0, 5) << " "
           << base::FixedText(11 + common + 0.02L * ((i * 2) % 3 - 1), 0, 5) << " "
           << base::FixedText(13 + common + 0.04L * ((i * 11) % 5 - 2), 0, 5) << "\n";
    }
  }
  std::string P(const char* name) const { return (dir_ / name).string(); }
  std::string Read(const char* name) { return base::ReadFileText((dir_ / name).string(), 1 << 24); }
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), "comparison");
    return RunBatch(args, out_, err_);
  }
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
  std::ostringstream out_, err_;
};

TEST_F(ComparisonCommandTest, WeightsWriteTheTwoReports) {
  ASSERT_EQ(Run({P("night.dat"), "--comparison", "2", "--magnitude", "10,5", "--weights"}), 0)
      << err_.str();
  EXPECT_EQ(out_.str(), P("night_lc.dat") + "\n" + P("night_stat.dat") + "\n");
  const std::string stat = Read("night_stat.dat");
  EXPECT_EQ(std::count(stat.begin(), stat.end(), '\n'), 4);
  // The comparison star itself sits at its magnitude with no scatter.
  EXPECT_NE(stat.find("2    10.50000    0.00000    0.00000\r\n"), std::string::npos) << stat;
  const std::string lc = Read("night_lc.dat");
  EXPECT_EQ(std::count(lc.begin(), lc.end(), '\n'), 60);
}

TEST_F(ComparisonCommandTest, RunWritesTheReportsAndTheChangedTable) {
  ASSERT_EQ(Run({P("night.dat"), "--comparison", "3", "--magnitude", "11", "--run", "--output",
                 P("out.dat")}),
            0)
      << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "nightfin.dat"));
  EXPECT_TRUE(fs::exists(dir_ / "out.dat"));
  EXPECT_NE(Read("zet.ini").find("3  1.10000000000000E+0001"), std::string::npos)
      << Read("zet.ini");
}

TEST_F(ComparisonCommandTest, StopsAndRefusals) {
  EXPECT_EQ(Run({P("night.dat"), "--comparison", "9", "--magnitude", "1", "--weights"}), 2);
  EXPECT_NE(err_.str().find("--comparison takes a channel from 1 to 4"), std::string::npos)
      << err_.str();
  EXPECT_EQ(Run({P("night.dat"), "--weights", "--run"}), 2);
  EXPECT_EQ(Run({P("night.dat")}), 2);
  EXPECT_EQ(Run({P("night.dat"), "--comparison", "2", "--weights"}), 2);
  EXPECT_EQ(Run({P("night.dat"), "--weights", "--all-simultaneous"}), 2);
  // Four channels are not three differences with errors.
  EXPECT_EQ(Run({P("night.dat"), "--run2"}), 1);
  EXPECT_NE(err_.str().find("For this option, the data must have 6 columns"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "night_Run2.txt"));
  // Every other channel marked: a single comparison star.
  EXPECT_EQ(Run({P("night.dat"), "--mark", "3", "--mark", "4", "--weights"}), 1);
  EXPECT_NE(err_.str().find("No multiple comparison stars."), std::string::npos) << err_.str();
}

TEST_F(ComparisonCommandTest, StarPairsAndDifferences) {
  std::ofstream pairs(dir_ / "pairs.dat");
  for (int i = 0; i < 10; ++i)
    pairs << 100 + i << " " << 12 + 0.01 * i << " 0.01 " << 10 + 0.005 * (i % 2) << " 0.01 "
          << 11 + 0.005 * (i % 3) << " 0.02\n";
  pairs.close();
  ASSERT_EQ(Run({P("pairs.dat"), "--comparison", "2", "--magnitude", "10", "--run-stars",
                 "--all-simultaneous"}),
            0)
      << err_.str();
  const std::string stat2 = Read("pairs_stat2.dat");
  EXPECT_NE(stat2.find("Simultaneous \"comparison\" data only\r\n"), std::string::npos);
  EXPECT_NE(stat2.find("number of stars=3  number of channels=6\r\n"), std::string::npos);
  // Channel 1 is marked, so star 1 is no comparison star.
  EXPECT_NE(stat2.find("   10 0\r\n"), std::string::npos) << stat2;

  ASSERT_EQ(Run({P("pairs.dat"), "--run2"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), P("pairs_Run2.txt") + "\n" + P("pairs_.dat") + "\n");
  EXPECT_NE(Read("pairs_Run2.txt").find("number of non-zero obs=10\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zet::cli
