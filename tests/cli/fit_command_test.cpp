#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/number_text.h"
#include "base/text_file.h"
#include "cli/commands.h"
#include "support/temp_dir.h"
#include "table/settings_file.h"

namespace zet::cli {
namespace {

namespace fs = std::filesystem;

class FitCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir_);
    std::ofstream data(dir_ / "night.dat");
    for (int i = 0; i < 200; ++i) {
      // 200 points from 100 to 101.99. The first lies 100 / 0.4 = 250 whole periods from zero, so
      // its value is 5.2; the third column runs through 0.0100, 0.0110 and 0.0120.
      const long double t = 100 + i * 0.01L;
      data << base::FixedText(t, 0, 5) << " "
           << base::FixedText(5 + 0.2L * std::cos(6.283185307179586477L / 0.4L * t), 0, 9) << " "
           << base::FixedText(0.01L + 0.001L * (i % 3), 0, 4) << "\n";
    }
  }
  void TearDown() override { fs::current_path(previous_); }
  std::string Read(const char* name) { return base::ReadFileText((dir_ / name).string(), 1 << 24); }
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
  fs::path previous_;
};

TEST_F(FitCommandTest, WritesKoefInfoAndTheApproximation) {
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"fit", "night.dat", "--period", "0.4", "--harmonics", "1", "--approximation",
                      "aproxy.dat"},
                     out, err),
            0)
      << err.str();
  const std::string report = Read("koef.info");
  // Degree 0 and one harmonic: a constant, a cosine and a sine.
  EXPECT_NE(report.find("number of parameters j1=3\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("number of data points  nse=200   ns=200   ns2=200\r\n"),
            std::string::npos);
  EXPECT_NE(report.find(" Period=   0.4000000000 j=1\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("  Ampl=0.20000 +- 0.00000"), std::string::npos) << report;
  EXPECT_NE(out.str().find("Err= none\n"), std::string::npos);
  const std::string table = Read("aproxy.dat");
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 10001);
}

TEST_F(FitCommandTest, UseSigmaPairsTheChannels) {
  std::ostringstream out, err;
  ASSERT_EQ(
      RunBatch({"fit", "night.dat", "--period", "0.4", "--use-sigma", "--degree", "1"}, out, err),
      0)
      << err.str();
  // With degree 1 and the default single harmonic there are 2 + 2 = 4 parameters, and 200 - 4 =
  // 196 degrees of freedom remain.
  EXPECT_NE(out.str().find("Chi^2[196]="), std::string::npos) << out.str();
  // 0.01 is the smallest error in the file, which shows that the second channel was used as
  // errors.
  EXPECT_NE(out.str().find("Err= 1.00000000000000E-0002"), std::string::npos) << out.str();
}

TEST_F(FitCommandTest, RefusesTooManyParametersAndBadNumbers) {
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {{"fit", "night.dat", "--degree", "4", "--period", "1", "--harmonics", "8", "--period", "2",
        "--harmonics", "8", "--period", "3", "--harmonics", "8"},
       "Decrease the number of parameters from 53 to <=52"},
      {{"fit", "night.dat", "--period", "x"}, "--period"},
      {{"fit", "night.dat", "--degree", "-1"}, "integers >= 0"},
      {{"fit", "night.dat", "--period", "1", "--harmonics", "1", "--harmonics", "2"},
       "--harmonics"},
      {{"fit", "night.dat", "--period", "1e-4000"}, "a period must be 0 or of size 1E-6 to"},
      {{"fit", "night.dat", "--period", "2e9"}, "a period must be 0 or of size 1E-6 to"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(c.Args, out, err), 2);
    EXPECT_NE(err.str().find(c.Message), std::string::npos) << err.str();
  }
  EXPECT_FALSE(fs::exists(dir_ / "koef.info"));
}

TEST_F(FitCommandTest, ChannelWithoutPointsIsNamed) {
  // r marks an absent value, so one point is left for the three parameters of the model. The
  // report is still written and carries the reason.
  std::ofstream(dir_ / "empty.dat") << "1 r\n2 r\n3 5\n";
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch({"fit", "empty.dat", "--period", "1"}, out, err), 1);
  EXPECT_NE(err.str().find("channel 1 not fitted"), std::string::npos) << err.str();
  EXPECT_NE(Read("koef.info").find("channel 1 not fitted: "), std::string::npos);
}

TEST_F(FitCommandTest, NumbersAreReadAsNumbers) {
  const struct {
    const char* Period;
    const char* Shown;
  } cases[] = {
      {"1e1", " Period=  10.0000000000 j=1"},
      {"5e-2", " Period=   0.0500000000 j=1"},
      {"-0.05", " Period=  -0.0500000000 j=1"},
      {"+0,4", " Period=   0.4000000000 j=1"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    ASSERT_EQ(RunBatch({"fit", "night.dat", "--period", c.Period}, out, err), 0) << err.str();
    // The four periods differ, so text left from an earlier case could not satisfy a later one.
    EXPECT_NE(Read("koef.info").find(c.Shown), std::string::npos) << c.Period;
  }
  std::ostringstream out, err;
  // A period may be written as 1e1, but a count may not, even though the value is a whole number.
  EXPECT_EQ(RunBatch({"fit", "night.dat", "--period", "0.4", "--harmonics", "1e1"}, out, err), 2);
  EXPECT_NE(err.str().find("--harmonics: \"1e1\" is not an integer"), std::string::npos);
}

TEST_F(FitCommandTest, TheSettingsFileAsKeyPTakesIt) {
  table::SessionSettings saved;
  saved.Fit.Period = {3.7e-6L, 0, 0};
  saved.Fit.TrigDegree = {1, 0, 0};
  saved.Fit.AngularFrequency = {6.283185307179586477L / 3.7e-6L, 1, 1};
  table::saveini((dir_ / "zet.ini").string(), saved);
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"fit", "night.dat"}, out, err), 0) << err.str();
  EXPECT_NE(Read("koef.info").find(" Period=   0.0000037000 j=1"), std::string::npos)
      << Read("koef.info");

  // A model no dialog would accept: a note, and the dialog's defaults fit.
  saved.Fit.PolynomialDegree = 99;
  table::saveini((dir_ / "zet.ini").string(), saved);
  std::ostringstream out2, err2;
  ASSERT_EQ(RunBatch({"fit", "night.dat"}, out2, err2), 0) << err2.str();
  EXPECT_NE(err2.str().find("zet.ini: the fit of degree 99 with harmonics 1, 0, 0 was not taken "
                            "(Decrease the number of parameters from 102 to <=52)"),
            std::string::npos)
      << err2.str();
  EXPECT_NE(Read("koef.info").find("number of parameters j1=3\r\n"), std::string::npos);
}

TEST_F(FitCommandTest, ARepeatedOptionSaysSo) {
  // In both cases args[2] is the option given twice. A second value must not silently replace the
  // first, and a repeated flag is refused as well.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"fit", "night.dat", "--degree", "1", "--degree", "2"},
        std::vector<std::string>{"fit", "night.dat", "--symmetric", "--symmetric"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(args, out, err), 2);
    EXPECT_NE(err.str().find(args[2] + " is given more than once"), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace zet::cli
