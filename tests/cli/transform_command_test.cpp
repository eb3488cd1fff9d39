#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/batch_test.h"
#include "support/near.h"
#include "table/document.h"

namespace zet::cli {
namespace {

// Its Run hides the one of the base class and puts star.dat in front of the arguments. Tests on
// another source must call RunBatch themselves.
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
    // The qualified name is needed: a plain Run would call this method again without end.
    return BatchCommandTest::Run(std::move(args));
  }
};

TEST_F(TransformCommandTest, WritesTheTransformedTableAndCountsCellsWithoutAResult) {
  // The decimal logarithm turns 100 and 10 into 2 and 1. The third value, -1, has none, so exactly
  // one cell is counted and the message uses the singular.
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
  // Times 1, 2, 4 become -1, -2, -4. Written in the old row order they would descend, so -4
  // standing before -1 shows the new sort.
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

// What a written table reads back as.
table::ObservationTable Load(const std::string& path) {
  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings settings;
  table::OpenDocument(table, document, settings, {path}, true, {1});
  return table;
}

// Present values of a channel (0: the times), "absent" where the cell is absent.
std::vector<std::string> Column(const table::ObservationTable& table, int channel) {
  std::vector<std::string> column;
  // Rows and channels count from 1, so the last row is RowCount itself. The returned vector counts
  // from 0: its element 1 is row 2.
  for (int r = 1; r <= table.RowCount; ++r) {
    // Times carry no presence flag, hence the channel test in front of Present.
    if (channel > 0 && !table.Present(r, channel)) {
      column.push_back("absent");
      continue;
    }
    const long double v = channel == 0 ? table.Time[r] : table.Channels[channel].Value[r];
    std::ostringstream text;
    // Rounding to three decimals hides the noise of the calculation and of the text format, so
    // 11.9999999 and 12 both give "12".
    text << static_cast<double>(std::round(v * 1000) / 1000);
    column.push_back(text.str());
  }
  return column;
}

// The four values a, b, c, K give a + b*x + c*s_K, where s_0 is the time. The first case makes 1 +
// 2*100 = 201. The third adds channel 1 to channel 2: 0 + 100, 1 + 10, 2 - 1. The last adds half
// the time, 0 + 0.5, 1 + 1, 2 + 2, and shows that a decimal comma is accepted.
TEST_F(TransformCommandTest, LinearTransformOfAChannelOrTheTime) {
  // star.dat: times 1, 2, 4; channel 1: 100, 10, -1; channel 2: 0, 1, 2.
  const struct {
    std::vector<std::string> Args;
    int Channel;
    std::vector<std::string> Column;
  } cases[] = {
      {{"--linear", "1", "2", "0", "1"}, 1, {"201", "21", "-1"}},
      {{"--linear", "1", "2", "0", "1", "--time"}, 0, {"3", "5", "9"}},
      {{"--linear", "0", "1", "1", "1", "--channel", "2"}, 2, {"100", "11", "1"}},
      {{"--linear", "0", "1", "0,5", "0", "--channel", "2"}, 2, {"0.5", "2", "4"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"-o", In("out.dat")});
    ASSERT_EQ(Run(args), 0) << c.Args.back() << err_.str();
    EXPECT_EQ(Column(Load(In("out.dat")), c.Channel), c.Column) << c.Args.back();
  }
}

// The two lines differ by -10 at any time, so a colour, channel 1 minus channel 2, must be -10
// wherever it exists. The gaps lie in different rows: row 2 for channel 1, row 3 for channel 2.
class ColourCommandTest : public TransformCommandTest {
 protected:
  ColourCommandTest() {
    // Two lines with a gap each: 8 + 2t and 18 + 2t.
    Put("gaps.dat",
        "1 10 20\n"
        "2 r 22\n"
        "3 14 r\n"
        "4 16 26\n"
        "5 18 28\n");
  }
  // `args` on gaps.dat into out.dat, read back.
  table::ObservationTable Transform(std::vector<std::string> args) {
    args.insert(args.begin(), In("gaps.dat"));
    args.insert(args.end(), {"-o", In("out.dat")});
    // The streams may hold text from an earlier call in the same test; clearing them keeps the
    // message below about this run.
    out_.str("");
    err_.str("");
    args.insert(args.begin(), command_);
    // EXPECT and not ASSERT, because an ASSERT macro returns without a value and so cannot stand
    // in a function that returns a table. With the command and the path in front, args[2] is the
    // first option.
    EXPECT_EQ(RunBatch(args, out_, err_), 0) << args[2] << err_.str();
    return Load(In("out.dat"));
  }
};

TEST_F(ColourCommandTest, InterpolationsFillTheGapsWithinTheInterval) {
  using Column = std::vector<std::string>;
  const table::ObservationTable replaced = Transform({"--interpolate-replace"});
  // The alias Column hides the function of that name in this test, hence the cli:: prefix. The gap
  // in channel 1 has one present cell before it, the gap in channel 2 has two on either side. The
  // data are straight lines, so either formula must land on the line.
  EXPECT_EQ(cli::Column(replaced, 1), (Column{"10", "12", "14", "16", "18"}));  // linear
  EXPECT_EQ(cli::Column(replaced, 2), (Column{"20", "22", "24", "26", "28"}));  // the cubic
  // The nearest present cells are 1 away from each gap, beyond an interval of 0.5, so both gaps
  // stay.
  const table::ObservationTable narrow = Transform({"--interpolate-replace", "--interval", "0.5"});
  EXPECT_EQ(cli::Column(narrow, 1)[1], "absent");
  EXPECT_EQ(cli::Column(narrow, 2)[2], "absent");
  const table::ObservationTable five = Transform({"--interpolate"});
  ASSERT_EQ(five.ChannelCount, 5);
  // The colour is taken from interpolated values, so it is there even in rows 2 and 3, where a
  // plain difference would be absent.
  EXPECT_EQ(cli::Column(five, 5), (Column(5, "-10")));
  EXPECT_EQ(cli::Column(five, 1)[1], "absent");  // the colours themselves stay
}

TEST_F(ColourCommandTest, ColoursOfTheDataOrOfTheFitsAndTheCleaning) {
  using Column = std::vector<std::string>;
  const table::ObservationTable colours = Transform({"--colors"});
  ASSERT_EQ(colours.ChannelCount, 3);
  // Rows 2 and 3 each lack one of the two cells, so no difference can be formed there.
  EXPECT_EQ(cli::Column(colours, 3), (Column{"-10", "absent", "absent", "-10", "-10"}));
  const table::ObservationTable fitted =
      Transform({"--colors", "--from-fit", "--degree", "1", "--period", "1", "--harmonics", "0"});
  EXPECT_EQ(cli::Column(fitted, 3), (Column(5, "-10")));  // the lines' difference in every row
  const table::ObservationTable replaced = Transform({"--replace-with-colors"});
  // Row 2 is left without a present cell, which the reader does not keep.
  EXPECT_EQ(cli::Column(replaced, 2), (Column{"-10", "absent", "-10", "-10"}));
  const table::ObservationTable cleaned = Transform({"--clean"});
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 5; ++r) EXPECT_TRUE(cleaned.Present(r, c)) << r << " " << c;

  // A period of 1 at whole times cannot be told from the constant: no fit, no colours.
  Put("keep.dat", "x");
  std::vector<std::string> args = {
      command_, In("gaps.dat"), "--colors", "--from-fit", "--degree", "1", "-o", In("keep.dat")};
  out_.str("");
  err_.str("");
  // Called directly because Transform expects status 0. The options are valid, so the failure is a
  // 1. The marker text in keep.dat must survive, which means the fit comes before the output is
  // opened.
  EXPECT_EQ(RunBatch(args, out_, err_), 1);
  EXPECT_NE(err_.str().find("channel 1: "), std::string::npos) << err_.str();
  EXPECT_EQ(Text("keep.dat"), "x");
}

