#include <gtest/gtest.h>

#include <sstream>

#include "astro/barycentric.h"
#include "astro/precise_barycentric.h"
#include "base/decimal_text.h"
#include "base/text_file.h"
#include "cli/commands.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

using zet::testing::Near;

class BarycentricCommandTest : public ::testing::Test {
 protected:
  BarycentricCommandTest() {
    temp_.Write("star.dat",
                "JD V\n"
                "2454000.5 12.5\n"
                "2454100.25 12.75\n"
                "END\n");
  }
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), "barycentric");
    return RunBatch(args, out_, err_);
  }
  // The times of a written data file.
  std::vector<base::Real> Times(const std::string& name) {
    std::vector<base::Real> times;
    const std::string text = base::ReadFileText(temp_ / name, 1 << 20);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      base::Real t = 0;
      // A line counts when the text before its first space is a number, so header and closing
      // lines drop out. Without a space find gives npos and the whole line is tried.
      if (base::ParseDecimal(line.substr(0, line.find(' ')), t)) times.push_back(t);
    }
    return times;
  }

  zet::testing::TempDir temp_;
  std::ostringstream out_, err_;
};

TEST_F(BarycentricCommandTest, ToTheBarycentreAndBack) {
  ASSERT_EQ(
      Run({temp_ / "star.dat", "--ra", "06:00:00", "--dec", "+23:26:24", "-o", temp_ / "bary.dat"}),
      0)
      << err_.str();
  EXPECT_EQ(out_.str(),
            temp_ / "bary.dat" + "\n" + temp_ / "bary.dat.log\n" + temp_ / "bary.dat.lov\n");
  const std::vector<base::Real> bary = Times("bary.dat");
  ASSERT_EQ(bary.size(), 2u);
  // 26 minutes 24 seconds are 26.4 minutes, so the declination is 23.44 degrees.
  const base::Real dec = 23 + 26.4L / 60;
  // The file holds 5 decimals.
  EXPECT_TRUE(Near(bary[0], 54000.5L + astro::EarthBarycentricDelay(54000.5L, 6, dec), 5e-6L));
  EXPECT_TRUE(Near(bary[1], 54100.25L + astro::EarthBarycentricDelay(54100.25L, 6, dec), 5e-6L));

  ASSERT_EQ(Run({temp_ / "bary.dat", "--ra", "6:0:0", "--dec", "23:26:24", "--to-geocentric", "-o",
                 temp_ / "geo.dat"}),
            0)
      << err_.str();
  const std::vector<base::Real> geo = Times("geo.dat");
  ASSERT_EQ(geo.size(), 2u);
  // The time has been rounded to 5 decimals twice, once per file, and each rounding may add 5e-6,
  // so the limit is twice the one above.
  EXPECT_TRUE(Near(geo[0], 54000.5L, 1e-5L));
  EXPECT_TRUE(Near(geo[1], 54100.25L, 1e-5L));
}

TEST_F(BarycentricCommandTest, TheSignOfTheDeclinationCounts) {
  ASSERT_EQ(Run({temp_ / "star.dat", "--ra", "6:0:0", "--dec", "-00:30:00", "-o", temp_ / "s.dat"}),
            0)
      << err_.str();
  const std::vector<base::Real> south = Times("s.dat");
  ASSERT_EQ(south.size(), 2u);
  // -00:30:00 is -0.5 degrees. The degrees alone are zero, so a minus taken from their value and
  // not from the text would be lost.
  EXPECT_TRUE(Near(south[0], 54000.5L + astro::EarthBarycentricDelay(54000.5L, 6, -0.5L), 5e-6L));
}

TEST_F(BarycentricCommandTest, PreciseGivesBarycentricDynamicalTime) {
  ASSERT_EQ(Run({temp_ / "star.dat", "--ra", "06:00:00", "--dec", "+23:26:24", "--precise", "-o",
                 temp_ / "tdb.dat"}),
            0)
      << err_.str();
  const std::vector<base::Real> tdb = Times("tdb.dat");
  ASSERT_EQ(tdb.size(), 2u);
  const astro::StarCoordinates star{6, 23 + 26.4L / 60};
  EXPECT_TRUE(Near(tdb[0], 54000.5L + astro::PreciseBarycentricOffset(54000.5L, star), 5e-6L));
  // About 65 s of TT - UTC more than the short series gives.
  EXPECT_GT(tdb[0] - (54000.5L + astro::EarthBarycentricDelay(54000.5L, 6, star.Declination)),
            60.0L / 86400);
}

TEST_F(BarycentricCommandTest, PrintedTimesKeepTheirDigits) {
  ASSERT_EQ(Run({temp_ / "star.dat", "--ra", "06:00:00", "--dec", "+23:26:24", "--precise",
                 "--print-times"}),
            0)
      << err_.str();
  std::istringstream lines(out_.str());
  std::vector<base::Real> printed;
  for (std::string line; std::getline(lines, line);) {
    base::Real t = 0;
    // A heading among the printed times would stop the test here.
    ASSERT_TRUE(base::ParseDecimal(line, t)) << line;
    printed.push_back(t);
  }
  ASSERT_EQ(printed.size(), 2u);
  const astro::StarCoordinates star{6, 23 + 26.4L / 60};
  // Near 54100 neighbouring doubles are about 7e-12 apart, so this limit can be counted on only if
  // the time is kept and printed with more digits than a double has.
  EXPECT_TRUE(
      Near(printed[1], 54100.25L + astro::PreciseBarycentricOffset(54100.25L, star), 1e-12L));
}

TEST_F(BarycentricCommandTest, BadArgumentsAreUsageErrorsAndWriteNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {temp_ / "star.dat", "--dec", "+1:2:3", "-o", temp_ / "x.dat"},
      {temp_ / "star.dat", "--ra", "1:2:3", "-o", temp_ / "x.dat"},
      {temp_ / "star.dat", "--ra", "1:2:3", "--dec", "+1:2:3"},
      {"--ra", "1:2:3", "--dec", "+1:2:3", "-o", temp_ / "x.dat"},
      {temp_ / "star.dat", "--ra", "1:2:60", "--dec", "+1:2:3", "-o", temp_ / "x.dat"},
      {temp_ / "star.dat", "--ra", "1:2:x", "--dec", "+1:2:3", "-o", temp_ / "x.dat"},
      {temp_ / "star.dat", "--ra", "1:2:3", "--dec", "+91 2 3", "-o", temp_ / "x.dat"},
      {temp_ / "star.dat", "--ra", "1:2:3", "--dec", "+1:2:3", "-o", temp_ / "x.dat",
       "--print-times"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), 2) << args.size();
    EXPECT_NE(err_.str().find("zet-batch barycentric: "), std::string::npos) << err_.str();
    EXPECT_FALSE(base::FileCanBeRead(temp_ / "x.dat"));
  }
}

}  // namespace
}  // namespace zet::cli
