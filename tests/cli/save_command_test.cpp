#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/batch_test.h"

namespace zet::cli {
namespace {

namespace fs = std::filesystem;

// The source holds two gaps, written as r: channel 1 in row 3 and channel 2 in row 1. The presence
// strings expected below all follow from these two cells.
class SaveCommandTest : public BatchCommandTest {
 protected:
  SaveCommandTest() : BatchCommandTest("save") {
    Put("star.dat",
        "JD V C1\n"
        "2455000.1 12.345 r 13.5\n"
        "2455000.2 12.5 11.25 13\n"
        "2455000.3 r 11.5 13.25\n"
        "END\n");
  }
};

TEST_F(SaveCommandTest, SavesEveryRowWithItsCompanions) {
  ASSERT_EQ(Run({In("star.dat"), "-o", In("out.txt")}), 0) << err_.str();
  EXPECT_EQ(out_.str(), In("out.txt") + "\n" + In("out.txt.log") + "\n" + In("out.txt.lov") + "\n");
  EXPECT_EQ(Text("out.txt"),
            "2455000.10000 12.3450  r  13.5000 \r\n"
            "2455000.20000 12.5000  11.2500  13.0000 \r\n"
            "2455000.30000 r  11.5000  13.2500 \r\n");
  EXPECT_EQ(Text("out.txt.log"), "101111011");
  EXPECT_EQ(Text("out.txt.lov"), "101111011");
}

// "-o OUT": the name as given; one without an extension gets the writer's. Only the exact name
// given may replace the loaded file, so "-o star" does not write over star.dat.
TEST_F(SaveCommandTest, TheOutputIsNamedAsGivenOrGetsTheExtension) {
  const struct {
    const char* Given;
    const char* Written;  // "" when refused
    std::vector<const char*> Options;
  } cases[] = {
      {"plain", "plain.dat", {}},
      {"enddat", "enddat.dat", {}},
      {"notes.txt", "notes.txt", {}},
      {"upper.DAT", "upper.DAT", {}},
      {"sub.d/noext", "sub.d/noext.dat", {}},
      {".hidden", ".hidden.dat", {}},
      {"table", "table.csv", {"--format", "csv"}},
      {"table.txt", "table.txt", {"--format", "ecsv"}},
      {"star", "", {}},
      {"star.dat", "star.dat", {}},
  };
  fs::create_directory(dir_ / "sub.d");
  const std::string original = Text("star.dat");
  for (const auto& c : cases) {
    std::vector<std::string> args = {In("star.dat"), "-o", In(c.Given)};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const int status = Run(args);
    if (*c.Written == '\0') {
      EXPECT_EQ(status, 1) << c.Given;
      EXPECT_EQ(Text("star.dat"), original) << c.Given;
      continue;
    }
    EXPECT_EQ(status, 0) << c.Given << ": " << err_.str();
    EXPECT_EQ(out_.str().substr(0, out_.str().find('\n')), In(c.Written)) << c.Given;
    EXPECT_TRUE(fs::exists(In(c.Written))) << c.Written;
  }
}

// "--quiet" silences the list of files written, nothing else; after "--" it is a file name.
TEST_F(SaveCommandTest, QuietWritesTheSameFilesWithoutListingThem) {
  ASSERT_EQ(Run({In("star.dat"), "--quiet", "-o", In("quiet")}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "");
  EXPECT_TRUE(fs::exists(In("quiet.dat")));
  ASSERT_EQ(Run({In("star.dat"), "-o", In("loud")}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            In("loud.dat") + "\n" + In("loud.dat.log") + "\n" + In("loud.dat.lov") + "\n");
  EXPECT_NE(Run({"-o", In("after"), "--", "--quiet"}), 0);
  EXPECT_NE(err_.str().find("--quiet"), std::string::npos) << err_.str();
}

TEST_F(SaveCommandTest, TheTokenComesFromTheOptionOrFromZetIni) {
  const struct {
    const char* settingsToken;  // nullptr: no zet.ini
    const char* option;         // nullptr: no --token
    const char* firstLine;
  } cases[] = {
      {nullptr, nullptr, "2455000.10000 12.3450  r  13.5000 \r\n"},
      {"99.9999", nullptr, "2455000.10000 12.3450  99.9999  13.5000 \r\n"},
      {"99.9999", "r", "2455000.10000 12.3450  r  13.5000 \r\n"},
      {nullptr, "99.9999", "2455000.10000 12.3450  99.9999  13.5000 \r\n"},
  };
  for (const auto& c : cases) {
    // The cases share one folder, so settings left by an earlier case would otherwise decide the
    // token of the next one.
    fs::remove(In("zet.ini"));
    // The token is the last line of the settings text. With both sources given, the option wins:
    // 99.9999 in the file and r on the command line give r.
    if (c.settingsToken)
      Put("zet.ini", std::string("2 0\n0 1\n8 1\n1\n0 0 0 0\n0\n0 1\n0 1\n0 1\n0 0 0 1 0\n0\n") +
                         c.settingsToken + "\n");
    std::vector<std::string> args = {In("star.dat"), "-o", In("t.dat")};
    if (c.option) args.insert(args.end(), {"--token", c.option});
    ASSERT_EQ(Run(args), 0) << err_.str();
    std::string text = Text("t.dat");
    // The compared piece includes its line feed. Without one, find gives npos, npos + 1 wraps to
    // 0, and the empty piece fails the comparison.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.firstLine)
        << (c.settingsToken ? c.settingsToken : "-") << " " << (c.option ? c.option : "-");
  }
}

// The limits accept a decimal comma as well as a point, and the upper one is inclusive: the row at
// 2455000.3 stays in, the row at 2455000.1 falls below 2455000.15.
TEST_F(SaveCommandTest, VisibleWritesTheRowsOfTheWindow) {
  ASSERT_EQ(Run({In("star.dat"), "-o", In("v.dat"), "--visible", "2455000.15", "2455000,3"}), 0)
      << err_.str();
  EXPECT_EQ(Text("v.dat"),
            "2455000.20000 12.5000  11.2500  13.0000 \r\n"
            "2455000.30000 r  11.5000  13.2500 \r\n");
  EXPECT_EQ(Text("v.dat.log"), "111011");

  // A window that holds no row is not an error: the run returns 0 and still creates the three
  // files, empty.
  ASSERT_EQ(Run({In("star.dat"), "-o", In("e.dat"), "--visible", "1", "2"}), 0) << err_.str();
  for (const char* name : {"e.dat", "e.dat.log", "e.dat.lov"}) {
    ASSERT_TRUE(fs::exists(In(name))) << name;
    EXPECT_EQ(Text(name), "") << name;
  }
}

TEST_F(SaveCommandTest, ChannelWritesThatChannelAlone) {
  ASSERT_EQ(Run({In("star.dat"), "-o", In("c.dat"), "--channel", "2"}), 0) << err_.str();
  // Row 1 has no value in channel 2, so it is left out instead of being written with a token.
  EXPECT_EQ(Text("c.dat"),
            "2455000.20000 11.2500\r\n"
            "2455000.30000 11.5000\r\n");
  EXPECT_EQ(Text("c.dat.log"), "");
}

// Here the names derive from the source, not from -o: star.dat gives star1, star2 and star3, each
// with a .dat and a .log.
TEST_F(SaveCommandTest, SeparateWritesOneFilePerChannelBesideTheSource) {
  ASSERT_EQ(Run({In("star.dat"), "--separate"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), In("star1.dat") + "\n" + In("star1.log") + "\n" + In("star2.dat") + "\n" +
                            In("star2.log") + "\n" + In("star3.dat") + "\n" + In("star3.log") +
                            "\n");
  std::string first = Text("star1.dat");
  // In this mode the source's header lines, END included, go in front of the rows.
  EXPECT_EQ(first.substr(0, first.find("2455000")), "JD V C1\r\nEND\r\n");
  // Channel 2's own flags down the three rows: absent, present, present.
  EXPECT_EQ(Text("star2.log"), "011");
}

TEST_F(SaveCommandTest, SeparateNeverReplacesAFileOfTheDocument) {
  // night.dat gives channels 1 and 2, night2.dat channel 3: channel 2's file would be night2.dat.
  Put("night.dat", "1 10 11\n2 12 13\n");
  Put("night2.dat", "1 20\n2 21\n");
  EXPECT_EQ(Run({In("night.dat"), In("night2.dat"), "--separate"}), 1);
  EXPECT_NE(err_.str().find("night2.dat"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("loaded from this file"), std::string::npos) << err_.str();
  EXPECT_EQ(Text("night2.dat"), "1 20\n2 21\n");
  // Not even night1.dat, whose name is free, may appear. The clash has to be found before the
  // first file is written, or a refused run would leave half a result.
  for (const char* name : {"night1.dat", "night1.log", "night2.log", "night3.dat"})
    EXPECT_FALSE(fs::exists(In(name))) << name;
  EXPECT_EQ(out_.str(), "");
}

TEST_F(SaveCommandTest, BadArgumentsAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},                                                 // no file
      {In("star.dat")},                                   // no -o
      {In("star.dat"), "-o", In("x"), "--token", "0"},    // not a known token
      {In("star.dat"), "-o", In("x"), "--channel", "4"},  // the files give 3 channels
      {In("star.dat"), "-o", In("x"), "--channel", "0"},
      {In("star.dat"), "-o", In("x"), "--visible", "a", "2"},
      {In("star.dat"), "--separate", "-o", In("x")},
      {In("star.dat"), "-o"},
  };
  for (const auto& args : cases) {
    // back() on an empty vector is undefined, hence the test for the case without arguments.
    EXPECT_EQ(Run(args), 2) << (args.empty() ? "" : args.back());
    EXPECT_NE(err_.str().find("zet-batch save"), std::string::npos) << err_.str();
  }
  // The first test shows that .dat is added to a name ending otherwise, so -o x would have
  // produced x.dat.
  EXPECT_FALSE(fs::exists(In("x.dat")));
}

// These command lines are well formed, so the status is 1, not 2. The message names the path that
// failed, first the source and then the output folder.
TEST_F(SaveCommandTest, FailuresGoToStandardErrorWithStatusOne) {
  EXPECT_EQ(Run({In("missing.dat"), "-o", In("x.dat")}), 1);
  EXPECT_NE(err_.str().find("missing.dat"), std::string::npos) << err_.str();
  EXPECT_EQ(Run({In("star.dat"), "-o", In("no-folder/x.dat")}), 1);
  EXPECT_NE(err_.str().find("no-folder"), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str(), "");
}

}  // namespace
}  // namespace zet::cli
