#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/number_text.h"
#include "base/text_file.h"
#include "cli/commands.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

namespace fs = std::filesystem;

constexpr long double TwoPi = 6.283185307179586477L;

// A night with minima at 2455000.2 + k 0.8 and maxima between them.
class ExtremaCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir_);
    std::ofstream data(dir_ / "star.dat");
    for (int i = 0; i < 300; ++i) {
      // Row n, counted from 1, holds the time 2455000 + (n - 1) * 0.004. Row 51 is therefore
      // 2455000.2, where the sine is 1 and the value is lowest, about 9.7; row 151 is 2455000.6,
      // with the highest, about 10.3.
      const long double t = 2455000 + i * 0.004L;
      const long double y =
          10 - 0.3L * std::sin(TwoPi / 0.8L * (t - 2455000)) + 0.001L * std::sin(97.0L * i);
      data << base::FixedText(t, 0, 5) << " " << base::FixedText(y, 0, 9) << "\n";
    }
    // Keys 9 and 0 around the minimum at row 51 and the maximum at row 151.
    std::ofstream(dir_ / "star.da!") << "30 2455000.11600 72 2455000.28400\r\n"
                                        "126 2455000.50000 176 2455000.70000\r\n";
  }
  // The working directory belongs to the whole process, so it is put back for the tests that
  // follow.
  void TearDown() override { fs::current_path(previous_); }
  std::string Read(const char* name) { return base::ReadFileText((dir_ / name).string(), 1 << 24); }
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
  fs::path previous_;
};

TEST_F(ExtremaCommandTest, TimesEveryIntervalAndAppendsTheRecords) {
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"extrema", "star.dat", "--epoch", "2455000", "--period", "0.8"}, out, err), 0)
      << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("43 points from 30  to  72\n"), std::string::npos) << text;
  EXPECT_NE(text.find("51 points from 126  to  176\n"), std::string::npos) << text;
  EXPECT_NE(text.find("The best:\n"), std::string::npos);
  // The minimum at cycle 0.25, the maximum at 0.75, shown as cycle 1 that its O-C is from,
  // within the noise.
  const struct {
    const char* Cycle;
    long double OMinusC, Phase;
  } expected[] = {{"Cycle=0 O-C=", 0.2L, 0.25L}, {"Cycle=1 O-C=", -0.2L, -0.25L}};
  std::size_t at = 0;
  for (const auto& e : expected) {
    at = text.find(e.Cycle, at);
    ASSERT_NE(at, std::string::npos) << text;
    char* end = nullptr;
    EXPECT_NEAR(std::strtod(text.c_str() + at + 12, &end), static_cast<double>(e.OMinusC), 1e-3);
    ASSERT_EQ(std::string(end, 8), "  Phase=");
    EXPECT_NEAR(std::strtod(end + 8, nullptr), static_cast<double>(e.Phase), 1e-3);
    ++at;
  }
  EXPECT_NE(text.find("2 of 2 intervals timed"), std::string::npos);
  const std::string ext = Read("star.ext");
  EXPECT_EQ(ext.find("nP     t_extremum    +/-    m_extremum"), 0u) << ext;
  EXPECT_EQ(std::count(ext.begin(), ext.end(), '\n'), 1 + 2 * 2);
  EXPECT_NE(ext.find("   err=none       0   0.19997   0.24996  0.00017\r\n"), std::string::npos)
      << ext;
  EXPECT_NE(ext.find("   err=none       1  -0.20000  -0.24999  0.00014\r\n"), std::string::npos)
      << ext;
  // A record's table line and its "   err=" part are parted by a line feed alone.
  EXPECT_EQ(ext.find("\r\n   err="), std::string::npos) << ext;
  EXPECT_NE(ext.find("0.00020\n   err=none       0"), std::string::npos) << ext;
  // Run again: appended.
  std::ostringstream again, againErr;
  ASSERT_EQ(RunBatch({"extrema", "star.dat", "--order", "4"}, again, againErr), 0);
  const std::string appended = Read("star.ext");
  EXPECT_EQ(std::count(appended.begin(), appended.end(), '\n'), 2 * 5);
  EXPECT_EQ(appended.substr(0, ext.size()), ext);
}

