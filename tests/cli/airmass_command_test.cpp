#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "astro/air_mass.h"
#include "base/decimal_text.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "cli/commands.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

using zet::testing::Near;

class AirMassCommandTest : public ::testing::Test {
 protected:
  AirMassCommandTest() {
    // Two stars over a night, the second a line of the air mass; one row in daylight.
    std::string data = "JD V C\n";
    const astro::AirMassModel model(star_);
    for (int i = 0; i < 12; ++i) {
      const base::Real t = 55785.30L + 0.02L * i;
      // The airmass test counts a single row without an air mass, the one at noon, so none of
      // these twelve times may fall back to 0.
      const base::Real x = model.At(t).value_or(0);
      // The second star follows 10 + 0.2 x exactly. Ten decimals keep the rounding far below the
      // 1e-6 that the fit is allowed.
      data += base::FixedText(t, 0, 5) + " 12.5 " + base::FixedText(10 + 0.2L * x, 0, 10) + "\n";
    }
    data += "55785.95 12.5 10\n";  // noon: the star is below the horizon
    temp_.Write("night.dat", data);
    // The number of stars, then two values for each. The extinction output repeats those of the
    // second star in reverse order: -0.2, then 9.5.
    temp_.Write("cat.ini", "2\n11.0 0.5\n9.5 -0.2\n");
  }
  // Empties both streams first, so a test that runs several commands sees only the text of the
  // last one.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunBatch(args, out_, err_);
  }
  // Must give the same numbers as star_, or the command would work out other air masses than the
  // model in the tests.
  std::vector<std::string> Site() {
    return {"--ra",        "19.2318333333", "--dec",      "12.3006388889",
            "--longitude", "0.19772",       "--latitude", "39.64388"};
  }

  const astro::AirMassCoordinates star_{19.2318333333L, 12.3006388889L, 0.19772L, 39.64388L};
  zet::testing::TempDir temp_;
  std::ostringstream out_, err_;
};

TEST_F(AirMassCommandTest, AppendsTheAirMassChannel) {
  std::vector<std::string> args = {"airmass", temp_ / "night.dat"};
  for (const std::string& word : Site()) args.push_back(word);
  args.insert(args.end(), {"-o", temp_ / "out.dat"});
  ASSERT_EQ(Run(args), 0) << err_.str();
  EXPECT_EQ(out_.str().substr(0, out_.str().find('\n')), temp_ / "out.dat");
  // The file has two channels, so the new one is the third.
  EXPECT_NE(err_.str().find("Air mass in channel 3. 1 row has the star at or below"),
            std::string::npos)
      << err_.str();
  const std::string text = base::ReadFileText(temp_ / "out.dat", 1 << 20);
  std::istringstream lines(text);
  std::string line;
  // The output starts with data: the heading of the input is not carried over.
  std::getline(lines, line);  // the first row
  std::istringstream words(line);
  std::string t, v, c, x;
  words >> t >> v >> c >> x;
  base::Real time = 0, mass = 0;
  ASSERT_TRUE(base::ParseDecimal(t, time));
  ASSERT_TRUE(base::ParseDecimal(x, mass)) << line;
  EXPECT_TRUE(Near(mass, *astro::AirMassModel(star_).At(time), 1e-4L));  // 4 decimals written
}

TEST_F(AirMassCommandTest, FitsTheCatalogueStars) {
  std::vector<std::string> args = {"extinction", temp_ / "night.dat", "--catalogue",
                                   temp_ / "cat.ini"};
  for (const std::string& word : Site()) args.push_back(word);
  args.insert(args.end(), {"-o", temp_ / "ext"});
  ASSERT_EQ(Run(args), 0) << err_.str();
  // For this command -o gives the name without its extension; ".dat" is added.
  EXPECT_EQ(out_.str(), temp_ / "ext.dat" + "\n");
  const std::string text = base::ReadFileText(temp_ / "ext.dat", 1 << 20);
  std::istringstream lines(text);
  std::string first, second;
  // The first star is constant at 12.5; the second, on the next line, has the known slope.
  std::getline(lines, first);
  std::getline(lines, second);
  std::istringstream words(second);
  base::Real numbers[6];
  for (base::Real& n : numbers) {
    std::string word;
    words >> word;
    ASSERT_TRUE(base::ParseDecimal(word, n)) << second;
  }
  // The catalogue values are expected almost exactly, while the two fitted numbers below may
  // differ by 1e-6.
  EXPECT_TRUE(Near(numbers[0], -0.2L, 1e-15L));
  EXPECT_TRUE(Near(numbers[1], 9.5L, 1e-15L));
  EXPECT_TRUE(Near(numbers[2], 10, 1e-6L));    // zero point
  EXPECT_TRUE(Near(numbers[4], 0.2L, 1e-6L));  // extinction coefficient
}

