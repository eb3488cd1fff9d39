// The refinement of the fit's periods: the report written in the folder given, what the outcome
// tells, and the trend zet-batch takes from "zet.ini".
#include "session/refine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <variant>

#include "analysis/fit_table.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "support/temp_dir.h"
#include "table/document.h"

namespace zet::session {
namespace {

using analysis::TwoPi;

// Two periods, 0.4 and 1.3 days, over 6 days, in a data file.
std::string WriteCurve(const zet::testing::TempDir& dir) {
  std::string text;
  for (int i = 0; i < 600; ++i) {
    const long double t = 2455000 + i * 0.01L;
    const long double y = 5 + 0.2L * std::cos(TwoPi / 0.4L * t) + 0.1L * std::sin(TwoPi / 1.3L * t);
    text += base::FixedText(t, 0, 5) + " " + base::FixedText(y, 0, 9) + "\n";
  }
  return dir.Write("night.dat", text);
}

analysis::FitSettings Periods(std::array<base::Real, 3> periods, std::array<int, 3> harmonics,
                              std::array<bool, 3> refined) {
  analysis::FitSettings fit;
  for (int p = 0; p < 3; ++p) {
    fit.Period[p] = periods[p];
    fit.AngularFrequency[p] = TwoPi / periods[p];
    fit.TrigDegree[p] = harmonics[p];
  }
  fit.PeriodCorrection = refined;
  return fit;
}

TEST(RefineRequestOf, TheFlagsAsTypedOrWhyNot) {
  using Flags = std::vector<std::string>;
  const struct {
    Flags Periods, Harmonics;
    std::optional<std::string> Degree;
    const char* Refusal;  // empty: accepted
  } cases[] = {
      {{"0.4"}, {}, {}, ""},
      {{"0,4", "1.3"}, {"2"}, "1", ""},
      {{"0.4", "1.3", "7"}, {"1", "2", "3"}, "0", ""},
      {{}, {}, {}, "one to three --period are needed"},
      {{"1", "2", "3", "4"}, {}, {}, "one to three --period are needed"},
      {{"0.4", "1.3"}, {"1", "2", "3"}, {}, "give --harmonics once, or once for every --period"},
      {{"0.4"}, {}, "x", "--degree: \"x\" is not an integer"},
      {{"0.4"}, {}, "-1", "--degree: at least 0"},
      {{"p"}, {}, {}, "--period: \"p\" is not a number"},
      {{"-1"}, {}, {}, "--period: a period must be positive"},
      {{"0.4"}, {"0"}, {}, "--harmonics: at least 1"},
      {{"0.4"}, {"one"}, {}, "--harmonics: \"one\" is not an integer"},
      {{"0.4"}, {"26"}, {}, "Decrease the number of parameters from 53 to <=52"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Refusal);
    const auto request = RefineRequestOf(c.Periods, c.Harmonics, c.Degree);
    if (const auto* refusal = std::get_if<std::string>(&request)) {
      EXPECT_EQ(*refusal, c.Refusal);
      continue;
    }
    ASSERT_STREQ(c.Refusal, "");
    const RefineRequest& accepted = std::get<RefineRequest>(request);
    EXPECT_EQ(accepted.DegreeGiven, c.Degree.has_value());
    for (int p = 0; p < 3; ++p) {
      const bool given = p < static_cast<int>(c.Periods.size());
      EXPECT_EQ(accepted.Model.PeriodCorrection[p], given) << p;
      EXPECT_EQ(accepted.Model.TrigDegree[p] > 0, given) << p;
      EXPECT_EQ(accepted.Model.AngularFrequency[p], TwoPi / accepted.Model.Period[p]) << p;
    }
  }
  const RefineRequest two = std::get<RefineRequest>(RefineRequestOf({"0,4", "1.3"}, {"2"}, "1"));
  EXPECT_EQ(two.Model.Period[0], 0.4L);  // a decimal comma, as the data files have it
  EXPECT_EQ(two.Model.TrigDegree, (std::array<int, 3>{2, 2, 0}));
  EXPECT_EQ(two.Model.PolynomialDegree, 1);
}

TEST(CorrectFitPeriods, WritesTheReportInTheFolderAndTellsWhatWasNotRefined) {
  zet::testing::TempDir dir;
  Workspace work;
  table::OpenDocument(work.Table, work.Document, work.Settings, {WriteCurve(dir)}, true,
                      work.Threads);
  work.Fit = Periods({0.41L, 1.28L, 7}, {1, 1, 0}, {true, true, false});
  const PeriodCorrection done = CorrectFitPeriods(work, dir.Path().string());
  EXPECT_EQ(done.Refined, 2);
  EXPECT_EQ(done.Outcome.Changed, unsigned{Settings});
  EXPECT_TRUE(done.Outcome.Notes.empty());
  const std::string report = dir / "periods_corrections.info";
  EXPECT_EQ(done.Outcome.FilesWritten, std::vector<std::string>{report});
  EXPECT_NEAR(static_cast<double>(TwoPi / work.Fit.AngularFrequency[0]), 0.4, 1e-10);
  std::string expected = "\r\nperiods_corrections\r\n";
  for (int p = 0; p < 2; ++p) expected += analysis::RefinementText(done.Result, p) + "\r\r\r\n";
  EXPECT_EQ(base::ReadFileText(report, 4096), expected);

  // Two equal periods: nothing refined, said in a note and in the report.
  work.Fit = Periods({0.4L, 0.4L, 7}, {1, 1, 0}, {true, true, false});
  const auto before = work.Fit.AngularFrequency;
  const PeriodCorrection failed = CorrectFitPeriods(work, dir.Path().string());
  EXPECT_EQ(failed.Refined, 0);
  EXPECT_EQ(failed.Outcome.Changed, unsigned{Nothing});
  EXPECT_EQ(failed.Outcome.Notes,
            std::vector<std::string>{"period 1 not refined: the normal system is singular\n"
                                     "period 2 not refined: the normal system is singular"});
  EXPECT_EQ(work.Fit.AngularFrequency, before);
  EXPECT_NE(base::ReadFileText(report, 4096).find("\r\nperiod 2 not refined: "), std::string::npos);
}

TEST(CorrectFitPeriods, NeverReplacesAFileTheDocumentWasLoadedFrom) {
  zet::testing::TempDir dir;
  Workspace work;
  const std::string report = dir.Write("periods_corrections.info", "2455000 1\n2455001 2\n");
  table::OpenDocument(work.Table, work.Document, work.Settings, {report}, true, work.Threads);
  work.Fit = Periods({0.4L, 3, 7}, {1, 0, 0}, {true, false, false});
  EXPECT_THROW(CorrectFitPeriods(work, dir.Path().string()), base::IoError);
  EXPECT_EQ(base::ReadFileText(report, 4096), "2455000 1\n2455001 2\n");
}

TEST(RefinePeriods, TheTrendIsTheGivenOneElseThatOfTheSettingsFile) {
  zet::testing::TempDir dir;
  const std::string data = WriteCurve(dir);
  table::SessionSettings saved;
  saved.Fit.PolynomialDegree = 2;
  table::saveini(dir / "zet.ini", saved);
  const struct {
    bool Given;
    int Degree;
  } cases[] = {{false, 2}, {true, 0}, {true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Degree);
    Workspace work;
    table::OpenDocument(work.Table, work.Document, work.Settings, {data}, true, work.Threads);
    RefineRequest request{Periods({0.41L, 1.28L, 1}, {1, 1, 0}, {true, true, false}), c.Given,
                          false, dir.Path().string(), {}};
    request.Model.PolynomialDegree = c.Given ? c.Degree : 0;
    const PeriodCorrection done = RefinePeriods(work, request);
    EXPECT_EQ(work.Fit.PolynomialDegree, c.Degree);
    EXPECT_EQ(done.Refined, 2);
    ASSERT_EQ(done.Outcome.Messages.size(), 5u);
    // "period p = P +- sigma", P back to about 1e-12 from the data's nine decimals.
    auto period = [&](int p) {
      const std::string& line = done.Outcome.Messages[2 * (p - 1)];
      const std::string head = "period " + std::to_string(p) + " = ";
      EXPECT_EQ(line.rfind(head, 0), 0u) << line;
      EXPECT_NE(line.find(" +- "), std::string::npos) << line;
      return std::stod(line.substr(head.size()));
    };
    EXPECT_NEAR(period(1), 0.4, 1e-10);
    EXPECT_NEAR(period(2), 1.3, 1e-10);
    EXPECT_EQ(done.Outcome.Messages[1].rfind("  w1 = 15.70796", 0), 0u);
    EXPECT_EQ(done.Outcome.Messages[1].find('\r'), std::string::npos);
    EXPECT_EQ(done.Outcome.Messages[4], "passes: " + std::to_string(done.Result.Passes));
    EXPECT_TRUE(base::FileCanBeRead(dir / "periods_corrections.info"));
  }
}

}  // namespace
}  // namespace zet::session

