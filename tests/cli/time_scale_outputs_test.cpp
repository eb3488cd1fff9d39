// What the times are travels from the load to every table a command writes: each writer's ECSV
// names the scale the command leaves, and the CSV of a fold its time column's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch_test.h"

namespace zet::cli {
namespace {

class TimeScaleOutputs : public BatchCommandTest {
 protected:
  TimeScaleOutputs() : BatchCommandTest("") {
    // Three channels of reduced Julian dates, as the system's own files hold them.
    std::string text;
    for (int i = 0; i < 40; ++i) {
      char line[96];
      const double t = 59000.1 + 0.013 * i;
      std::snprintf(line, sizeof line, "%.6f %.4f %.4f %.4f\n", t, 12 + 0.3 * std::sin(t * 20),
                    11.0 + 0.001 * (i % 3), 10.5 + 0.002 * (i % 2));
      text += line;
    }
    Put("own.dat", text);
  }

  // The "time_scale" entry of an ECSV header, quotes dropped; "(none)" without one.
  std::string EcsvScale(const std::string& name) const {
    const std::string text = Text(name);
    const std::string key = "# - {time_scale: '";
    const auto at = text.find(key);
    if (at == std::string::npos) return "(none)";
    const auto start = at + key.size();
    return text.substr(start, text.find('\'', start) - start);
  }
};

TEST_F(TimeScaleOutputs, EveryTableWriterKeepsTheScaleTheCommandLeaves) {
  struct Case {
    std::vector<std::string> Args;  // after the file; "-o OUT" follows
    std::string Scale;
  };
  const std::string given = "JD_UTC - 2400000";
  const std::vector<Case> cases = {
      {{"info"}, given},
      {{"save"}, given},
      {{"transform", "--nsvs"}, "JD_UTC - 2349999.5"},
      {{"transform", "--linear", "0.5", "1", "0", "0", "--time"}, "JD_UTC - 2399999.5"},
      {{"transform", "--linear", "0.5", "2", "0", "0", "--time"}, "unknown"},
      {{"transform", "--linear", "0.5", "2", "0", "0"}, given},
      {{"transform", "--negate-time"}, "unknown"},
      {{"transform", "--reciprocal-time"}, "unknown"},
      {{"transform", "--swap"}, "unknown"},
      {{"means", "--geometric"}, given},
      {{"comparison", "--light-curve", "--output"}, given},
      {{"comparison", "--correct", "--comparison", "2", "--magnitude", "11", "--output"}, given},
      {{"comparison", "--run", "--comparison", "2", "--magnitude", "11", "--output"}, given},
      {{"barycentric", "--ra", "10:00:00", "--dec", "+20:00:00"}, "BJD_UTC - 2400000"},
      {{"airmass", "--ra", "10", "--dec", "20", "--longitude", "1", "--latitude", "50"}, given},
      {{"fold", "--period", "0.1", "--epoch", "59000.05"}, given},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.Args;
    args.insert(args.begin() + 1, In("own.dat"));
    if (args.back() != "--output") args.push_back("-o");
    args.insert(args.end(), {In("out.ecsv"), "--time-scale", "JD_UTC-2400000"});
    command_ = args[0];
    args.erase(args.begin());
    ASSERT_EQ(Run(args), 0) << command_ << " " << c.Args.back() << "\n" << err_.str();
    EXPECT_EQ(EcsvScale("out.ecsv"), c.Scale) << command_ << " " << c.Args.back();
  }
}

TEST_F(TimeScaleOutputs, AFoldWritesItsEpochOnTheTableScaleAndTheRealTimes) {
  command_ = "fold";
  for (const char* format : {"ecsv", "csv"}) {
    const std::string out = In(std::string("folded.") + format);
    ASSERT_EQ(Run({In("own.dat"), "--period", "-10", "--epoch", "59000.05", "-o", out,
                   "--time-scale", "MJD_UTC"}),
              0)
        << err_.str();
    EXPECT_EQ(out_.str(), "phases of T0 = 59000.05 MJD_UTC, P = 0.1 d\n" + out + "\n");
    const std::string text = Text(out);
    if (std::string(format) == "csv") {
      EXPECT_EQ(text.rfind("phase,MJD_UTC,channel_1,channel_2,channel_3\r\n", 0), 0u)
          << text.substr(0, 80);
      // The first observation, at phase 0.5, keeps its own time.
      EXPECT_NE(text.find(",59000.1,"), std::string::npos);
      continue;
    }
    EXPECT_EQ(EcsvScale("folded.ecsv"), "MJD_UTC");
    EXPECT_NE(text.find("# - {phase_epoch: 59000.05}\r\n# - {phase_period: 0.1}\r\n"),
              std::string::npos)
        << "a negative period is a frequency";
    EXPECT_NE(text.find("description: 'phase of T0 = 59000.05 (MJD_UTC), P = 0.1 d"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n-0.49999999999999289457 2400000.5 59000.1 12.244 11 10.5\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\nphase time.jd1 time.jd2 channel_1 channel_2 channel_3\r\n"),
              std::string::npos);
  }
  // An epoch on another offset is folded, and warned of.
  ASSERT_EQ(Run({In("own.dat"), "--period", "0.1", "--epoch", "2459000.05", "-o", In("far.csv"),
                 "--time-scale", "MJD_UTC"}),
            0);
  EXPECT_EQ(err_.str(),
            "zet-batch fold: T0 = 2459000.05 lies 2400000 days from the first time: T0 is taken "
            "as MJD_UTC\n");
  // The data file of a fold is as it always was, phases in the time column, and so is what the
  // fold of the system's own file says.
  ASSERT_EQ(Run({In("own.dat"), "--period", "0.1", "--epoch", "59000.05", "-o", In("f.dat")}), 0);
  EXPECT_EQ(Text("f.dat").rfind("   -0.50000 12.2440  11.0000  10.5000", 0), 0u)
      << Text("f.dat").substr(0, 40);
  EXPECT_EQ(out_.str(), In("f.dat") + "\n" + In("f.dat.log") + "\n" + In("f.dat.lov") + "\n");
  EXPECT_EQ(err_.str(), "");
}

}  // namespace
}  // namespace zet::cli
