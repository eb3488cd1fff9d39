#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <sstream>

#include "base/number_text.h"
#include "cli/batch_test.h"

namespace zet::cli {
namespace {

class FrequenciesCommandTest : public BatchCommandTest {
 protected:
  FrequenciesCommandTest() : BatchCommandTest("frequencies") {
    // Two sinusoids, 6.2 and 9.45 c/d, over 15 nights of 6 hours, white noise of 0.003.
    std::mt19937_64 random(2);
    std::normal_distribution<double> noise(0, 0.003);
    std::string text;
    for (int night = 0; night < 15; ++night)
      for (int k = 0; k < 72; ++k) {
        const long double t = 2459100 + night + k * 5.0L / 1440;
        const double y = 10 + 0.04 * std::sin(2 * std::numbers::pi * (6.2 * (double)t + 0.3)) +
                         0.02 * std::sin(2 * std::numbers::pi * (9.45 * (double)t + 0.6)) +
                         noise(random);
        text += base::FixedText(t, 0, 6) + " " + base::FixedText(y, 0, 6) + "\n";
      }
    Put("star.dat", text);
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(FrequenciesCommandTest, WritesTheTableTheResidualsAndTheWindow) {
  ASSERT_EQ(Run({In("star.dat"), "--fmax", "20", "-o", In("found.csv"), "--residuals",
                 In("residuals.dat"), "--window", In("window.dat")}),
            0)
      << err_.str();
  EXPECT_NE(out_.str().find("found 2: the next peak has S/N below the limit"), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("in a box of 1 c/d"), std::string::npos);
  const std::vector<std::string> table = Lines(Text("found.csv"));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0],
            "frequency,sigma_frequency,period,amplitude,sigma_amplitude,phase,sigma_phase,snr,"
            "flags");
  const double expected[] = {6.2, 9.45};
  for (int row = 1; row <= 2; ++row) {
    char* end = nullptr;
    const double f = std::strtod(table[row].c_str(), &end);
    const double sigma = std::strtod(end + 1, nullptr);
    EXPECT_NEAR(f, expected[row - 1], 4 * sigma);
    EXPECT_GT(sigma, 0);
  }
  // The residuals read back as a table: one row a point, their rms that of the noise.
  const std::vector<std::string> residuals = Lines(Text("residuals.dat"));
  ASSERT_EQ(residuals.size(), 15u * 72);
  double squares = 0;
  for (const std::string& line : residuals) {
    const double r = std::strtod(line.c_str() + line.find(' '), nullptr);
    squares += r * r;
  }
  EXPECT_NEAR(std::sqrt(squares / residuals.size()), 0.003, 0.0003);
  std::ostringstream info, infoErrors;
  EXPECT_EQ(RunBatch({"info", In("residuals.dat")}, info, infoErrors), 0);
  EXPECT_NE(info.str().find("rows: 1080\n"), std::string::npos) << info.str();
  const std::vector<std::string> window = Lines(Text("window.dat"));
  EXPECT_EQ(window[0], "0 1");
}

TEST_F(FrequenciesCommandTest, RefusesBadFieldsAndTables) {
  struct Case {
    std::vector<std::string> Args;
    std::string Error;
  };
  const Case cases[] = {
      {{"--max", "0"}, "--max: \"0\" is not an integer from 1 to 200"},
      {{"--channel", "2"}, "--channel: there is no channel 2; the file gives 1"},
      {{"-o", "found.txt"}, "-o: the frequency table is written as .ecsv or .csv"},
      {{"--bootstrap", "5", "--monte-carlo", "5"}, "give --bootstrap or --monte-carlo, not both"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {In("star.dat")};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(err_.str().find("zet-batch frequencies: " + c.Error + "\n"), std::string::npos)
        << err_.str();
  }
}

}  // namespace
}  // namespace zet::cli