TEST_F(AirMassCommandTest, RefusesMissingCoordinates) {
  EXPECT_EQ(Run({"airmass", temp_ / "night.dat", "--ra", "1", "-o", temp_ / "o.dat"}), 2);
  EXPECT_NE(err_.str().find("--dec is needed"), std::string::npos);
  EXPECT_EQ(Run({"extinction", temp_ / "night.dat", "--ra", "1", "--dec", "2", "--longitude", "x",
                 "--latitude", "3", "--catalogue", temp_ / "cat.ini", "-o", temp_ / "e"}),
            2);
  EXPECT_NE(err_.str().find("longitude \"x\" is not a coordinate"), std::string::npos);
}

TEST(PredictCommandTest, ListsTheExtrema) {
  std::ostringstream out, err;
  // The day of --to is included: the extremum at 2451545.12346 is listed.
  ASSERT_EQ(RunBatch({"predict", "--epoch", "2451545.123456", "--period", "1", "--from", "2451544",
                      "--to", "2451545", "--utc-offset", "3"},
                     out, err),
            0)
      << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("time(UT+3)\n"), std::string::npos);
  // A Julian date changes at noon: 0.123456 day is 10666.6 s, or 2:57:46 after 12:00, which gives
  // 14:57:46. The last column adds the 3 hours of --utc-offset.
  EXPECT_NE(text.find("\n2451545.12346     2000,    1,      1    14:57:46\t    16:57:46    \t    "
                      "17:57:46\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST(PredictCommandTest, ReportsWhatCannotBeListed) {
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch({"predict", "--epoch", "2450000", "--period", "0", "--from", "2450000", "--to",
                      "2450001"},
                     out, err),
            1);
  EXPECT_NE(err.str().find("P = 0"), std::string::npos);
  EXPECT_EQ(RunBatch({"predict", "--epoch", "2450000", "--period", "1", "--from", "2450000", "--to",
                      "2450001", "--ra", "1913", "--dec", "+121802"},
                     out, err),
            1);
  // err is not emptied between the runs, so each search looks for a text of its own.
  EXPECT_NE(err.str().find("zet-batch predict: input error"), std::string::npos);
  EXPECT_EQ(RunBatch({"predict", "--epoch", "2450000", "--period", "1", "--from", "2450000", "--to",
                      "2450001", "--utc-offset", "24"},
                     out, err),
            2);
  // One stream serves all three runs, so none of them may have printed part of a list.
  EXPECT_TRUE(out.str().empty());
}

TEST(PredictCommandTest, GeocentricCorrectionWithASignedDeclination) {
  std::ostringstream north, south, err;
  // Hides the namespace base for the rest of this test.
  const std::vector<std::string> base = {"predict", "--epoch", "2455785.3", "--period",
                                         "1",       "--from",  "2455785",   "--to",
                                         "2455785", "--ra",    "061000"};
  std::vector<std::string> args = base;
  args.insert(args.end(), {"--dec", "+450000"});
  ASSERT_EQ(RunBatch(args, north, err), 0) << err.str();
  args = base;
  // The value starts with a minus sign and must still be read as the declination, not as another
  // option.
  args.insert(args.end(), {"--dec", "-450000"});
  ASSERT_EQ(RunBatch(args, south, err), 0) << err.str();
  EXPECT_NE(north.str(), south.str());
  // The uncorrected time must be gone, so the correction has to show within five decimals.
  EXPECT_EQ(north.str().find("2455785.30000"), std::string::npos);
}

}  // namespace
}  // namespace zet::cli
