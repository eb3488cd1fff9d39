// Files from elsewhere in the shell: the import options reach the load, a delimited ".dat" is
// refused with the option that reads it, and info says the time scale.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

struct Ran {
  int Status;
  std::string Out, Err;
};

Ran Batch(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunBatch(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(ImportOptions, InfoOfFilesFromElsewhere) {
  zet::testing::TempDir dir;
  const std::string csv = dir.Write("star.csv",
                                    "JD,V,C1\n2460320.25,12.8204,11.4535\n"
                                    "2460320.26,NaN,11.4\n");
  const std::string dat = dir.Write("star.dat",
                                    "JD,V,C1\n2460320.25,12.8204,11.4535\n"
                                    "2460320.26,12.9,11.4\n");
  const std::string own = dir.Write("own.dat", "1.5 10.0\n2.5 10.5\n");
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::vector<std::string> Says;  // in standard output, or in standard error when refused
  };
  const std::vector<Case> cases = {
      {{"info", csv},
       0,
       {"time scale: JD\n", "channel 1: V  present 1  absent 1  marked\n",
        "channel 2: C1  present 2  absent 0\n", "read: " + csv + ": delimited table"}},
      {{"info", "--columns", "C1", csv}, 0, {"channels: 1\n", "channel 1: C1  present 2"}},
      {{"info", "--time", "2", "--columns", "3", csv},
       0,
       {"time: 12.8204 .. 12.8204\n", "channel 1: C1  present 1", "rows without a time"}},
      {{"info", dat}, 2, {"--delimited reads it as one"}},
      {{"info", "--delimited", dat}, 0, {"channel 2: C1  present 2  absent 0\n"}},
      {{"info", "--time-scale", "HJD_UTC-2400000", own}, 0, {"time scale: HJD_UTC - 2400000\n"}},
      {{"info", "--time-scale", "BTJD", csv}, 0, {"time scale: JD\n"}},
      {{"info", "--time-scale", "GPS", own}, 2, {"--time-scale"}},
      {{"info", "--flux", "kepler", own}, 2, {"--flux"}},
      {{"info", "--columns", "B", csv}, 1, {"no column \"B\""}},
  };
  for (const Case& c : cases) {
    const Ran run = Batch(c.Args);
    EXPECT_EQ(run.Status, c.Status) << c.Args[1] << "\n" << run.Err;
    for (const std::string& part : c.Says)
      EXPECT_NE((c.Status == 0 ? run.Out : run.Err).find(part), std::string::npos)
          << part << "\n"
          << run.Out << run.Err;
  }
  // The system's own files say nothing of a time scale, as before.
  EXPECT_EQ(Batch({"info", own}).Out.find("time scale"), std::string::npos);
}

TEST(ImportOptions, ASavedSurveyKeepsItsBandsAsCaptions) {
  zet::testing::TempDir dir;
  const std::string csv = dir.Write("aavso.csv",
                                    "JD,Magnitude,Uncertainty,Band\n2460320.25,12.82,0.01,V\n"
                                    "2460320.25,13.41,0.02,B\n2460320.30,<13.5,,V\n");
  const Ran run = Batch({"save", csv, "-o", dir / "out.dat"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const Ran info = Batch({"info", dir / "out.dat"});
  EXPECT_NE(info.Out.find("rows: 1\nchannels: 2\n"), std::string::npos) << info.Out;
}

}  // namespace
}  // namespace zet::cli