TEST_F(TransformCommandTest, RefusesOptionsThatGoWithAnotherTransform) {
  const std::vector<std::vector<std::string>> refused = {
      {"--linear", "1", "2", "0", "3"},  // no channel 3 for s_K
      {"--linear", "1", "2", "0"},       // four values
      {"--nsvs", "--time"},              // --time goes with --linear
      {"--linear", "1", "2", "0", "1", "--time", "--channel", "1"},
      {"--nsvs", "--interval", "1"},         // --interval goes with an interpolation
      {"--interpolate", "--interval", "0"},  // not above 0
      {"--nsvs", "--from-fit"},              // --from-fit goes with --colors
      {"--colors", "--degree", "1"},         // the model needs --from-fit
      {"--colors", "--interpolate"},         // two transforms
  };
  for (std::vector<std::string> args : refused) {
    // Taken before -o is appended; afterwards back() would be the output path instead of the
    // option that tells the cases apart.
    const std::string shown = args[0] + " " + args.back();
    args.insert(args.end(), {"-o", In("x.dat")});
    EXPECT_EQ(Run(args), 2) << shown;
    EXPECT_FALSE(std::filesystem::exists(In("x.dat"))) << shown;
  }
}

TEST_F(TransformCommandTest, RandomWritesTheTableOfTheDesktopToolsFirstDraw) {
  // The fixture's command is transform, so this calls RunBatch with random in front.
  const auto random = [this](std::vector<std::string> args) {
    out_.str("");
    args.insert(args.begin(), "random");
    return RunBatch(args, out_, err_);
  };
  ASSERT_EQ(random({"--points", "5", "--channels", "3", "-o", In("r.dat")}), 0) << err_.str();
  EXPECT_NE(out_.str().find("Random array generated:5 points in 3 channels"), std::string::npos);
  const std::string text = Text("r.dat");
  // One line per point and no header.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  ASSERT_EQ(random({"--points", "5", "--channels", "3", "--seed", "7", "-o", In("s.dat")}), 0);
  EXPECT_NE(Text("s.dat"), text);  // another seed, another table
  EXPECT_EQ(random({"--points", "0", "--channels", "3", "-o", In("t.dat")}), 2);
  EXPECT_NE(err_.str().find("from 1 to 1000001"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(In("t.dat")));
}

}  // namespace
}  // namespace zet::cli
