#include "analysis/ephemeris.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

#include "support/near.h"

namespace zet::analysis {
namespace {

using table::ObservationTable;
using testing::Near;

// P, T0, Q and Time go in; Cycle and Phase are expected back. Cycle is signed and counts from T0,
// while Phase is its distance above the next lower whole number: t = 9.5 with P = 2 and T0 = 10
// gives cycle -0.25 and phase 0.75.
struct CycleCase {
  const char* Name;
  Real P, T0, Q;
  Real Time;
  Real Cycle;
  Real Phase;
};

// E and phase of a time; the quadratic rows take t = T0 + P E + Q E^2 for a chosen E.
const CycleCase CycleCases[] = {
    {"linear 2.25 cycles", 2, 10, 0, 10 + 2.25L * 2, 2.25L, 0.25L},
    {"a quarter before T0", 2, 10, 0, 10 - 0.25L * 2, -0.25L, 0.75L},
    {"at T0", 2, 10, 0, 10, 0, 0},
    {"whole cycles before T0", 2, 10, 0, 10 - 3 * 2, -3, 0},
    {"Julian dates", 0.3L, 2455000.1L, 0, 2455000.1L + 0.3L * 7.6L, 7.6L, 0.6L},
    {"quadratic, series side", 1, 0, 0.001L, 3.25L + 0.001L * 3.25L * 3.25L, 3.25L, 0.25L},
    {"quadratic, closed form", 1, 0, 0.001L, 10.5L + 0.001L * 10.5L * 10.5L, 10.5L, 0.5L},
    {"quadratic, negative Q", 1, 0, -0.001L, 10.25L - 0.001L * 10.25L * 10.25L, 10.25L, 0.25L},
    {"quadratic, before T0", 1, 5, 0.002L, 5 - 2.5L + 0.002L * 6.25L, -2.5L, 0.5L},
    // Past the turning point E = -P / 2Q (= 32 here, at t = 16) no cycle has this time.
    {"beyond the turning point", 1, 0, -0.015625L, 20, 32, 0},
};

// With P = 1 and T0 = 0 the quadratic solution depends on a = 4 Q t. The rows for E = 3.25 and E =
// 10.5 have a of about 0.013 and 0.042, so they lie on either side of the 0.035 used in the switch
// test below.
TEST(CycleOf, EdgeCasesGiveTheirCycleAndPhase) {
  for (const CycleCase& c : CycleCases) {
    const PhaseElements e = MakePhaseElements(c.P, c.T0, c.Q);
    EXPECT_TRUE(Near(CycleOf(e, c.Time), c.Cycle, 1e-9L)) << c.Name;
    EXPECT_TRUE(Near(PhaseOf(e, c.Time), c.Phase, 1e-9L)) << c.Name;
  }
}

// Phases belong to [0, 1), so a result that rounds up to 1 has to come back as 0. An infinite time
// or a zero period has no cycle number, and 0 is expected there too instead of a NaN.
TEST(PhaseOf, StaysBelowOneAndIsZeroWithoutACycle) {
  const PhaseElements e = MakePhaseElements(1, 0, 0);
  // -1e-20 lifted by one rounds to exactly 1 in extended precision.
  EXPECT_EQ(PhaseOf(e, -1e-20L), 0);
  EXPECT_EQ(PhaseOf(e, std::numeric_limits<Real>::infinity()), 0);
  EXPECT_EQ(PhaseOf(MakePhaseElements(0, 0, 0), 3.3L), 0);
}

// Both functions give E = (sqrt(1 + a) - 1) / b, one directly and one by expanding the root in
// powers of a. Both signs of a and b are tried, since the sign decides whether the omitted term
// adds to E or takes from it.
TEST(QuadraticCycle, SeriesAndClosedFormAgreeAtTheSwitch) {
  // The series stops at a^9; its first omitted term, -2431/262144 a^10 / b, is 1.5e-15 of E at
  // |a| = 0.035. With that term added the two agree to the next one, 5e-17 of E.
  for (Real b : {0.002L, -0.004L, 1e-7L})
    for (Real a : {0.035L, -0.035L}) {
      const Real closed = QuadraticCycleClosedForm(a, b);
      const Real series = QuadraticCycleSeries(a, b);
      const Real omitted = -2431.0L / 262144 * std::pow(a, 10) / b;
      // The bound of 2e-15 leaves just enough room for the omitted term of 1.5e-15. The tighter
      // bound on the next check would fail if a series coefficient were slightly wrong, even where
      // this one still passed.
      EXPECT_TRUE(Near(series, closed, std::fabs(closed) * 2e-15L)) << static_cast<double>(a);
      EXPECT_TRUE(Near(series + omitted, closed, std::fabs(closed) * 1e-16L))
          << static_cast<double>(a) << " " << static_cast<double>(b);
    }
}

TEST(QuadraticCycle, SolvesTheEphemerisWhereTheClosedFormCancels) {
  // E = 1 with Q = 1e-12: a is 4e-12, where sqrt(1 + a) - 1 keeps only a few digits.
  const PhaseElements e = MakePhaseElements(1, 0, 1e-12L);
  // The time is P E + Q E^2 = 1 + 1e-12 for E = 1. A tolerance of 1e-18 is a few units in the last
  // place of an 80-bit extended number, so a result through the cancelling root could not meet it.
  EXPECT_TRUE(Near(CycleOf(e, 1 + 1e-12L), 1, 1e-18L));
  EXPECT_EQ(e.TwoQOverP, 2e-12L);
}

// P, T0 and Q are compared only for accepted input, so refused rows just carry zeros. The shown
// texts are compared in both outcomes, because the fields are normalised even when they are
// refused.
struct FieldCase {
  LightElementFields Typed;
  bool Accepted;
  Real P, T0, Q;
  const char* ShownPeriod;
  const char* ShownEpoch;
};

const FieldCase FieldCases[] = {
    {{"-0.25", "0", "0"}, true, 4, 0, 0, "-0.25", "0"},
    {{"3,5", "2455000,123", "0"}, true, 3.5L, 2455000.123L, 0, "3.5", "2455000.123"},
    {{"1.2 d", "x12.5", "1e-5"}, true, 1.2L, 12.5L, 1e-5L, "1.2", "12.5"},
    // The epoch keeps no sign: only P's leading minus stays.
    {{"2", "-7.5", "0"}, true, 2, 7.5L, 0, "2", "7.5"},
    {{"0", "1", "0"}, false, 0, 0, 0, "0", "1"},
    {{"abc", "1", "0"}, false, 0, 0, 0, "", "1"},
    {{"1", "1", "q"}, false, 0, 0, 0, "1", "1"},
    {{"1-2", "1", "0"}, true, 12, 1, 0, "12", "1"},
    // Periods within the fit's range only, a frequency's period too.
    {{"0.000001", "1", "0"}, true, 1e-6L, 1, 0, "0.000001", "1"},
    {{"1000000000", "1", "0"}, true, 1e9L, 1, 0, "1000000000", "1"},
    {{"0.0000009", "1", "0"}, false, 0, 0, 0, "0.0000009", "1"},
    {{"1000000001", "1", "0"}, false, 0, 0, 0, "1000000001", "1"},
    {{"-0.0000000001", "1", "0"}, false, 0, 0, 0, "-0.0000000001", "1"},
};

TEST(ParseLightElementFields, NormalisesAndReadsTheFields) {
  for (const FieldCase& c : FieldCases) {
    const auto result = ParseLightElementFields(c.Typed, '.');
    const std::string name = c.Typed.Period + "|" + c.Typed.Epoch + "|" + c.Typed.Quadratic;
    const auto* accepted = std::get_if<LightElementsAccepted>(&result);
    // A wrong verdict has to end the test here, because the lines below read the alternative of
    // the variant that this verdict implies.
    ASSERT_EQ(accepted != nullptr, c.Accepted) << name;
    const LightElementFields& shown =
        accepted ? accepted->Shown : std::get<LightElementsRefused>(result).Shown;
    EXPECT_EQ(shown.Period, c.ShownPeriod) << name;
    EXPECT_EQ(shown.Epoch, c.ShownEpoch) << name;
    if (!accepted) continue;
    // P and Q are double precision, widened; T0 is extended.
    EXPECT_EQ(accepted->Elements.P, static_cast<Real>(static_cast<double>(c.P))) << name;
    EXPECT_EQ(accepted->Elements.T0, c.T0) << name;
    EXPECT_EQ(accepted->Elements.Q, static_cast<Real>(static_cast<double>(c.Q))) << name;
    // Exact equality holds only if the quotient is formed from the widened doubles stored in
    // Elements, not from the extended values of the typed text.
    EXPECT_EQ(accepted->Elements.TwoQOverP, 2 * accepted->Elements.Q / accepted->Elements.P);
  }
}

// Point and comma are both understood as typed, whichever separator is in use; the separator
// affects only the text shown back. Here "0.5" is rewritten to "0,5" while "1,25" stays and still
// reads as 1.25.
TEST(ParseLightElementFields, ShowsTheSeparatorInUse) {
  const auto result = ParseLightElementFields({"0.5", "1,25", "0"}, ',');
  const auto* accepted = std::get_if<LightElementsAccepted>(&result);
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->Shown.Period, "0,5");
  EXPECT_EQ(accepted->Shown.Epoch, "1,25");
  EXPECT_EQ(accepted->Elements.T0, 1.25L);
}

// A phase curve repeats after 1, so the first period becomes 1 and its angular frequency 2 pi,
// with the trend and the other two periods switched off. The settings are overwritten in place,
// and the returned copy is the only way back to them.
TEST(SwitchToPhaseFit, FitsPeriodOneInPhaseAndGivesTheSettingsBack) {
  FitSettings s;
  s.PolynomialDegree = 3;
  s.TrigDegree = {0, 2, 1};
  s.Period = {2.5L, 3, 7};
  s.AngularFrequency = {TwoPi / 2.5L, TwoPi / 3, TwoPi / 7};
  const FitSettings before = s;
  const SavedFitSettings saved = SwitchToPhaseFit(s);
  EXPECT_EQ(s.PolynomialDegree, 0);
  EXPECT_EQ(s.TrigDegree, (std::array<int, 3>{1, 0, 0}));
  EXPECT_EQ(s.AngularFrequency[0], TwoPi);
  EXPECT_EQ(s.Period[0], 1);
  RestoreFitSettings(s, saved);
  EXPECT_EQ(s.PolynomialDegree, before.PolynomialDegree);
  EXPECT_EQ(s.TrigDegree, before.TrigDegree);
  EXPECT_EQ(s.Period, before.Period);
  EXPECT_EQ(s.AngularFrequency, before.AngularFrequency);

  // A first degree of 3 is kept, whereas the 0 above was raised to 1: the phase fit needs at least
  // one harmonic of the first period.
  s.TrigDegree = {3, 1, 1};
  SwitchToPhaseFit(s);
  EXPECT_EQ(s.TrigDegree, (std::array<int, 3>{3, 0, 0}));
}

// Seven rows, two channels, an absent cell, error values; times chosen for equal phases (1 and 3
// with P = 2, T0 = 0.5), a phase of exactly 0.5 (t = 1.5) and one just above it.
struct FoldFixture {
  ObservationTable Table;
  // Phase is the fractional part of (t - 0.5) / 2, which gives the seven rows 0.05, 0.25, 0.5,
  // 0.5000001, 0.85, 0.25 and 0.45.
  PhaseElements Elements = MakePhaseElements(2, 0.5L, 0);
  FoldFixture() {
    const Real times[] = {0.6L, 1, 1.5L, 1.5000002L, 2.2L, 3, 3.4L};
    Table.RowCount = 7;
    Table.ChannelCount = Table.ShownChannels = 2;
    Table.ReserveRows(7);
    for (int c = 1; c <= 2; ++c) Table.UseChannel(c);
    for (int r = 1; r <= 7; ++r) {
      Table.Time[r] = times[r - 1];
      for (int c = 1; c <= 2; ++c) {
        // The value encodes its origin, channel 2 row 3 being 23, so a test can tell after sorting
        // which row a copy came from.
        Table.Channels[c].Value[r] = 10 * c + r;
        Table.SetPresent(r, c, true);
      }
    }
    Table.SetPresent(4, 2, false);
    Table.ErrorPairsOn = true;
    // Eight entries for seven rows, as entry 0 is unused; the outer index 0 is likewise left at
    // zeros.
    Table.ErrorValues.assign(2, std::vector<double>(8, 0.0));
    for (int r = 1; r <= 7; ++r) Table.ErrorValues[1][r] = 0.01 * r;
  }
};

// Phases up to 0.5 get their twin one cycle later and larger ones get it one cycle earlier, so the
// 14 rows span (-0.5, 1.5]. Each half holds every point once and in the same order, which puts the
// twin of row r at r + 7.
TEST(FoldIntoPhases, DoublesEveryPointIntoSortedBandsWithTwinsHalfApart) {
  FoldFixture f;
  int cursor = 6;
  const Real cursorTime = f.Table.Time[6];
  ASSERT_TRUE(FoldIntoPhases(f.Table, f.Elements, cursor));
  ObservationTable& t = f.Table;
  ASSERT_EQ(t.RowCount, 14);
  // The cursor has to follow its point through the sort and land on the copy with the true phase,
  // not on the one moved by a cycle.
  EXPECT_EQ(t.SavedTime[cursor], cursorTime);
  EXPECT_TRUE(t.Time[cursor] >= 0 && t.Time[cursor] < 1);
  for (int r = 1; r < 14; ++r) EXPECT_LE(t.Time[r], t.Time[r + 1]) << r;
  for (int r = 1; r <= 7; ++r) {
    const int twin = r + 7;
    // The times 1 and 3 share phase 0.25, so this also requires ties to be ordered alike in both
    // halves; otherwise row r + 7 could hold the other point.
    EXPECT_EQ(t.SavedTime[r], t.SavedTime[twin]) << r;
    EXPECT_TRUE(Near(std::fabs(t.Time[twin] - t.Time[r]), 1, 1e-15L)) << r;
    for (int c = 1; c <= 2; ++c) {
      EXPECT_EQ(t.Channels[c].Value[r], t.Channels[c].Value[twin]) << r;
      EXPECT_EQ(t.Present(r, c), t.Present(twin, c)) << r;
    }
    EXPECT_EQ(t.ErrorValues[1][r], t.ErrorValues[1][twin]) << r;
  }
  // Every copy carries its own row's values and error.
  for (int r = 1; r <= 14; ++r) {
    // Channel 1 stores 10 + row, so taking 10 away gives the original row, whose error was 0.01
    // times that number.
    const int source =
        static_cast<int>(std::lround(static_cast<double>(t.Channels[1].Value[r]))) - 10;
    EXPECT_EQ(t.ErrorValues[1][r], 0.01 * source) << r;
  }
  // Phase 0.5 has its twin at 1.5, phase 0.5000001 at -0.4999999.
  int halfRows = 0;
  for (int r = 1; r <= 14; ++r) {
    if (t.SavedTime[r] == 1.5L) {
      ++halfRows;
      EXPECT_TRUE(Near(t.Time[r], 0.5L, 1e-15L) || Near(t.Time[r], 1.5L, 1e-15L)) << r;
    }
    if (t.SavedTime[r] == 1.5000002L) {
      EXPECT_TRUE(Near(t.Time[r], -0.4999999L, 1e-15L) || Near(t.Time[r], 0.5000001L, 1e-15L)) << r;
    }
  }
  EXPECT_EQ(halfRows, 2);
}

TEST(FoldIntoPhases, RoundTripGivesBackTheTableAndKeepsADeletionMadeWhileFolded) {
  FoldFixture f;
  // Folding rewrites the table in place, so the values to compare with are copied out first.
  const ObservationTable before = [&] {
    ObservationTable copy;
    copy.Time = f.Table.Time;
    copy.RowCount = f.Table.RowCount;
    copy.Channels = f.Table.Channels;
    copy.ErrorValues = f.Table.ErrorValues;
    return copy;
  }();
  int cursor = 3;
  ASSERT_TRUE(FoldIntoPhases(f.Table, f.Elements, cursor));
  // Delete the copy in the second half of the point at t = 2.2 (phase 0.85) in channel 1.
  int row = 0;
  for (int r = 8; r <= 14; ++r)
    if (f.Table.SavedTime[r] == 2.2L) row = r;
  ASSERT_NE(row, 0);
  // The call gets a variable of its own, because row is still needed for the checks on both
  // copies. The point sits in folded row 9 and its twin in row 2, and deleting one must delete the
  // other.
  int deleteAt = row;
  table::DeletePoint(f.Table, deleteAt, 1, 14, true);
  EXPECT_FALSE(f.Table.Present(row, 1));
  EXPECT_FALSE(f.Table.Present(row - 7, 1));

  UnfoldPhases(f.Table, cursor);
  ObservationTable& t = f.Table;
  ASSERT_EQ(t.RowCount, 7);
  EXPECT_EQ(cursor, 3);
  for (int r = 1; r <= 7; ++r) {
    EXPECT_EQ(t.Time[r], before.Time[r]) << r;
    EXPECT_EQ(t.ErrorValues[1][r], before.ErrorValues[1][r]) << r;
    for (int c = 1; c <= 2; ++c) {
      EXPECT_EQ(t.Channels[c].Value[r], before.Channels[c].Value[r]) << r;
      const bool deleted = c == 1 && before.Time[r] == 2.2L;
      // A cell is present afterwards if it was before, except the one deleted. This also covers
      // the cell at row 4 of channel 2, which must stay absent through the round trip.
      EXPECT_EQ(t.Present(r, c), before.Channels[c].PointFlag[r] != 0 && !deleted) << r << c;
    }
  }
  EXPECT_EQ(t.ErrorValues[1].size(), 8u);
  // The log names the point's row in the table as it is now.
  ASSERT_EQ(t.DeletionLog.size(), 1u);
  // The deletion was made at folded row 9, but t = 2.2 is row 5 of the unfolded table, so the
  // entry has to be renumbered. Deleting a pair of twins leaves one entry, not two.
  EXPECT_EQ(t.DeletionLog[0].Row, 5);
}

// Deletes the second copy of the point at t = 0.6 in channel 2 and undoes that before unfolding.
// Unfolding then has to find the point present, with its value 2 * 10 + 1 = 21.
TEST(FoldIntoPhases, AnUndoWhileFoldedBringsThePointBack) {
  FoldFixture f;
  int cursor = 1;
  ASSERT_TRUE(FoldIntoPhases(f.Table, f.Elements, cursor));
  for (int r = 1; r <= 14; ++r) {
    int at = r;
    if (f.Table.SavedTime[r] == 0.6L && r > 7) table::DeletePoint(f.Table, at, 2, 14, true);
  }
  int channel = 2;
  ASSERT_TRUE(table::UndoDeletion(f.Table, cursor, channel));
  UnfoldPhases(f.Table, cursor);
  EXPECT_TRUE(f.Table.Present(1, 2));
  EXPECT_EQ(f.Table.Channels[2].Value[1], 21);
}

TEST(FoldIntoPhases, NegativeTimesComeBackInTheirOrder) {
  ObservationTable t;
  const Real times[] = {-1e6L, -2.7L, -1.1L, -1e-30L, 0, 0.4L, 0.4L, 3.3L, 1e6L};
  t.RowCount = 9;
  t.ReserveRows(9);
  t.UseChannel(1);
  for (int r = 1; r <= 9; ++r) {
    t.Time[r] = times[r - 1];
    t.Channels[1].Value[r] = r;
    t.SetPresent(r, 1, true);
  }
  int cursor = 7;
  ASSERT_TRUE(FoldIntoPhases(t, MakePhaseElements(0.7L, -0.3L, 0), cursor));
  for (int r = 1; r < 18; ++r) EXPECT_LE(t.Time[r], t.Time[r + 1]) << r;
  UnfoldPhases(t, cursor);
  EXPECT_EQ(cursor, 7);
  for (int r = 1; r <= 9; ++r) {
    EXPECT_EQ(t.Time[r], times[r - 1]) << r;
    EXPECT_EQ(t.Channels[1].Value[r], r) << r;  // equal times keep their order
  }
}

TEST(UnfoldPhases, ARowDeletedWhileFoldedLeavesHalfTheRowsSorted) {
  FoldFixture f;
  int cursor = 3;
  ASSERT_TRUE(FoldIntoPhases(f.Table, f.Elements, cursor));
  table::DeleteRow(f.Table, cursor, 1, 14, true);
  ASSERT_EQ(f.Table.RowCount, 12);  // the observation goes, both its copies
  UnfoldPhases(f.Table, cursor);
  ASSERT_EQ(f.Table.RowCount, 6);
  for (int r = 1; r < 6; ++r) EXPECT_LE(f.Table.Time[r], f.Table.Time[r + 1]) << r;
  EXPECT_TRUE(cursor >= 1 && cursor <= 6);
}

// A refused fold has to leave the table as it was, which the row count and first time confirm.
// Folding doubles the rows, so MaxFoldRows is the largest count that still fits: it is accepted,
// and one row more is refused.
TEST(FoldIntoPhases, RefusesWithoutAPeriodOrBeyondHalfTheCapacity) {
  for (Real p : {0.0L, -1.0L, std::numeric_limits<Real>::quiet_NaN(),
                 std::numeric_limits<Real>::infinity()}) {
    FoldFixture f;
    int cursor = 1;
    EXPECT_FALSE(FoldIntoPhases(f.Table, MakePhaseElements(p, 0, 0), cursor));
    EXPECT_EQ(f.Table.RowCount, 7);
    EXPECT_EQ(f.Table.Time[1], 0.6L);
  }
  ObservationTable big;
  big.RowCount = MaxFoldRows + 1;
  big.ChannelCount = big.ShownChannels = 1;
  big.ReserveRows(big.RowCount);
  int cursor = 1;
  EXPECT_FALSE(FoldIntoPhases(big, MakePhaseElements(1, 0, 0), cursor));
  EXPECT_EQ(big.RowCount, MaxFoldRows + 1);
  big.RowCount = MaxFoldRows;
  EXPECT_TRUE(FoldIntoPhases(big, MakePhaseElements(1, 0, 0), cursor));
  EXPECT_EQ(big.RowCount, base::MaxRows - 1);
}

// SavedTable holds a second set of rows beside the shown ones. It has to be doubled, sorted and
// unfolded in step with them, or its row r would no longer belong to row r of the table.
TEST(FoldIntoPhases, TheSavedCopyOfADataModeFollowsItsRows) {
  FoldFixture f;
  f.Table.SavedTable = std::make_unique<table::TableRows>();
  f.Table.SavedTable->Time = f.Table.Time;
  f.Table.SavedTable->Channels[1] = f.Table.Channels[1];
  int cursor = 1;
  ASSERT_TRUE(FoldIntoPhases(f.Table, f.Elements, cursor));
  const table::TableRows& saved = *f.Table.SavedTable;
  for (int r = 1; r <= 14; ++r) {
    EXPECT_EQ(saved.Time[r], f.Table.Time[r]);
    EXPECT_EQ(saved.SavedTime[r], f.Table.SavedTime[r]);
    EXPECT_EQ(saved.Channels[1].Value[r], f.Table.Channels[1].Value[r]);
  }
  UnfoldPhases(f.Table, cursor);
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(f.Table.SavedTable->Time[r], f.Table.Time[r]);
}

struct ShiftCase {
  CycleShift Shift;
  int Cursor;
  std::array<Real, 4> After;
};

// The values start as 0.5, 1.5, 2.5 and 3.5, and the cursor's own row is part of the shift in
// either direction. PlusToStart at row 2 therefore raises rows 1 and 2, while MinusToEnd at row 4
// lowers only that row. Cursors outside 1 to 4 are refused.
TEST(ShiftCycles, AddsOrSubtractsOneFromTheCursorToAnEnd) {
  const ShiftCase cases[] = {
      {CycleShift::PlusToStart, 2, {1.5L, 2.5L, 2.5L, 3.5L}},
      {CycleShift::PlusToEnd, 2, {0.5L, 2.5L, 3.5L, 4.5L}},
      {CycleShift::MinusToStart, 3, {-0.5L, 0.5L, 1.5L, 3.5L}},
      {CycleShift::MinusToEnd, 4, {0.5L, 1.5L, 2.5L, 2.5L}},
  };
  for (const ShiftCase& c : cases) {
    ObservationTable t;
    t.RowCount = 4;
    t.ReserveRows(4);
    t.UseChannel(2);
    for (int r = 1; r <= 4; ++r) t.Channels[2].Value[r] = r - 0.5L;
    t.SetPresent(1, 2, false);  // absent cells change too
    ASSERT_TRUE(ShiftCycles(t, 2, c.Cursor, c.Shift));
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(t.Channels[2].Value[r], c.After[r - 1]) << r;
    EXPECT_FALSE(ShiftCycles(t, 2, 5, c.Shift));
    EXPECT_FALSE(ShiftCycles(t, 2, 0, c.Shift));
  }
}

// Each row after the cursor moves by whole cycles until it lies within 0.5 of the row before it,
// as already shifted. Thus 0.95 after 0.1 becomes -0.05, and 2.05 is then compared with -0.05 and
// becomes 0.05.
TEST(ShiftPhasesWithinHalf, BringsEveryStepWithinHalfACycle) {
  ObservationTable t;
  t.RowCount = 4;
  t.ReserveRows(4);
  t.UseChannel(1);
  const Real values[] = {0.1L, 0.95L, 2.05L, 0.2L};
  for (int r = 1; r <= 4; ++r) t.Channels[1].Value[r] = values[r - 1];
  ASSERT_TRUE(ShiftPhasesWithinHalf(t, 1, 1));
  const Real expected[] = {0.1L, -0.05L, 0.05L, 0.2L};
  for (int r = 1; r <= 4; ++r)
    EXPECT_TRUE(Near(t.Channels[1].Value[r], expected[r - 1], 1e-15L)) << r;

  // Steps below -0.5 go up by whole cycles; the cursor's own row stays.
  const Real down[] = {3, 1.2L, 0.1L, 0.1L};
  for (int r = 1; r <= 4; ++r) t.Channels[1].Value[r] = down[r - 1];
  ASSERT_TRUE(ShiftPhasesWithinHalf(t, 1, 2));
  // Rows before the cursor are left alone too, although the step from 3 to 1.2 is larger than half
  // a cycle.
  EXPECT_EQ(t.Channels[1].Value[1], 3);
  EXPECT_EQ(t.Channels[1].Value[2], 1.2L);
  EXPECT_TRUE(Near(t.Channels[1].Value[3], 1.1L, 1e-15L));
  EXPECT_TRUE(Near(t.Channels[1].Value[4], 1.1L, 1e-15L));
  // With the cursor on the last row no row follows that could be shifted, and the call reports
  // false.
  EXPECT_FALSE(ShiftPhasesWithinHalf(t, 1, 4));
}

}  // namespace
}  // namespace zet::analysis
