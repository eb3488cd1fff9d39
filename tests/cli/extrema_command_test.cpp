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

// A night with minima at 2455000.2 + k 0.8 and maxima between them.
class ExtremaCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir_);
    std::ofstream data(dir_ / "star.dat");
    for (int i = 0; i < 300; ++i) {
      const long double t = 2455000 + i * 0.004L;
      const long double y =
          10 - 0.3L * std::sin(TwoPi / 0.8L * (t - 2455000)) + 0.001L * std::sin(97.0L * i);
      data << base::FixedText(t, 0, 5) << " " << base::FixedText(y, 0, 9) << "\n";
    }
    // Keys 9 and 0 around the minimum at row 51 and the maximum at row 151.
    std::ofstream(dir_ / "star.da!") << "30 2455000.11600 72 2455000.28400\r\n"
                                        "126 2455000.50000 176 2455000.70000\r\n";
  }
  void TearDown() override { fs::current_path(previous_); }
  std::string Read(const char* name) { return base::ReadFileText((dir_ / name).string(), 1 << 24); }
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
  fs::path previous_;
};

TEST_F(ExtremaCommandTest, TimesEveryIntervalAndAppendsTheRecords) {
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"extrema", "star.dat", "--epoch", "2455000", "--period", "0.8"}, out, err), 0)
      << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("43 points from 30  to  72\n"), std::string::npos) << text;
  EXPECT_NE(text.find("51 points from 126  to  176\n"), std::string::npos) << text;
  EXPECT_NE(text.find("The best:\n"), std::string::npos);
  // The minimum at cycle 0.25, the maximum at 0.75 (E = 1), within the noise.
  const long double expected[][2] = {{0.2L, 0.25L}, {-0.2L, -0.25L}};
  std::size_t at = 0;
  for (const auto& e : expected) {
    at = text.find("Cycle=0 O-C=", at);
    ASSERT_NE(at, std::string::npos) << text;
    char* end = nullptr;
    EXPECT_NEAR(std::strtod(text.c_str() + at + 12, &end), static_cast<double>(e[0]), 1e-3);
    ASSERT_EQ(std::string(end, 8), "  Phase=");
    EXPECT_NEAR(std::strtod(end + 8, nullptr), static_cast<double>(e[1]), 1e-3);
    ++at;
  }
  EXPECT_NE(text.find("2 of 2 intervals timed"), std::string::npos);
  const std::string ext = Read("star.ext");
  EXPECT_EQ(ext.find("nP     t_extremum    +/-    m_extremum"), 0u) << ext;
  EXPECT_EQ(std::count(ext.begin(), ext.end(), '\n'), 1 + 2 * 2);
  EXPECT_NE(ext.find("   err=none       0   0.19997   0.24996  0.00017\r\n"), std::string::npos)
      << ext;
  EXPECT_NE(ext.find("   err=none       0  -0.20000  -0.24999  0.00014\r\n"), std::string::npos)
      << ext;
  // Run again: appended.
  std::ostringstream again, againErr;
  ASSERT_EQ(RunBatch({"extrema", "star.dat", "--order", "4"}, again, againErr), 0);
  const std::string appended = Read("star.ext");
  EXPECT_EQ(std::count(appended.begin(), appended.end(), '\n'), 2 * 5);
  EXPECT_EQ(appended.substr(0, ext.size()), ext);
}

TEST_F(ExtremaCommandTest, MissingIntervalsAndBadArgumentsAreSaid) {
  struct Case {
    std::vector<std::string> Args;
    int Code;
    const char* Err;
  };
  const Case cases[] = {
      {{"extrema", "star.dat", "--intervals", "none.txt"},
       1,
       "file with intervals for extrema none.txt not found"},
      {{"extrema", "star.dat", "--order", "2"}, 2, "--order: a degree from 3 to 9"},
      {{"extrema", "star.dat", "--best", "--order", "4"}, 2, "not both"},
      {{"extrema", "star.dat", "--period", "0"}, 2, "a period must be positive"},
      {{"extrema", "star.dat", "--search", "--order", "4"}, 2, "--search takes no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.back());
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(c.Args, out, err), c.Code);
    EXPECT_NE(err.str().find(c.Err), std::string::npos) << err.str();
  }
}

TEST_F(ExtremaCommandTest, SearchWritesTheFourFiles) {
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"extrema", "star.dat", "--search", "--threads", "2"}, out, err), 0)
      << err.str();
  EXPECT_NE(out.str().find("maxima: "), std::string::npos);
  for (const char* name : {"max3.dat", "min3.dat", "max3cline.dat", "min3cline.dat"})
    EXPECT_TRUE(base::FileCanBeRead((dir_ / name).string())) << name;
  const std::string kept = Read("min3cline.dat");
  EXPECT_NE(kept.find(" min\r\n"), std::string::npos);
  EXPECT_EQ(kept.find(" max"), std::string::npos);
}

}  // namespace
}  // namespace zet::cli