TEST_F(ExtremaCommandTest, MissingIntervalsAndBadArgumentsAreSaid) {
  struct Case {
    std::vector<std::string> Args;
    int Code;
    const char* Err;
  };
  const Case cases[] = {
      {{"extrema", "star.dat", "--intervals", "none.txt"},
       1,
       "file with intervals for extrema none.txt not found"},
      {{"extrema", "star.dat", "--order", "2"}, 2, "--order: a degree from 3 to 9"},
      {{"extrema", "star.dat", "--best", "--order", "4"}, 2, "not both"},
      {{"extrema", "star.dat", "--period", "0"}, 2, "a period must be positive"},
      {{"extrema", "star.dat", "--search", "--order", "4"}, 2, "--search takes no"},
      {{"extrema", "star.dat", "--progress", "1"}, 2, "--progress is for --search"},
      {{"extrema", "star.dat", "--search", "--progress", "-1"}, 2, "--progress: seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.back());
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(c.Args, out, err), c.Code);
    EXPECT_NE(err.str().find(c.Err), std::string::npos) << err.str();
  }
}

// Rows 60 to 110 rise from the minimum towards the maximum: the time is kept, and standard
// error and the record say that it is no extremum inside the interval.
TEST_F(ExtremaCommandTest, AnIntervalWithoutAnInnerExtremumIsNoted) {
  std::ofstream(dir_ / "rise.txt") << "30 2455000.11600 72 2455000.28400\r\n"
                                      "60 2455000.24000 110 2455000.44000\r\n";
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"extrema", "star.dat", "--intervals", "rise.txt", "--order", "3"}, out, err),
            0)
      << err.str();
  const std::string note =
      "no extremum inside rows 60 to 110: the time is at or beyond the edge of the interval";
  EXPECT_EQ(err.str(), "zet-batch extrema: " + note + "\n");
  EXPECT_NE(out.str().find(note + "\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("2 of 2 intervals timed"), std::string::npos);
  const std::string ext = Read("star.ext");
  EXPECT_EQ(std::count(ext.begin(), ext.end(), '\n'), 1 + 2 * 2);
  EXPECT_EQ(ext.find("no extremum"), ext.rfind("no extremum"));
  EXPECT_EQ(ext.substr(ext.size() - note.size() - 4), "  " + note + "\r\n") << ext;
}

TEST_F(ExtremaCommandTest, SearchWritesTheFourFiles) {
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"extrema", "star.dat", "--search", "--threads", "2"}, out, err), 0)
      << err.str();
  EXPECT_NE(out.str().find("maxima: "), std::string::npos);
  for (const char* name : {"max3.dat", "min3.dat", "max3cline.dat", "min3cline.dat"})
    EXPECT_TRUE(base::FileCanBeRead((dir_ / name).string())) << name;
  const std::string kept = Read("min3cline.dat");
  EXPECT_NE(kept.find(" min\r\n"), std::string::npos);
  EXPECT_EQ(kept.find(" max"), std::string::npos);

  // With the progress shown: the same files, and the last line says all parts are done.
  const std::string candidates = Read("max3.dat");
  std::ostringstream shownOut, shownErr;
  ASSERT_EQ(RunBatch({"extrema", "star.dat", "--search", "--progress", "0"}, shownOut, shownErr),
            0)
      << shownErr.str();
  EXPECT_EQ(shownOut.str(), out.str());
  EXPECT_EQ(Read("max3.dat"), candidates);
  EXPECT_EQ(Read("min3cline.dat"), kept);
  const std::string shown = shownErr.str();
  ASSERT_FALSE(shown.empty());
  const std::string last = shown.substr(shown.rfind('\n', shown.size() - 2) + 1);
  const std::string total = last.substr(0, last.find('/'));
  EXPECT_EQ(last.rfind(total + "/" + total + " parts, 0:00:", 0), 0u) << shown;
  EXPECT_NE(last.find(" elapsed, about 0:00:00 left\n"), std::string::npos) << shown;
}

