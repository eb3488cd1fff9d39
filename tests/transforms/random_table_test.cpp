/*
 * Tests the generation of a random table in three stages: the check of the counts typed in the
 * dialog, the statistics of the generator's draws, and the text file written from them. The first
 * stage fills the request that describes the table; the last builds its own request and writes it
 * twice to show that the output repeats.
 */
#include "transforms/random_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "base/text_file.h"
#include "support/temp_dir.h"

namespace zet::transforms {
namespace {

TEST(RandomTableTest, TheDialogCountsAreCheckedAgainstTheCapacities) {
  struct Case {
    const char* Points;
    const char* Channels;
    const char* Refusal;  // nullptr: accepted
  };
  const char* const points = "Enter a valid integer number of points from 1 to 1000001";
  const char* const channels = "Enter a valid integer number of channels from 1 to 52";
  // Each refused pair has one bad count, so the message shows which of the two was rejected. Both
  // ranges are tried at their ends and one step beyond.
  const Case cases[] = {
      {"0", "10", points},   {"1000002", "10", points},  {"ten", "10", points},
      {"1.5", "10", points}, {"100", "0", channels},     {"100", "53", channels},
      {"1", "1", nullptr},   {"1000001", "52", nullptr},
  };
  for (const Case& c : cases) {
    RandomRequest request;
    const std::optional<std::string> refusal = RandomRefusal(c.Points, c.Channels, request);
    if (c.Refusal) {
      EXPECT_EQ(refusal, std::string(c.Refusal)) << c.Points << " " << c.Channels;
    } else {
      EXPECT_FALSE(refusal) << c.Points << " " << c.Channels;
      EXPECT_EQ(request.Points, std::stoi(c.Points));
      EXPECT_EQ(request.Channels, std::stoi(c.Channels));
    }
  }
}

// Mean and variance of many draws against their standard errors (4 sigma).
void ExpectMoments(RandomDistribution distribution, double mean, double variance) {
  // A fixed seed gives the same draws on each run, so the 4 sigma limits cannot fail by chance now
  // and then.
  RandomGenerator generator(12345);
  const int n = 200000;
  double sum = 0, square = 0, low = 1e9, high = -1e9;
  for (int i = 0; i < n; ++i) {
    const double x = generator.Draw(distribution);
    sum += x;
    square += x * x;
    low = std::min(low, x);
    high = std::max(high, x);
  }
  const double m = sum / n;
  const double v = square / n - m * m;
  // For the Gaussian this allows 4 * sqrt(1 / 200000), about 0.009; for the homogeneous draws
  // about 0.0026.
  EXPECT_NEAR(m, mean, 4 * std::sqrt(variance / n));
  // variance * sqrt(2 / n) is the standard error for a Gaussian. For homogeneous draws the true
  // one is smaller, so the limit is looser there.
  EXPECT_NEAR(v, variance, 4 * variance * std::sqrt(2.0 / n));
  if (distribution == RandomDistribution::Homogeneous) {
    EXPECT_GE(low, 0);
    EXPECT_LT(high, 1);
  } else {
    // About 0.135 percent of a Gaussian lies beyond 3 sigma on each side, some 270 of the 200000
    // draws.
    EXPECT_LT(low, -3);  // a Gaussian this long reaches beyond 3 sigma
    EXPECT_GT(high, 3);
  }
}

TEST(RandomTableTest, TheGeneratorsHaveTheirMeanAndVariance) {
  ExpectMoments(RandomDistribution::Homogeneous, 0.5, 1.0 / 12);
  ExpectMoments(RandomDistribution::Gaussian, 0, 1);
}

TEST(RandomTableTest, TheFileHoldsTheRowNumberAndOneFixedFieldPerChannel) {
  zet::testing::TempDir temp;
  const std::string a = (temp.Path() / RandomFileName(RandomDistribution::Gaussian)).string();
  const std::string b = (temp.Path() / "again.dat").string();
  EXPECT_EQ(RandomFileName(RandomDistribution::Homogeneous), "Random_0.dat");
  const RandomRequest request{3, 2, RandomDistribution::Gaussian};
  RandomGenerator first, second;
  WriteRandomTable(a, request, first);
  WriteRandomTable(b, request, second);
  const std::string text = base::ReadFileText(a, 1 << 16);
  EXPECT_EQ(text, base::ReadFileText(b, 1 << 16));  // the same start state, the same table
  const std::regex line(R"(   [123]( [ -]\d\.\d{5}){2}\r\n)");
  // A line has 4 characters for the row number, 9 for each of the two channels and 2 for the line
  // end, 24 in all. Cutting the text into thirds gives whole lines only because the fields have a
  // fixed width; a negative number puts its sign in place of a space.
  EXPECT_TRUE(std::regex_match(text.substr(0, text.size() / 3), line)) << text;
  EXPECT_EQ(text.substr(text.size() / 3 * 2, 4), "   3");
  EXPECT_EQ(RandomMessage(request), "Random array generated:3 points in 2 channels");
}

}  // namespace
}  // namespace zet::transforms
