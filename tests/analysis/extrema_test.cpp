#include "analysis/extrema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "analysis/polynomial_fit.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "fit_table.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::analysis {
namespace {

using zet::testing::Near;

FitSettings TrendModel(int degree) {
  FitSettings s;
  s.PolynomialDegree = degree;
  s.TrigDegree = {0, 0, 0};
  return s;
}

// y = (t - 5)^2 at t = 0..10: the coarse search already lands on the sample t = 5, and the
// refinement keeps it.
TEST(Extrem, SampledParabolaGivesItsVertex) {
  auto table = MakeTable(EvenTimes(11, 0, 1), {[](Real t) { return (t - 5) * (t - 5); }});
  FitSettings s = TrendModel(2);
  NormalSystem system;
  RunFit(table, {1, 11}, 1, s, system);
  EXPECT_TRUE(Near(Smooth_p(s, system, 7), 4, 1e-15L));
  const TrendDerivatives d = Smooth_p1(s, system, 7);
  EXPECT_TRUE(Near(d.D1, 4, 1e-15L));
  EXPECT_TRUE(Near(d.D2, 2, 1e-15L));
  const auto timed = Extrem(table, {1, 11}, s, system);
  ASSERT_TRUE(timed);
  EXPECT_TRUE(Near(timed->Extremum.T_ext, 5, 1e-15L));
  EXPECT_TRUE(Near(timed->Extremum.Y_ext, 0, 1e-15L));
  EXPECT_TRUE(Near(timed->Extremum.SigmaT, 0, 1e-9L));
  EXPECT_EQ(timed->Line.substr(0, 6),
            "2   "
            "  ");
  EXPECT_NE(timed->Line.find("5.00000"), std::string::npos) << timed->Line;
  EXPECT_EQ(timed->ErrLine, "   err=none");
}

// Noiseless sinusoids: a maximum and a minimum at known times. The refinement halves its
// distance to the vertex ten times from within half a sample step (h / 100).
TEST(Extrem, NoiselessSinusoidGivesItsMaximumAndMinimum) {
  const Real period = 0.8L;
  auto curve = [&](Real t) { return 10 - 0.3L * std::sin(TwoPi / period * (t - 2455000)); };
  auto table = MakeTable(EvenTimes(400, 2455000, 0.004L), {curve});
  struct Case {
    RowRange Rows;
    Real Expected;  // minimum of the value at phase 0.25, maximum at 0.75
    bool Maximum;
  };
  // Windows symmetric about the vertex, so the polynomial's own error does not move it.
  const Case cases[] = {{{30, 72}, 2455000.2L, false}, {{126, 176}, 2455000.6L, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Maximum ? "maximum" : "minimum");
    for (int degree : {4, 6}) {
      FitSettings s = TrendModel(degree);
      s.VisibleRowsOnly = true;
      NormalSystem system;
      RunFit(table, c.Rows, 1, s, system);
      const auto timed = Extrem(table, c.Rows, s, system);
      ASSERT_TRUE(timed);
      const Real h = (table.Time[c.Rows.Last] - table.Time[c.Rows.First]) / 2;
      EXPECT_TRUE(Near(timed->Extremum.T_ext, c.Expected, h / 100 / 1024 + 1e-7L));
      EXPECT_TRUE(
          Near(timed->Extremum.Y_ext, c.Maximum ? 10.3L : 9.7L, degree == 4 ? 1e-4L : 1e-6L));
    }
  }
}

// A vertex between samples: each round of the refinement steps -d1 / (2 d2), half the way to the
// vertex, so ten rounds leave 1/1024 of the coarse sample's distance.
TEST(Extrem, RefinementHalvesTheDistanceTenTimes) {
  const Real vertex = 5.013L;
  auto table =
      MakeTable(EvenTimes(11, 0, 1), {[&](Real t) { return 2 - (t - vertex) * (t - vertex); }});
  FitSettings s = TrendModel(2);
  NormalSystem system;
  RunFit(table, {1, 11}, 1, s, system);
  const auto timed = Extrem(table, {1, 11}, s, system);
  ASSERT_TRUE(timed);
  EXPECT_TRUE(Near(timed->Extremum.T_ext, vertex + (5 - vertex) / 1024, 1e-13L));
  EXPECT_TRUE(Near(timed->Extremum.Y_ext, 2, 1e-9L));
}

TEST(Extrem, FlatFitTimesNothing) {
  auto table = MakeTable(EvenTimes(20, 0, 1), {[](Real) { return 3.25L; }});
  FitSettings s = TrendModel(2);
  NormalSystem system;
  RunFit(table, {1, 20}, 1, s, system);
  EXPECT_FALSE(Extrem(table, {1, 20}, s, system));
  // No fit of this degree: nothing either.
  FitSettings unfitted = TrendModel(2);
  EXPECT_FALSE(Extrem(table, {1, 20}, unfitted, system));
}

TEST(MostPreciseDegree, SmallestSigmaTWithTheLowerDegreeOnTies) {
  auto of = [](std::initializer_list<Real> sigmas) {
    std::vector<LocalExtremum> list;
    for (Real s : sigmas) list.push_back({0, s, 0, 0});
    return MostPreciseDegree(list);
  };
  EXPECT_EQ(of({}), -1);
  EXPECT_EQ(of({0.1L, 0.1L}), 0);  // degrees 2 and 3 equal: 2
  EXPECT_EQ(of({0.2L, 0.1L, 0.3L}), 1);
  EXPECT_EQ(of({0.2L, 0.05L, 0.05L, 0.07L}), 1);
}

TEST(CycleValues, CycleTenPointSeven) {
  const PhaseElements elements = MakePhaseElements(2, 100, 0);
  const CycleValues v = CycleValuesOf(elements, 100 + 10.7L * 2);
  EXPECT_TRUE(Near(v.Cycle, 10.7L, 1e-15L));
  EXPECT_EQ(v.E, 11);
  EXPECT_TRUE(Near(v.OMinusC, -0.3L * 2, 1e-14L));
  EXPECT_TRUE(Near(v.Phase, -0.3L, 1e-15L));
  EXPECT_EQ(CycleLine(v, 0.001L, 2), "Cycle=11 O-C=-0.60000  Phase=-0.30000 + -0.00050");
  EXPECT_EQ(CycleLine(CycleValuesOf(elements, 100 - 0.4L * 2), 0, 2).substr(0, 8), "Cycle=0 ");
  // Halves go to the even cycle.
  EXPECT_EQ(CycleValuesOf(elements, 105).E, 2);
  EXPECT_EQ(CycleValuesOf(elements, 107).E, 4);
  // A quadratic ephemeris: O-C against T0 + P E + Q E^2.
  const PhaseElements quadratic = MakePhaseElements(2, 100, 0.001L);
  const Real t = 100 + 2 * 20 + 0.001L * 400 + 0.05L;
  EXPECT_TRUE(Near(CycleValuesOf(quadratic, t).OMinusC, 0.05L, 1e-12L));
  EXPECT_EQ(CycleValuesOf(quadratic, t).E, 20);
}

// The cycle shown and written is the one the O-C is measured from, on both sides of a whole
// cycle and for negative cycles: T0 + P E + O-C gives the time back.
TEST(CycleValues, TheWrittenCycleIsTheOneOfTheOMinusC) {
  const PhaseElements elements = MakePhaseElements(0.7L, 2450000.25L, 0);
  for (const Real c : {2.99961L, 3.00042L, 0.49L, 0.51L, -0.9997L, -3.6L, 12.5L, 17.4999L}) {
    const CycleValues v = CycleValuesOf(elements, elements.T0 + c * elements.P);
    const std::string line = CycleLine(v, 0, elements.P);
    const std::string shown = line.substr(6, line.find(' ') - 6);
    const long cycle = std::stol(shown);
    EXPECT_TRUE(
        Near(elements.T0 + elements.P * cycle + v.OMinusC, elements.T0 + c * elements.P, 1e-9L))
        << "c = " << static_cast<double>(c) << ": " << line;
    EXPECT_LE(std::fabs(v.OMinusC), elements.P / 2 + 1e-12L) << line;
  }
}

class ChooseTest : public ::testing::Test {
 protected:
  zet::testing::TempDir dir_;
};

TEST_F(ChooseTest, BestAccuracyTriesDegreesTwoToSevenAndReportsTheBest) {
  const Real period = 0.8L;
  auto curve = [&](Real t) {
    const Real x = t - 2455000;
    return 10 - 0.3L * std::sin(TwoPi / period * x) + 0.002L * std::sin(977 * x * x);
  };
  auto table = MakeTable(EvenTimes(400, 2455000, 0.004L), {curve});
  FitSettings s = TrendModel(0);
  s.TrigDegree = {1, 2, 0};
  NormalSystem system;
  LocalFitRequest request;
  request.Rows = {30, 71};
  request.ShowPhases = true;
  request.WriteToFile = true;
  request.Elements = MakePhaseElements(period, 2455000 - 0.1L, 0);
  const LocalFitOutcome outcome = choose_p(table, request, s, system);
  ASSERT_TRUE(outcome.Best);
  EXPECT_EQ(s.TrigDegree, (std::array<int, 3>{0, 0, 0}));
  EXPECT_TRUE(s.VisibleRowsOnly);
  EXPECT_EQ(s.PolynomialDegree, outcome.BestDegree);
  // Header, 6 degrees of two lines each, "The best:", the best again, the cycle line.
  ASSERT_EQ(outcome.Lines.size(), 2u + 12 + 1 + 2 + 1);
  EXPECT_EQ(outcome.Lines[0], "42 points from 30  to  71");
  EXPECT_EQ(outcome.Lines[14], "The best:");
  EXPECT_EQ(outcome.Lines[15], outcome.Best->Line);
  EXPECT_EQ(outcome.Lines[15].substr(0, 1), std::to_string(outcome.BestDegree));
  // The best line is the one of the smallest SigmaT among the six.
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(outcome.Lines[2 + 2 * k].substr(0, 1), std::to_string(2 + k));
  EXPECT_TRUE(Near(outcome.Cycle.Cycle, 0.375L, 0.01L));
  EXPECT_EQ(outcome.Lines.back().substr(0, 15), "Cycle=0 O-C=0.3");
  const std::string expectedTail =
      "\n   err=none       0  " + base::FixedText(outcome.Cycle.OMinusC, 8, 5) + "  " +
      base::FixedText(outcome.Cycle.Phase, 8, 5) + "  " +
      base::FixedText(outcome.Best->Extremum.SigmaT / period, 7, 5) + "\r\n";
  EXPECT_EQ(outcome.ExtRecord, outcome.Best->Line + expectedTail);

  // A fixed order fits that degree only.
  request.Choice = DegreeChoice::Fixed;
  request.FixedDegree = 5;
  request.WriteToFile = false;
  request.ShowPhases = false;
  const LocalFitOutcome fixed = choose_p(table, request, s, system);
  ASSERT_EQ(fixed.Lines.size(), 2u + 2 + 1 + 2);
  EXPECT_EQ(fixed.BestDegree, 5);
  EXPECT_EQ(fixed.ExtRecord, "");
}

// A trend without an extremum between the interval's edges (one rising, one falling, a
// maximum left of the data) keeps its edge time, and says so in the memo, the note and the
// record; an extremum inside says nothing.
TEST_F(ChooseTest, AnIntervalWithoutAnInnerExtremumIsNoted) {
  struct Case {
    std::function<Real(Real)> Curve;
    bool Inner;
  };
  const Case cases[] = {
      {[](Real t) { return 2 + 0.01L * (t - 20) * (t - 20); }, false},
      {[](Real t) { return 2 - 0.3L * (t + 4) - 0.02L * (t + 4) * (t + 4); }, false},
      {[](Real t) { return 2 + 0.05L * (t - 7.3L) * (t - 7.3L); }, true},
  };
  for (const Case& c : cases) {
    auto table = MakeTable(EvenTimes(30, 0, 0.5L), {c.Curve});
    FitSettings s = TrendModel(0);
    NormalSystem system;
    LocalFitRequest request;
    request.Rows = {4, 27};
    request.Choice = DegreeChoice::Fixed;
    request.FixedDegree = 3;
    request.WriteToFile = true;
    const LocalFitOutcome outcome = choose_p(table, request, s, system);
    ASSERT_TRUE(outcome.Best);
    EXPECT_EQ(outcome.Best->Inner, c.Inner);
    const Real t = outcome.Best->Extremum.T_ext;
    EXPECT_EQ(t > table.Time[4] && t < table.Time[27], c.Inner);
    if (c.Inner) {
      EXPECT_EQ(outcome.Note, "");
      EXPECT_EQ(outcome.ExtRecord.find("no extremum"), std::string::npos);
      continue;
    }
    EXPECT_EQ(outcome.Note,
              "no extremum inside rows 4 to 27: the time is at or beyond the edge of the "
              "interval");
    EXPECT_EQ(outcome.Lines.back(), outcome.Note);
    const std::string head = outcome.Best->Line + "\n" + outcome.Best->ErrLine + "  ";
    const std::string tail = "  " + outcome.Note + "\r\n";
    EXPECT_EQ(outcome.ExtRecord.substr(0, head.size()), head);
    ASSERT_GT(outcome.ExtRecord.size(), tail.size());
    EXPECT_EQ(outcome.ExtRecord.substr(outcome.ExtRecord.size() - tail.size()), tail);
  }
}

TEST_F(ChooseTest, ExtremumFileNameAndAppending) {
  EXPECT_EQ(ExtremumFileOf("/data/star.dat"), "/data/star.ext");
  EXPECT_EQ(ExtremumFileOf("ab"), "ext");
  const std::string file = dir_ / "star.ext";
  AppendExtremumFile(file, std::string(ExtremumFileHeader) + "\r\n");
  AppendExtremumFile(file, "record\r\n");
  EXPECT_EQ(base::ReadFileText(file, 4096),
            "nP     t_extremum    +/-    m_extremum    +/-      sig_0     sig_xc    Cycle  O-C    "
            "   Phase     +/-\r\nrecord\r\n");
}

TEST_F(ChooseTest, IntervalsAreReadFromThePointList) {
  const std::string file = dir_.Write("star.da!",
                                      "12 2455000.12345 40 2455000.50000\r\n"  // keys 9 then 0
                                      "50 2455001.00000\r\n"           // a lone 0: no interval
                                      "60 2455001.1 55 2455001.0\r\n"  // last before first
                                      "70 2455002.0 90 2455002.5 rest\n"
                                      "95 x 99 y\r\n"
                                      "\r\n"
                                      "96 2455003 120 2455004\r\n");  // past the rows
  const IntervalList list = ReadExtremumIntervals(file, 100);
  ASSERT_EQ(list.Intervals.size(), 2u);
  EXPECT_EQ(list.Intervals[0].First, 12);
  EXPECT_EQ(list.Intervals[0].Last, 40);
  EXPECT_EQ(list.Intervals[1].First, 70);
  EXPECT_EQ(list.Intervals[1].Last, 90);
  EXPECT_EQ(list.Skipped, 4);
}

TEST(TakeEpochAndPeriod, FieldsThatParseAndDifferReplaceTheElements) {
  struct Case {
    const char* Epoch;
    const char* Period;
    bool Changed;
    Real T0, P;
  };
  const Case cases[] = {
      {"100", "2", false, 100, 2}, {"101,5", "2", true, 101.5L, 2}, {"100", "2.5", true, 100, 2.5L},
      {"x", "0", false, 100, 2},   {"x", "3", true, 100, 3},        {"99", "-1", true, 99, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Epoch) + " " + c.Period);
    PhaseElements e = MakePhaseElements(2, 100, 0.5L);
    EXPECT_EQ(TakeEpochAndPeriod(c.Epoch, c.Period, e), c.Changed);
    EXPECT_EQ(e.T0, c.T0);
    EXPECT_EQ(e.P, c.P);
    EXPECT_EQ(e.Q, 0.5L);
    EXPECT_EQ(e.TwoQOverP, 2 * 0.5L / c.P);
  }
}

}  // namespace
}  // namespace zet::analysis