// The four files of a short series with an absent point, byte for byte as the search has always
// written them: candidates in the order of the search, the thinned ones by time.
TEST_F(ExtremaCommandTest, SearchFilesOfAShortSeriesStayAsTheyWere) {
  std::ofstream(dir_ / "short.dat") << "2456000.10 12.3000\n"
                                       "2456000.11 12.2558\n"
                                       "2456000.12 12.1282\n"
                                       "2456000.13 11.9577\n"
                                       "2456000.14 11.8003\n"
                                       "2456000.15 11.7084\n"
                                       "2456000.16 11.7114\n"
                                       "2456000.17 11.8065\n"
                                       "2456000.18 11.9611\n"
                                       "2456000.19 12.1257\n"
                                       "2456000.20 12.2497\n"
                                       "2456000.21 12.2961\n"
                                       "2456000.22 r\n"
                                       "2456000.23 12.1271\n"
                                       "2456000.24 11.9613\n"
                                       "2456000.25 11.8053\n"
                                       "2456000.26 11.7100\n"
                                       "2456000.27 11.7082\n";
  const char* const Maxima =
      "2456000.210073  1.22945204181023E+0001   0.000112  0.002269 5.39791279520055E+0001 3 max\r\n"
      "2456000.209456  1.22862845959786E+0001   0.001709  0.011897 6.76446894644889E+0000 3 max\r\n"
      "2456000.209680  1.22859221508619E+0001   0.000533  0.009302 1.68155837987821E+0001 4 max\r\n"
      "2456000.210388  1.22883184047069E+0001   0.000532  0.009954 1.54455364497657E+0001 4 max\r\n"
      "2456000.205837  1.22738542504947E+0001   0.004372  0.019362 4.52476333417145E+0000 4 max\r\n"
      "2456000.209698  1.22670439566179E+0001   0.001616  0.019989 8.39452963665993E+0000 5 max\r\n"
      "2456000.210008  1.22843933574121E+0001   0.000337  0.008509 2.45240885808883E+0001 5 max\r\n"
      "2456000.209999  1.22669265306891E+0001   0.001714  0.021441 7.34102641163807E+0000 5 max\r\n"
      "2456000.211312  1.22390743722640E+0001   0.004371  0.033806 4.57097221955746E+0000 6 max\r\n"
      "2456000.209264  1.22672728675181E+0001   0.000794  0.017656 1.33652037579407E+0001 6 max\r\n"
      "2456000.210651  1.22698399074932E+0001   0.000822  0.018699 1.24877869138875E+0001 6 max\r\n"
      "2456000.207293  1.22345552014974E+0001   0.004835  0.032512 4.05825713287456E+0000 6 max\r\n"
      "2456000.208716  1.22348060329092E+0001   0.002002  0.032440 7.09335010481961E+0000 7 max\r\n"
      "2456000.209944  1.22613102445478E+0001   0.000691  0.018036 1.55453959939704E+0001 7 max\r\n"
      "2456000.210875  1.22358663679460E+0001   0.002158  0.034661 6.40096634116047E+0000 7 max\r\n"
      "2456000.209281  1.21891498080308E+0001   0.004882  0.048435 3.92210115798674E+0000 8 max\r\n"
      "2456000.208669  1.22349809175619E+0001   0.001278  0.029231 9.93618024978314E+0000 8 max\r\n"
      "2456000.211111  1.22373222784038E+0001   0.001322  0.030545 9.45331128681265E+0000 8 max\r\n"
      "2456000.209344  1.21863047138940E+0001   0.005596  0.049829 3.46302125975246E+0000 8 "
      "max\r\n";
  const char* const Minima =
      "2456000.155359  1.17012932892768E+0001   0.000925  0.004519 1.21995001221417E+0001 3 min\r\n"
      "2456000.154769  1.16981875502674E+0001   0.000030  0.000501 1.49337397068724E+0002 3 min\r\n"
      "2456000.153744  1.17014571741425E+0001   0.001165  0.005172 1.03984020057966E+0001 3 min\r\n"
      "2456000.266084  1.17006492600519E+0001   0.001137  0.005165 1.05122464064167E+0001 3 min\r\n"
      "2456000.158376  1.17027719513591E+0001   0.003221  0.015091 5.99353292982796E+0000 4 min\r\n"
      "2456000.154566  1.17022267625438E+0001   0.000305  0.004388 2.45117405622830E+0001 4 min\r\n"
      "2456000.154979  1.17034173122909E+0001   0.000412  0.005531 1.88251280197924E+0001 4 min\r\n"
      "2456000.150167  1.17004238075143E+0001   0.003726  0.017080 5.55463849476532E+0000 4 min\r\n"
      "2456000.269613  1.17000470592635E+0001   0.003703  0.017090 5.53215369367789E+0000 4 min\r\n"
      "2456000.154908  1.17149741528964E+0001   0.001240  0.012306 9.92573707268911E+0000 5 min\r\n"
      "2456000.154866  1.17040176221342E+0001   0.000202  0.004374 3.61596684158545E+0001 5 min\r\n"
      "2456000.154496  1.17166348374706E+0001   0.001431  0.012995 8.94074197241505E+0000 5 min\r\n"
      "2456000.157264  1.17342467349842E+0001   0.003787  0.023111 5.10050482482946E+0000 6 min\r\n"
      "2456000.154350  1.17141613536193E+0001   0.000568  0.011184 1.70522589268592E+0001 6 min\r\n"
      "2456000.155422  1.17156205803173E+0001   0.000655  0.012517 1.49564301722241E+0001 6 min\r\n"
      "2456000.151815  1.17344770937163E+0001   0.004141  0.023246 4.86344475966798E+0000 6 min\r\n"
      "2456000.154184  1.17383691166242E+0001   0.001676  0.023841 8.09947791724769E+0000 7 min\r\n"
      "2456000.154963  1.17193901662508E+0001   0.000492  0.011794 2.03177150508111E+0001 7 min\r\n"
      "2456000.155535  1.17402415582117E+0001   0.001799  0.024527 7.65443593303046E+0000 7 min\r\n"
      "2456000.155591  1.17747047659678E+0001   0.004455  0.037616 4.32581613310585E+0000 8 min\r\n"
      "2456000.153982  1.17376057170214E+0001   0.000989  0.021424 1.21438872361271E+0001 8 min\r\n"
      "2456000.155993  1.17385985242961E+0001   0.001039  0.022307 1.15619850868746E+0001 8 min\r\n"
      "2456000.154000  1.17754879999629E+0001   0.004613  0.037184 4.25018458456242E+0000 8 "
      "min\r\n";
  const char* const CleanMaxima =
      "2456000.210073  1.22945204181023E+0001   0.000112  0.002269  5.39791279520055E+0001 3 "
      "max\r\n";
  const char* const CleanMinima =
      "2456000.154769  1.16981875502674E+0001   0.000030  0.000501  1.49337397068724E+0002 3 "
      "min\r\n"
      "2456000.266084  1.17006492600519E+0001   0.001137  0.005165  1.05122464064167E+0001 3 "
      "min\r\n";
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"extrema", "short.dat", "--search"}, out, err), 0) << err.str();
  EXPECT_EQ(out.str(),
            "maxima: 19 candidates, 1 kept\n"
            "minima: 23 candidates, 2 kept\n"
            "max3.dat\nmin3.dat\nmax3cline.dat\nmin3cline.dat\n");
  EXPECT_EQ(Read("max3.dat"), Maxima);
  EXPECT_EQ(Read("min3.dat"), Minima);
  EXPECT_EQ(Read("max3cline.dat"), CleanMaxima);
  EXPECT_EQ(Read("min3cline.dat"), CleanMinima);
}

}  // namespace
}  // namespace zet::cli
