#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/number_text.h"
#include "base/text_file.h"
#include "cli/commands.h"
#include "support/temp_dir.h"
#include "table/settings_file.h"

namespace zet::cli {
namespace {

namespace fs = std::filesystem;

class PeriodogramCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir_);
    for (const char* name : {"cep.obs.txt", "n1.dat", "n2.dat"}) {
      std::ofstream data(dir_ / name);
      for (int i = 0; i < 400; ++i) {
        const long double t = 10 + i * 0.0125L + 0.003L * std::sin(i * 3.0L);
        data << base::FixedText(t, 0, 6) << " "
             << base::FixedText(5 + 0.2L * std::cos(6.283185307179586477L / 0.41L * t) +
                                    0.01L * std::sin(t * t * 40),
                                0, 9)
             << "\n";
      }
    }
  }
  void TearDown() override { fs::current_path(previous_); }
  std::string Read(const std::string& name) {
    return base::ReadFileText((dir_ / name).string(), 1 << 24);
  }
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
  fs::path previous_;
};

TEST_F(PeriodogramCommandTest, WritesTheTwoFilesTheSameOnOneThreadOrMany) {
  std::string first;
  for (const char* threads : {"1", "5"}) {
    std::ostringstream out, err;
    ASSERT_EQ(RunBatch({"periodogram", "cep.obs.txt", "--pmin", "0.2", "--pmax", "1",
                        "--frequencies", "2000", "--threads", threads},
                       out, err),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "cep.obsp0t1.p\ncep.obsp0t1.dat\n");
    EXPECT_NE(err.str().find(" seconds passed\n"), std::string::npos);
    const std::string dat = Read("cep.obsp0t1.dat");
    EXPECT_EQ(std::count(dat.begin(), dat.end(), '\n'), 2001);
    if (first.empty())
      first = dat;
    else
      EXPECT_EQ(dat, first);
  }
  EXPECT_NE(Read("cep.obsp0t1.p").find(" 0 1 2000 "), std::string::npos);
}

TEST_F(PeriodogramCommandTest, RefusesWhatTheDialogRefuses) {
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {{"periodogram", "cep.obs.txt", "--pmin", "0.1", "--pmax", "1", "--frequencies", "100"},
       "Increase number of points or decrease period interval"},
      {{"periodogram", "cep.obs.txt", "--trend", "50", "--harmonics", "2"},
       "Decrease the number of parameters from 55 to <=52"},
      {{"periodogram", "cep.obs.txt", "--trend", "0", "--harmonics", "26"},
       "Decrease the number of parameters from 53 to <=52"},
      {{"periodogram", "cep.obs.txt", "--frequencies", "10000001"},
       "at most 10000000 test frequencies"},
      {{"periodogram", "cep.obs.txt", "--frequencies", "2147483648"}, "integers"},
      {{"periodogram", "cep.obs.txt", "--trend", "1", "--trend", "2"},
       "--trend is given more than once"},
      {{"periodogram", "cep.obs.txt", "--threads", "0"}, "--threads"},
      {{"periodogram"}, "one data file"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(c.Args, out, err), 2);
    EXPECT_NE(err.str().find(c.Message), std::string::npos) << err.str();
  }
  EXPECT_FALSE(fs::exists(dir_ / "cep.obsp0t1.dat"));
}

TEST_F(PeriodogramCommandTest, BatchWritesEveryNightAndTheSummary) {
  std::ofstream(dir_ / "table.obs") << "n1 5\nn2 5\n";
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"periodogram", "--batch", "table.obs", "--pmin", "0.2", "--pmax", "1",
                      "--frequencies", "500"},
                     out, err),
            0)
      << err.str();
  EXPECT_EQ(out.str(), "2 nights\nperiod.dat\n");
  EXPECT_TRUE(fs::exists(dir_ / "n1p0t1.dat"));
  EXPECT_TRUE(fs::exists(dir_ / "n2p0t1.p"));
  const std::string summary = Read("period.dat");
  EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 501);
}

TEST_F(PeriodogramCommandTest, NoChannelComputedIsNamedAndFails) {
  std::ostringstream out, err;
  // "use sigma" on a file without error columns: every error is the padding 0.
  EXPECT_EQ(RunBatch({"periodogram", "cep.obs.txt", "--use-sigma", "--pmin", "0.2", "--pmax", "1",
                      "--frequencies", "2000"},
                     out, err),
            1);
  EXPECT_NE(err.str().find("channel 1: periodogram not computed: the trend-only fit failed: use "
                           "sigma: no present point has an error above 0"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(fs::exists(dir_ / "cep.obsp0t1.dat"));
}

TEST_F(PeriodogramCommandTest, SettingsFileValuesOutOfRangeAreNotedAndTheDefaultsStay) {
  table::SessionSettings saved;
  saved.Periodogram = {0.01L, 1, 0, 26, 10000};
  table::saveini((dir_ / "zet.ini").string(), saved);
  std::ostringstream out, err;
  ASSERT_EQ(
      RunBatch({"periodogram", "cep.obs.txt", "--frequencies", "2000", "--pmin", "0.2"}, out, err),
      0)
      << err.str();
  EXPECT_NE(err.str().find("zet.ini: the periodogram parameters were not taken (Decrease the "
                           "number of parameters from 53 to <=52)"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(out.str(), "cep.obsp0t1.p\ncep.obsp0t1.dat\n");  // the default m = 1
}

}  // namespace
}  // namespace zet::cli
