/*
 * Folds a three-row light curve through the batch command line and compares the phase table, the
 * sidecar files and the exit codes with values worked out by hand. The base fixture takes the
 * command name and supplies the file helpers and the captured streams; the constructor writes the
 * input before a test body starts. Tests read the table back through Lines, or as raw text where
 * two runs are compared. Exit code 1 goes with a run that fails on its files, 2 with arguments
 * that are refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/batch_test.h"
#include "support/near.h"

namespace zet::cli {
namespace {

namespace fs = std::filesystem;
using zet::testing::Near;

class FoldCommandTest : public BatchCommandTest {
 protected:
  FoldCommandTest() : BatchCommandTest("fold") {
    // Phases with P = 0.25 from T0 = 2455000: 0.4, 0.8, 0.2.
    Put("star.dat",
        "JD V C1\n"
        "2455000.1 12.1 13.1\n"
        "2455000.2 12.2 r\n"
        "2455000.3 12.3 13.3\n");
  }
  // The rows written: time and the two channels ("r" read as a negative marker).
  struct Line {
    long double Time;
    std::string V, C1;
  };
  // Reading stops at the first row that is not a number followed by two words, so a malformed row
  // shows up as a short result and the size must be checked before indexing.
  std::vector<Line> Lines(const std::string& name) const {
    std::istringstream text(Text(name));
    std::vector<Line> lines;
    Line line;
    while (text >> line.Time >> line.V >> line.C1) lines.push_back(line);
    return lines;
  }
};

TEST_F(FoldCommandTest, WritesEveryPointTwiceSortedByPhase) {
  ASSERT_EQ(Run({In("star.dat"), "--period", "0.25", "--epoch", "2455000", "-o", In("phase")}), 0)
      << err_.str();
  EXPECT_EQ(out_.str(),
            In("phase.dat") + "\n" + In("phase.dat.log") + "\n" + In("phase.dat.lov") + "\n");
  const std::vector<Line> lines = Lines("phase.dat");
  ASSERT_EQ(lines.size(), 6u);
  // The twin of phase 0.8 at -0.2, the phases 0.2, 0.4, 0.8, the twins of 0.2 and 0.4 at 1.2, 1.4.
  const long double phases[] = {-0.2L, 0.2L, 0.4L, 0.8L, 1.2L, 1.4L};
  const char* values[] = {"12.2000", "12.3000", "12.1000", "12.2000", "12.3000", "12.1000"};
  // Indexes 0 and 3 are the two copies of the row at 2455000.2, phase 0.8. Its "r" gives the flag
  // pair 10, the other rows give 11, so the log reads 10 11 11 10 11 11.
  const char* comparison[] = {"r", "13.3000", "13.1000", "r", "13.3000", "13.1000"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(Near(lines[i].Time, phases[i], 1e-5L)) << i;
    EXPECT_EQ(lines[i].V, values[i]) << i;
    EXPECT_EQ(lines[i].C1, comparison[i]) << i;
  }
  // Presence flags per row and channel, the absent comparison value with both copies.
  EXPECT_EQ(Text("phase.dat.log"), "101111101111");
}

TEST_F(FoldCommandTest, ANegativePeriodIsAFrequencyAndQuadraticTermsCount) {
  // A frequency of 4 cycles a day is the period 1/4 = 0.25, so the phases, and with them the text,
  // must match the second run.
  ASSERT_EQ(Run({In("star.dat"), "--period", "-4", "--epoch", "2455000", "-o", In("f.dat")}), 0);
  ASSERT_EQ(Run({In("star.dat"), "--period", "0.25", "--epoch", "2455000", "-o", In("p.dat")}), 0);
  EXPECT_EQ(Text("f.dat"), Text("p.dat"));
  ASSERT_EQ(Run({In("star.dat"), "--period", "0.25", "--epoch", "2455000", "--quadratic", "1e-3",
                 "-o", In("q.dat")}),
            0);
  EXPECT_NE(Text("q.dat"), Text("p.dat"));
}

// "-o star" names "star.dat" only by the appended extension: the loaded data must stay.
TEST_F(FoldCommandTest, KeepsTheLoadedFileUnderADerivedName) {
  const std::string before = Text("star.dat");
  EXPECT_EQ(Run({In("star.dat"), "--period", "0.25", "--epoch", "2455000", "-o", In("star")}), 1);
  EXPECT_NE(err_.str().find("the document was loaded from this file"), std::string::npos)
      << err_.str();
  EXPECT_EQ(Text("star.dat"), before);
}

TEST_F(FoldCommandTest, RefusesAZeroPeriodAndMissingArguments) {
  // In order: zero period, trailing letter in a number, no epoch, no period, no output name, no
  // data file.
  const std::vector<std::vector<std::string>> refused = {
      {In("star.dat"), "--period", "0", "--epoch", "1", "-o", In("x")},
      {In("star.dat"), "--period", "1.5d", "--epoch", "1", "-o", In("x")},
      {In("star.dat"), "--period", "1", "-o", In("x")},
      {In("star.dat"), "--epoch", "1", "-o", In("x")},
      {In("star.dat"), "--period", "1", "--epoch", "1"},
      {"--period", "1", "--epoch", "1", "-o", In("x")},
  };
  for (const auto& args : refused) {
    EXPECT_EQ(Run(args), 2) << args.size();
    // The name to look for is x.dat, since an output name without extension gets ".dat" appended.
    EXPECT_FALSE(fs::exists(In("x.dat")));
  }
}

}  // namespace
}  // namespace zet::cli
