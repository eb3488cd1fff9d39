#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/batch_test.h"

namespace zet::cli {
namespace {

class TransformCommandTest : public BatchCommandTest {
 protected:
  TransformCommandTest() : BatchCommandTest("transform") {
    Put("star.dat",
        "1 100 0\n"
        "2 10 1\n"
        "4 -1 2\n");
  }
  // The transform of star.dat.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), In("star.dat"));
    return BatchCommandTest::Run(std::move(args));
  }
};

TEST_F(TransformCommandTest, WritesTheTransformedTableAndCountsCellsWithoutAResult) {
  ASSERT_EQ(Run({"--lg", "1", "-o", In("lg.dat")}), 0) << err_.str();
  EXPECT_EQ(out_.str().substr(0, out_.str().find('\n')), In("lg.dat"));
  EXPECT_NE(err_.str().find("1 cell has no result and became absent"), std::string::npos)
      << err_.str();
  const std::string text = Text("lg.dat");
  // The third row keeps channel 2 but its channel 1 is absent.
  std::istringstream lines(text);
  std::string first, second, third;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  EXPECT_NE(third.find(" r"), std::string::npos) << third;
  EXPECT_NE(first.find(" 2.0000 "), std::string::npos) << first;  // lg 100

  ASSERT_EQ(Run({"--negate-time", "-o", In("neg.dat")}), 0) << err_.str();
  const std::string negated = Text("neg.dat");
  EXPECT_LT(negated.find("-4.00000"), negated.find("-1.00000")) << negated;  // sorted again
}

TEST_F(TransformCommandTest, RefusesUnclearRequests) {
  const std::vector<std::vector<std::string>> refused = {
      {"-o", "x.dat"},                         // no transform
      {"--nsvs", "--swap", "-o", "x.dat"},     // two transforms
      {"--lg", "3", "-o", "x.dat"},            // no channel 3
      {"--split", "1", "ten", "-o", "x.dat"},  // not a number
      {"--nsvs"},                              // no output
  };
  for (const std::vector<std::string>& args : refused) {
    EXPECT_EQ(Run(args), 2) << args[0];
    EXPECT_FALSE(std::filesystem::exists(In("x.dat")));
  }
}

TEST_F(TransformCommandTest, RandomWritesTheTableOfTheDesktopToolsFirstDraw) {
  const auto random = [this](std::vector<std::string> args) {
    out_.str("");
    args.insert(args.begin(), "random");
    return RunBatch(args, out_, err_);
  };
  ASSERT_EQ(random({"--points", "5", "--channels", "3", "-o", In("r.dat")}), 0) << err_.str();
  EXPECT_NE(out_.str().find("Random array generated:5 points in 3 channels"), std::string::npos);
  const std::string text = Text("r.dat");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  ASSERT_EQ(random({"--points", "5", "--channels", "3", "--seed", "7", "-o", In("s.dat")}), 0);
  EXPECT_NE(Text("s.dat"), text);  // another seed, another table
  EXPECT_EQ(random({"--points", "0", "--channels", "3", "-o", In("t.dat")}), 2);
  EXPECT_NE(err_.str().find("from 1 to 1000001"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(In("t.dat")));
}

}  // namespace
}  // namespace zet::cli
