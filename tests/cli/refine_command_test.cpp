#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

constexpr long double TwoPi = 6.283185307179586477L;

class RefineCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir_);
    // Two periods, 0.4 and 1.3, written with nine decimals.
    std::ofstream data(dir_ / "night.dat");
    // 600 points at 0.01 day cover about six days, some fifteen cycles of the shorter period and
    // more than four of the longer.
    for (int i = 0; i < 600; ++i) {
      const long double t = 2455000 + i * 0.01L;
      const long double y =
          5 + 0.2L * std::cos(TwoPi / 0.4L * t) + 0.1L * std::sin(TwoPi / 1.3L * t);
      data << base::FixedText(t, 0, 5) << " " << base::FixedText(y, 0, 9) << "\n";
    }
  }
  void TearDown() override { fs::current_path(previous_); }
  zet::testing::TempDir temp_;
  // Needs temp_ to be declared, and so constructed, before it.
  const fs::path dir_ = temp_.Path();
  fs::path previous_;
};

TEST_F(RefineCommandTest, PrintsEachRefinedPeriodAndWritesTheReport) {
  std::ostringstream out, err;
  // The trial periods are off by 0.01 and 0.02, so a command that only echoed them would fail the
  // 1e-10 check.
  ASSERT_EQ(RunBatch({"refine", "night.dat", "--period", "0.41", "--period", "1.28"}, out, err), 0)
      << err.str();
  EXPECT_EQ(err.str(), "");
  const std::string text = out.str();
  // The data carry nine decimals: the periods come back to about 1e-12.
  const long double expected[] = {0.4L, 1.3L};
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    const std::string head = "period " + std::to_string(p) + " = ";
    const std::size_t at = text.find(head);
    ASSERT_NE(at, std::string::npos) << text;
    char* end = nullptr;
    // strtold leaves end just behind the number. The separator is checked there, and the error is
    // parsed from the four characters further on.
    const long double period = std::strtold(text.c_str() + at + head.size(), &end);
    EXPECT_NEAR(static_cast<double>(period), static_cast<double>(expected[p - 1]), 1e-10);
    ASSERT_EQ(std::string(end, 4), " +- ");
    const long double sigma = std::strtold(end + 4, nullptr);
    EXPECT_GT(sigma, 0);
    EXPECT_LT(sigma, 1e-10);
    const std::string w = "  w" + std::to_string(p) + " = ";
    // The search starts at the period's own line, so the frequency must be printed after it.
    EXPECT_NE(text.find(w, at), std::string::npos) << text;
  }
  EXPECT_NE(text.find(" dw1="), std::string::npos);
  EXPECT_NE(text.find(" sig_p2="), std::string::npos);
  const std::string report = base::ReadFileText((dir_ / "periods_corrections.info").string(), 4096);
  // Position 0 means that the report has to begin with this text, including the empty first line.
  EXPECT_EQ(report.find("\r\nperiods_corrections\r\nw1 = 15.70796326"), 0u) << report;
  EXPECT_NE(report.find("\r\r\r\nw2 = 4.8332194670"), std::string::npos) << report;
  EXPECT_EQ(report.substr(report.size() - 4), "\r\r\r\n");
}

TEST_F(RefineCommandTest, RefusesBadArgumentsAndNamesWhatWasNotRefined) {
  struct Case {
    std::vector<std::string> Args;
    int Code;
    const char* Err;
  };
  const Case cases[] = {
      {{"refine", "night.dat"}, 2, "one to three --period are needed"},
      {{"refine", "night.dat", "--period", "-1"}, 2, "a period must be positive"},
      {{"refine", "night.dat", "--period", "0.4", "--harmonics", "0"},
       2,
       "--harmonics: at least 1"},
      {{"refine", "night.dat", "--period", "0.4", "--period", "0.4"},
       1,
       "period 1 not refined: the normal system is singular"},
      // The file has no error column: no point can be weighted.
      {{"refine", "night.dat", "--period", "0.4", "--use-sigma"},
       1,
       "period 1 not refined: use sigma: no present point has an error above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.size());
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(c.Args, out, err), c.Code);
    EXPECT_NE(err.str().find(c.Err), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace zet::cli
