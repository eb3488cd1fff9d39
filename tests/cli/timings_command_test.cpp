#include <gtest/gtest.h>

#include <cmath>

#include "base/number_text.h"
#include "batch_test.h"

namespace zet::cli {
namespace {

// A night of eclipses: primaries at 2455000.2 + 0.8 E, secondaries half a cycle later.
class TimingsCommandTest : public BatchCommandTest {
 protected:
  TimingsCommandTest() : BatchCommandTest("extrema") {
    std::string text;
    for (int i = 0; i < 800; ++i) {
      const long double t = 2455000 + i * 0.004L;
      long double phase = std::fmod((t - 2455000.2L) / 0.8L, 1.0L);
      if (phase < 0) phase += 1;
      const long double p = std::min(phase, 1 - phase), s = std::fabs(phase - 0.5L);
      text += base::FixedText(t, 0, 5) + " " +
              base::FixedText(11 + 0.5L * std::exp(-0.5L * std::pow(p / 0.02L, 2)) +
                                  0.2L * std::exp(-0.5L * std::pow(s / 0.02L, 2)),
                              0, 6) +
              "\n";
    }
    Put("ecl.dat", text);
  }
  int RunCommand(const std::string& command, std::vector<std::string> args) {
    command_ = command;
    return Run(std::move(args));
  }
};

TEST_F(TimingsCommandTest, AroundTheEphemerisWithSecondariesIntoATable) {
  ASSERT_EQ(Run({In("ecl.dat"), "--around-ephemeris", "--secondary", "--epoch", "2455000.2",
                 "--period", "0.8", "--method", "kvw", "--timings", In("t.csv")}),
            0)
      << err_.str();
  EXPECT_NE(out_.str().find("8 of 8 windows timed; written to " + In("t.csv")), std::string::npos)
      << out_.str();
  EXPECT_NE(err_.str().find("8 events predicted inside the data, windows of +/- 0.04"),
            std::string::npos)
      << err_.str();
  const std::string table = Text("t.csv");
  EXPECT_EQ(table.substr(0, 60), "# time_scale: unknown\r\ntime,error,kind,epoch,o_c,method,sour");
  EXPECT_NE(table.find(",secondary,2.5,"), std::string::npos) << table;
  // No ".ext" record for the symmetry method.
  EXPECT_FALSE(std::filesystem::exists(In("ecl.ext")));

  // A secondary at another phase: its windows move and so do their epochs.
  ASSERT_EQ(Run({In("ecl.dat"), "--around-ephemeris", "--secondary", "0.47", "--half-width", "0.08",
                 "--epoch", "2455000.2", "--period", "0.8", "--timings", In("u.ecsv")}),
            0)
      << err_.str();
  const std::string moved = Text("u.ecsv");
  EXPECT_NE(moved.find(" secondary 2.47 "), std::string::npos) << moved;
}

TEST_F(TimingsCommandTest, ListsOfTimesAndTheRowsFormAsBefore) {
  Put("times.txt", "2455000.15 2455000.25\n2455000.55 2455000.65\n");
  ASSERT_EQ(Run({In("ecl.dat"), "--intervals", In("times.txt"), "--epoch", "2455000.2", "--period",
                 "0.8"}),
            0)
      << err_.str();
  EXPECT_NE(err_.str().find(In("times.txt") + " read as pairs of times"), std::string::npos);
  EXPECT_NE(out_.str().find("2 of 2 windows timed; written to " + In("ecl.ext")), std::string::npos)
      << out_.str();
  // Rows without the new options: the old summary line.
  Put("rows.txt", "38 0.15 63\n");
  ASSERT_EQ(Run({In("ecl.dat"), "--intervals", In("rows.txt")}), 0) << err_.str();
  EXPECT_NE(out_.str().find("1 of 1 intervals timed; records appended to"), std::string::npos);
}

TEST_F(TimingsCommandTest, RefusesOptionsThatDoNotGoTogether) {
  const std::vector<std::vector<std::string>> cases = {
      {"--half-width", "0.1"},
      {"--secondary"},
      {"--around-ephemeris", "--half-width", "0"},
      {"--around-ephemeris", "--secondary", "1.5"},
      {"--method", "parabola"},
      {"--method", "kvw", "--order", "4"},
      {"--search", "--method", "kvw"},
      {"--around-ephemeris", "--intervals", "x"},
      {"--around-ephemeris", "--secondary", "--secondary"},
  };
  for (std::vector<std::string> args : cases) {
    args.insert(args.begin(), In("ecl.dat"));
    EXPECT_EQ(Run(args), 2) << args[1] << " " << err_.str();
  }
}

TEST_F(TimingsCommandTest, OcEphemerisAndPredictionFromTheTable) {
  ASSERT_EQ(Run({In("ecl.dat"), "--around-ephemeris", "--secondary", "--epoch", "2455000.2",
                 "--period", "0.8", "--timings", In("t.ecsv")}),
            0);
  ASSERT_EQ(RunCommand("oc", {In("t.ecsv"), "--epoch", "2455001.0", "--period", "0.8", "-o",
                              In("oc.ecsv")}),
            0)
      << err_.str();
  // Against an epoch one cycle later every epoch is one less.
  EXPECT_NE(out_.str().find("  primary  -1  0.000000  polynomial"), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("  secondary  -0.5  0.000068  polynomial"), std::string::npos)
      << out_.str();
  EXPECT_EQ(RunCommand("oc", {In("t.ecsv")}), 2);
  ASSERT_EQ(RunCommand("ephemeris", {In("t.ecsv"), "-o", In("e.ecsv")}), 0) << err_.str();
  EXPECT_NE(out_.str().find("linear ephemeris from 8 timings"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("T0 = 2455000.2"), std::string::npos) << out_.str();
  EXPECT_EQ(RunCommand("ephemeris", {In("t.ecsv"), "--weights", "none"}), 2);
  ASSERT_EQ(RunCommand("predict",
                       {"--from-ephemeris", In("e.ecsv"), "--from", "2455010", "--to", "2455011"}),
            0)
      << err_.str();
  EXPECT_NE(out_.str().find("primary"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("secondary"), std::string::npos) << out_.str();
  EXPECT_EQ(
      RunCommand("predict", {"--from-ephemeris", In("none.ecsv"), "--from", "1", "--to", "2"}), 1);
}

}  // namespace
}  // namespace zet::cli

#ifdef ZET_PLOT_COMMAND
namespace zet::cli {
namespace {

TEST_F(TimingsCommandTest, PlotsTheOcDiagramOfATimingsTable) {
  ASSERT_EQ(Run({In("ecl.dat"), "--around-ephemeris", "--secondary", "--epoch", "2455000.2",
                 "--period", "0.8", "--timings", In("t.ecsv")}),
            0);
  ASSERT_EQ(RunCommand("plot",
                       {"--oc", In("t.ecsv"), "--quadratic", "-o", In("oc.jpg"), "--preset", "1"}),
            0)
      << err_.str();
  EXPECT_EQ(Text("oc.jpg").substr(0, 3), "\xFF\xD8\xFF");
  ASSERT_EQ(RunCommand("plot", {"--oc", In("t.ecsv"), "-o", In("oc.pdf")}), 0) << err_.str();
  EXPECT_EQ(Text("oc.pdf").substr(0, 5), "%PDF-");
  // Timings without epochs, and options of the data picture with --oc.
  Put("bare.txt", "2455000.2 0.001\n2455001.0 0.001\n");
  EXPECT_EQ(RunCommand("plot", {"--oc", In("bare.txt"), "-o", In("bare.jpg")}), 1);
  EXPECT_NE(err_.str().find("has no epoch"), std::string::npos) << err_.str();
  EXPECT_EQ(RunCommand("plot", {"--oc", In("t.ecsv"), "--all-in-one", "-o", In("x.jpg")}), 2);
  EXPECT_EQ(RunCommand("plot", {In("ecl.dat"), "--quadratic", "-o", In("x.jpg")}), 2);
}

}  // namespace
}  // namespace zet::cli
#endif