namespace zet::session {
namespace {

// The refits' lines follow the refinement's own, in the report and in the messages, and the
// lines before them are those of a run without refits.
TEST(RefinePeriods, RefitErrorsFollowTheFormalOnes) {
  zet::testing::TempDir dir;
  const std::string data = WriteCurve(dir);
  const auto run = [&](analysis::PeriodResamplingRequest resampling) {
    Workspace work;
    work.Threads = base::Parallelism{3};
    table::OpenDocument(work.Table, work.Document, work.Settings, {data}, true, work.Threads);
    RefineRequest request = std::get<RefineRequest>(RefineRequestOf({"0.41", "1.28"}, {}, "0"));
    request.Folder = dir.Path().string();
    request.Resampling = resampling;
    PeriodCorrection done = RefinePeriods(work, request);
    return std::pair{done, base::ReadFileText(dir / "periods_corrections.info", 8192)};
  };
  const auto [plain, plainReport] = run({});
  EXPECT_EQ(plain.Resampling.Trials, 0);
  for (const auto method :
       {analysis::PeriodResamplingMethod::Bootstrap, analysis::PeriodResamplingMethod::MonteCarlo}) {
    SCOPED_TRACE(analysis::ResamplingMethodName(method));
    const auto [done, report] = run({method, 20, 4});
    ASSERT_EQ(done.Resampling.Converged, 20);
    const std::vector<std::string> lines =
        analysis::ResamplingReportLines(done.Result, done.Resampling);
    ASSERT_EQ(lines.size(), 1u + 2u + 5u);  // the method, two periods, trend and 2 x 2 terms
    EXPECT_EQ(lines[1].rfind("sig_p1: formal ", 0), 0u) << lines[1];
    std::string expected = plainReport;
    for (const std::string& line : lines) expected += line + "\r\n";
    EXPECT_EQ(report, expected);
    std::vector<std::string> messages = plain.Outcome.Messages;
    messages.insert(messages.end() - 1, lines.begin(), lines.end());
    EXPECT_EQ(done.Outcome.Messages, messages);
  }
}

}  // namespace
}  // namespace zet::session
