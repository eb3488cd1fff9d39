#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/commands.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

namespace fs = std::filesystem;

TEST(InfoCommand, ReportsCountsCaptionsAndWhatWasLeftOut) {
  zet::testing::TempDir temp;
  const fs::path& dir = temp.Path();
  std::string a = (dir / "a.dat").string(), b = (dir / "b.dat").string();
  // Merged by time, the files give rows 1.5, 2.5 and 3.5. The first file has no row at 3.5 and an
  // "r" at 1.5 in its second column, hence present 1, absent 2 there; the second file lacks 1.5.
  std::ofstream(a) << "JD V C\n1.5 10.0 r\n2.5 10.5 11.5\n r 9 9\nEND\n";
  std::ofstream(b) << "2.5 7.25\n3.5 7.5\n";

  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"info", a, b}, out, err), 0) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("rows: 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("channels: 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("time: 1.5 .. 3.5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("channel 1: " + a + "  1  present 2  absent 1  marked\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("channel 2: " + a + "  1  present 1  absent 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("channel 3: " + b + "  0  present 2  absent 1\n"), std::string::npos) << text;
  // Only the absence of "nothing" is checked, so the wording of the report on the skipped line may
  // change.
  EXPECT_EQ(text.find("left out: nothing"), std::string::npos) << "the r line has no time";

  std::ostringstream out2, err2;
  EXPECT_EQ(RunBatch({"info", (dir / "missing.dat").string()}, out2, err2), 1);
  EXPECT_NE(err2.str().find("missing.dat"), std::string::npos);
  EXPECT_EQ(RunBatch({"info"}, out2, err2), 2);
}

// The table as loaded, for other programs, beside the report; a data file is `save`'s job.
TEST(InfoCommand, WritesTheLoadedTableAsCsvOrEcsvWithEveryDigit) {
  zet::testing::TempDir temp;
  const std::string a =
      temp.Write("a.dat", "JD V C\n2460320.1234567 10.0 r\n2460320.25 10.5 11.5\n");
  struct Case {
    std::vector<std::string> Options;
    const char* Written;
    const char* Begins;
  };
  const Case cases[] = {
      {{"-o", temp / "t.csv"},
       "t.csv",
       "time,V,C\r\n2460320.1234567,10,\r\n2460320.25,10.5,11.5\r\n"},
      {{"-o", temp / "t.txt", "--format", "ecsv"}, "t.txt", "# %ECSV 1.0\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"info", a};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    std::ostringstream out, err;
    ASSERT_EQ(RunBatch(args, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("rows: 2\n"), std::string::npos) << out.str();
    std::ifstream in(temp / c.Written, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind(c.Begins, 0), 0u) << text;
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch({"info", a, "-o", temp / "t.dat"}, out, err), 2);
  EXPECT_FALSE(fs::exists(temp / "t.dat"));
  EXPECT_EQ(RunBatch({"info", a, "--format", "fits"}, out, err), 2);
  EXPECT_EQ(RunBatch({"info", a, "-o", temp / "t.x", "--format", "xml"}, out, err), 2);
}

}  // namespace
}  // namespace zet::cli
