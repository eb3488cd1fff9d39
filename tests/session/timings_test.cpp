#include "session/timings.h"

#include <gtest/gtest.h>

#include <variant>

#include "analysis/ephemeris_fit_report.h"
#include "base/line_reader.h"
#include "loaded_workspace.h"
#include "session/prediction.h"
#include "support/near.h"

namespace zet::session {
namespace {

using zet::testing::Near;

class TimingsOperationTest : public LoadedWorkspaceTest {
 protected:
  std::string Text(const std::string& name) const {
    return base::ReadFileText(Path(name), 1 << 24);
  }
  // Minima of depth 0.5 mag at 2455000.2 + 0.8 E and secondaries of 0.2 mag half a cycle
  // later, every 0.004 d over four cycles.
  static std::string Eclipses() {
    std::string text;
    for (int i = 0; i < 800; ++i) {
      const long double t = 2455000 + i * 0.004L;
      long double phase = std::fmod((t - 2455000.2L) / 0.8L, 1.0L);
      if (phase < 0) phase += 1;
      const long double p = std::min(phase, 1 - phase), s = std::fabs(phase - 0.5L);
      const long double y = 11 + 0.5L * std::exp(-0.5L * std::pow(p / 0.02L, 2)) +
                            0.2L * std::exp(-0.5L * std::pow(s / 0.02L, 2)) +
                            0.0005L * std::sin(97.0L * i);
      text += base::FixedText(t, 0, 5) + " " + base::FixedText(y, 0, 6) + "\n";
    }
    return text;
  }
  TimingRequest AroundBoth(analysis::TimingMethod method) const {
    TimingRequest request;
    request.AroundEphemeris = true;
    request.Secondary = true;
    request.Run.Method = method;
    request.Run.Local.Elements = analysis::MakePhaseElements(0.8L, 2455000.2L, 0);
    request.Run.Local.WriteToFile = true;
    request.TimingsFile = Path("timings.ecsv");
    return request;
  }
};

TEST_F(TimingsOperationTest, AroundTheEphemerisBothMethodsAppendToOneTable) {
  Load("ecl.dat", Eclipses());
  const TimingRun polynomial =
      TimeTimingWindows(work_, AroundBoth(analysis::TimingMethod::Polynomial));
  ASSERT_FALSE(polynomial.Result.Refused()) << polynomial.Result.Refusal;
  EXPECT_EQ(polynomial.Windows, 8);
  EXPECT_EQ(polynomial.Timed, 8);
  const TimingRun kvw = TimeTimingWindows(work_, AroundBoth(analysis::TimingMethod::Kvw));
  EXPECT_EQ(kvw.Timed, 8);
  // One header, sixteen rows; the polynomials also wrote their records after one header.
  const analysis::TimingList table = analysis::ReadTimingsText(Text("timings.ecsv"), "");
  ASSERT_EQ(table.Timings.size(), 16u);
  const std::string text = Text("timings.ecsv");
  EXPECT_EQ(text.find("# %ECSV 1.0"), text.rfind("# %ECSV 1.0"));
  for (std::size_t k = 0; k < table.Timings.size(); ++k) {
    const analysis::Timing& t = table.Timings[k];
    EXPECT_EQ(t.Kind, k % 2 ? analysis::TimingKind::Secondary : analysis::TimingKind::Primary);
    EXPECT_EQ(t.Epoch, static_cast<long double>((k % 8) / 2) + (k % 2 ? 0.5L : 0)) << k;
    EXPECT_TRUE(Near(t.OMinusC, 0, 1e-4L)) << k;
    EXPECT_EQ(t.Method, k < 8 ? "polynomial" : "kvw");
    EXPECT_EQ(t.Source, "ecl.dat");
  }
  const std::string ext = Text("ecl.ext");
  EXPECT_EQ(std::count(ext.begin(), ext.end(), '\n'), 1 + 8 * 2) << ext;
  EXPECT_EQ(polynomial.Result.FilesWritten,
            (std::vector<std::string>{Path("ecl.ext"), Path("timings.ecsv")}));
}

TEST_F(TimingsOperationTest, AListOfTimesIsRecognisedAndItsShortWindowsNamed) {
  Load("ecl.dat", Eclipses());
  dir_.Write("times.txt", "2455000.15 2455000.25\n2455000.55 2455000.65\n2455001.0 2455001.01\n");
  TimingRequest request;
  request.IntervalFile = Path("times.txt");
  request.Run.Local.Elements = analysis::MakePhaseElements(0.8L, 2455000.2L, 0);
  const TimingRun run = TimeTimingWindows(work_, request);
  EXPECT_EQ(run.Timed, 2);
  ASSERT_GE(run.Result.Notes.size(), 2u);
  EXPECT_EQ(run.Result.Notes[0], Path("times.txt") + " read as pairs of times");
  EXPECT_EQ(run.Result.Notes[1].substr(0, 22), "window 2455001 to 2455");
  EXPECT_NE(run.Result.Notes[1].find("holds 3 points: skipped"), std::string::npos);
  ASSERT_EQ(run.Timings.size(), 2u);
  EXPECT_EQ(run.Timings[1].Kind, analysis::TimingKind::Secondary);  // by the nearer phase
  EXPECT_EQ(run.Timings[1].Epoch, 0.5L);
}

TEST_F(TimingsOperationTest, AppendingRefusesAnotherTimeScale) {
  Load("ecl.dat", Eclipses());
  work_.Table.Times = {table::TimeStandard::Tdb, table::TimeReference::Barycentric, 0};
  TimingRequest request = AroundBoth(analysis::TimingMethod::Kvw);
  ASSERT_FALSE(TimeTimingWindows(work_, request).Result.Refused());
  const std::string before = Text("timings.ecsv");
  EXPECT_NE(before.find("time_scale: 'BJD_TDB'"), std::string::npos) << before;
  work_.Table.Times = {table::TimeStandard::Utc, table::TimeReference::Heliocentric, 0};
  const TimingRun refused = TimeTimingWindows(work_, request);
  EXPECT_EQ(refused.Result.Refusal, Path("timings.ecsv") +
                                        " holds times in BJD_TDB, these are in HJD_UTC: nothing "
                                        "appended");
  EXPECT_EQ(Text("timings.ecsv"), before);
}

// Two files, one table with its scale and one typed list without one: E and O-C against the
// elements, the list's kinds as typed or from the nearer phase.
TEST_F(TimingsOperationTest, OcRecomputesEpochsOfTablesAndLists) {
  dir_.Write("a.csv",
             "# time_scale: HJD_UTC\r\ntime,error,kind,epoch,o_c,method,source\r\n"
             "100.61,0.01,primary,0,0,kvw,a\r\n");
  dir_.Write("b.txt", "104.98 0.02\n103.05 0.02 s\n103.9 0.01 m\n");
  OcRequest request;
  request.Files = {Path("a.csv"), Path("b.txt")};
  request.Elements = analysis::MakePhaseElements(2, 100, 0);
  request.Output = Path("oc.ecsv");
  const Outcome outcome = RecomputeOC(work_, request);
  ASSERT_FALSE(outcome.Refused()) << outcome.Refusal;
  const analysis::TimingList written = analysis::ReadTimingsText(Text("oc.ecsv"), "");
  ASSERT_EQ(written.Timings.size(), 4u);
  ASSERT_TRUE(written.Scale);
  EXPECT_EQ(table::TimeScaleText(*written.Scale), "HJD_UTC");
  struct Expected {
    analysis::TimingKind Kind;
    long double Epoch, OMinusC;
  };
  const Expected expected[] = {{analysis::TimingKind::Primary, 0, 0.61L},
                               {analysis::TimingKind::Secondary, 2.5L, -0.02L},
                               {analysis::TimingKind::Secondary, 1.5L, 0.05L},
                               {analysis::TimingKind::Maximum, 2, -0.1L}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(written.Timings[k].Kind, expected[k].Kind) << k;
    EXPECT_EQ(written.Timings[k].Epoch, expected[k].Epoch) << k;
    EXPECT_TRUE(Near(written.Timings[k].OMinusC, expected[k].OMinusC, 1e-12L)) << k;
  }
  EXPECT_EQ(outcome.Messages.size(), 5u);
  EXPECT_EQ(outcome.Notes, std::vector<std::string>{"times in HJD_UTC"});

  dir_.Write("c.csv", "# time_scale: BJD_TDB\r\ntime,error\r\n101,0.01\r\n");
  request.Files.push_back(Path("c.csv"));
  EXPECT_EQ(RecomputeOC(work_, request).Refusal,
            Path("c.csv") + " holds times in BJD_TDB, the timings before it in HJD_UTC");
}

// Exact timings on T = 50 + 3 E + 0.01 E^2: the fit gives the elements back with no residual; the
// table it writes feeds the predictions, whose errors come from the covariance.
TEST_F(TimingsOperationTest, EphemerisFitFeedsThePrediction) {
  std::string list;
  for (const long double e : {0.0L, 1.0L, 2.5L, 4.0L, 6.5L, 9.0L}) {
    const long double t = 50 + 3 * e + 0.01L * e * e;
    list += base::ExactText(t) + " 0.01 " + (e == std::trunc(e) ? "p" : "s") + "\n";
  }
  dir_.Write("exact.txt", list);
  EphemerisRequest request;
  request.Files = {Path("exact.txt")};
  request.Quadratic = true;
  request.Elements = analysis::MakePhaseElements(3, 50, 0);
  request.Output = Path("elements.csv");
  const EphemerisRun run = FitEphemerisToTimings(work_, request);
  ASSERT_TRUE(run.Fit) << run.Result.Refusal;
  EXPECT_TRUE(Near(run.Fit->T0, 50, 1e-12L));
  EXPECT_TRUE(Near(run.Fit->P, 3, 1e-12L));
  EXPECT_TRUE(Near(run.Fit->Q, 0.01L, 1e-13L));
  EXPECT_TRUE(Near(run.Fit->Chi2Reduced, 0, 1e-12L));
  ASSERT_FALSE(run.Result.Messages.empty());
  EXPECT_NE(run.Result.Messages[5].find("dP/dt = 2Q/P = 0.00666666666666"), std::string::npos)
      << run.Result.Messages[5];

  // Too few for three parameters.
  dir_.Write("three.txt", "50 0.01\n53.01 0.01\n56.04 0.01\n");
  request.Files = {Path("three.txt")};
  EXPECT_EQ(FitEphemerisToTimings(work_, request).Result.Refusal,
            "3 timings for 3 parameters: a fit needs at least 4");

  // A table with a reduced epoch and noise: the predicted errors are those of the covariance.
  dir_.Write("fit.csv",
             "# time_scale: HJD_UTC - 2400000\r\n"
             "T0,sigma_T0,P,sigma_P,Q,sigma_Q,chi2_reduced,cov_T0_P,cov_T0_Q,cov_P_Q\r\n"
             "55000.2,0.0003,0.8,0.000001,0,0,1.2,-1e-10,0,0\r\n");
  EphemerisPredictionRequest predict;
  predict.File = Path("fit.csv");
  predict.StartDay = 2455100;
  predict.EndDay = 2455101;
  const Outcome listed = PredictFromEphemeris(predict);
  ASSERT_FALSE(listed.Refused()) << listed.Refusal;
  ASSERT_EQ(listed.Messages.size(), 4u);  // header, E = 125 (2455100.2), 125.5, 126 is past
  EXPECT_EQ(listed.Messages[1].substr(0, 13), "2455100.20000");
  EXPECT_NE(listed.Messages[1].find("primary"), std::string::npos);
  EXPECT_NE(listed.Messages[2].find("secondary"), std::string::npos);
  // sqrt(0.0003^2 + 125^2 1e-12 - 2 125 1e-10) = 0.000284...
  EXPECT_EQ(listed.Messages[1].substr(13, 11), "    0.00028");
  EXPECT_EQ(listed.Notes[0], "times in HJD_UTC - 2400000; the listing gives full dates");
}

}  // namespace
}  // namespace zet::session
