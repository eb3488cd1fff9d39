#include "analysis/method_scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "analysis/method_report.h"
#include "analysis/periodogram_summary.h"

namespace zet::analysis {
namespace {

TEST(MethodScan, ParsesTheMethodOptionsOrSaysWhyNot) {
  const struct {
    MethodFields Fields;
    const char* Refusal;  // "" when parsed
  } cases[] = {
      {{"pdm", "12", "3", "", false}, ""},
      {{"bls", "10", "1", "0.05,0.1, 0.2", true}, ""},
      {{"ls", "10", "1", "", false}, ""},
      {{"LS", "10", "1", "", false}, "--method: ls, pdm, bls or aov"},
      {{"pdm", "1.5", "1", "", false}, "--bins: \"1.5\" is not an integer"},
      {{"pdm", "10", "", "", false}, "--covers: \"\" is not an integer"},
      {{"bls", "10", "1", "0.05;0.1", false}, "--durations: \"0.05;0.1\" is not a number"},
      {{"bls", "10", "1", "0.05,", false}, "--durations: \"\" is not a number"},
  };
  for (const auto& c : cases) {
    std::string refusal;
    const std::optional<MethodSettings> parsed = ParseMethodFields(c.Fields, refusal);
    EXPECT_EQ(refusal, c.Refusal) << c.Fields.Method << " " << c.Fields.Durations;
    EXPECT_EQ(parsed.has_value(), std::string(c.Refusal).empty());
  }
  std::string refusal;
  const MethodSettings bls = *ParseMethodFields({"bls", "10", "1", "0.05,0.1, 0.2", true}, refusal);
  EXPECT_EQ(bls.Method, PeriodMethod::Bls);
  EXPECT_EQ(bls.Bls.Durations, (std::vector<Real>{0.05L, 0.1L, 0.2L}));
  EXPECT_FALSE(bls.Bls.Magnitudes);
  const MethodSettings pdm = *ParseMethodFields({"pdm", "12", "3", "", false}, refusal);
  EXPECT_EQ(pdm.Pdm.Bins, 12);
  EXPECT_EQ(pdm.Pdm.Covers, 3);
  EXPECT_TRUE(pdm.Bls.Magnitudes);
}

// The one check of the dialog and of zet-batch: least squares ignores the other fields, the others
// search channel 1 of one light curve only and must fit the grid.
TEST(MethodScan, TheMethodFieldsAreCheckedAgainstTheGridAndTheChannels) {
  PeriodogramSettings grid;
  grid.MinPeriod = 0.2;
  grid.MaxPeriod = 1;
  const struct {
    MethodFields Fields;
    bool BatchMode, AllChannels;
    const char* Refusal;  // "" when accepted
  } cases[] = {
      {{"ls", "x", "", "0.5", false}, true, true, ""},
      {{"pdm", "8", "2", "", false}, false, false, ""},
      {{"bls", "10", "1", "0.02,0.2", false}, false, false, ""},
      {{"pdm", "x", "1", "", false}, true, false, "--bins: \"x\" is not an integer"},
      {{"pdm", "8", "2", "", false}, true, false, "pdm searches channel 1 only"},
      {{"aov", "10", "1", "", false}, false, true, "aov searches channel 1 only"},
      {{"pdm", "1001", "1", "", false}, false, false, "--bins: 2 to 1000 phase bins"},
      {{"bls", "10", "1", "", false}, false, false, "--durations: at least one duration"},
      {{"bls", "10", "1", "0.02,0.21", false}, false, false, "exceed the shortest period 0.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fields.Method + " " + c.Fields.Bins + " " + c.Fields.Durations);
    std::string refusal;
    const std::optional<MethodSettings> method =
        CheckMethodFields(c.Fields, grid, c.BatchMode, c.AllChannels, refusal);
    EXPECT_EQ(method.has_value(), std::string(c.Refusal).empty());
    EXPECT_NE(refusal.find(c.Refusal), std::string::npos) << refusal;
    if (method) {
      EXPECT_EQ(method->Method, *PeriodMethodNamed(c.Fields.Method));
      EXPECT_EQ(refusal, "");
    }
  }
}

TEST(MethodScan, JoinedSummariesKeepTheirSharedHeader) {
  const std::string pdm = MethodSummaryHeader(PeriodMethod::Pdm);
  const std::string aov = MethodSummaryHeader(PeriodMethod::Aov);
  std::string error;
  EXPECT_EQ(MergedSummaryHeader({pdm, "1 a", pdm, "2 b"}, error), pdm);
  EXPECT_EQ(MergedSummaryHeader({"1 a", "2 b"}, error), std::string(SummaryHeader));
  EXPECT_EQ(MergedSummaryHeader({SummaryHeader, "1 a"}, error), std::string(SummaryHeader));
  EXPECT_FALSE(MergedSummaryHeader({pdm, "1 a", aov, "2 b"}, error));
  EXPECT_EQ(error.rfind("the summaries are of different methods: ", 0), 0u) << error;
  EXPECT_EQ(MethodSummaryHeader(PeriodMethod::LeastSquares), SummaryHeader);
}

// Told of every piece of the grid, a search gives the numbers it gives untold; stopped, it says so.
TEST(MethodScan, ProgressSeesEveryPieceAndStops) {
  constexpr int Rows = 300;
  table::ObservationTable table;
  table.ReserveRows(Rows);
  table.UseChannel(1);
  table.RowCount = Rows;
  table.ChannelCount = table.ShownChannels = 1;
  for (int r = 1; r <= Rows; ++r) {
    table.Time[r] = 2455000 + 20.0L * r / Rows;
    table.Channels[1].Value[r] = 12 + std::fmod(20.0L * r / Rows / 0.7L, 1.0L);
    table.Channels[1].PointFlag[r] = 1;
  }
  PeriodogramSettings settings;
  settings.MinPeriod = 0.3L;
  settings.MaxPeriod = 2;
  settings.FrequencyCount = 3000;
  for (const PeriodMethod m : {PeriodMethod::Pdm, PeriodMethod::Bls}) {
    MethodSettings method;
    method.Method = m;
    method.Bls.Durations = {0.05L, 0.1L};
    const MethodScanResult untold =
        RunMethodScan(table, {1, Rows}, FitSettings{}, settings, method, {3});
    std::atomic<int> calls{0}, last{-1};
    const MethodScanResult told = RunMethodScan(table, {1, Rows}, FitSettings{}, settings, method,
                                                {3}, [&](int done, int total) {
                                                  ++calls;
                                                  if (done == total) last = total;
                                                  return true;
                                                });
    ASSERT_FALSE(told.Stopped);
    EXPECT_EQ(told.Statistic, untold.Statistic);
    EXPECT_GT(last, 0);
    EXPECT_EQ(calls, last + 1);
    if (m == PeriodMethod::Bls) {
      // Two points, one dip: at the period of their distance no box holds only one of them.
      table::ObservationTable two;
      two.ReserveRows(2);
      two.UseChannel(1);
      two.RowCount = 2;
      two.ChannelCount = two.ShownChannels = 1;
      for (int r = 1; r <= 2; ++r) {
        two.Time[r] = 2455000 + r;
        two.Channels[1].Value[r] = 10 + r;
        two.Channels[1].PointFlag[r] = 1;
      }
      PeriodogramSettings one = settings;
      one.MinPeriod = 0.9999999L;
      one.MaxPeriod = 1;
      one.FrequencyCount = 1;
      EXPECT_EQ(RunMethodScan(two, {1, 2}, FitSettings{}, one, method, {1}).NotComputed,
                "no box has points both in it and out of it");
    }
    const MethodScanResult stopped =
        RunMethodScan(table, {1, Rows}, FitSettings{}, settings, method, {3},
                      [](int done, int) { return done < 2; });
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_EQ(stopped.NotComputed, "stopped");
  }
}

}  // namespace
}  // namespace zet::analysis
