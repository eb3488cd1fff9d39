/*
 * Pins down three parts of the phase colouring: which of five colours a moment takes from its
 * cycle, how long that cycle is for each colouring choice, and how a typed period is read. The
 * index counts in cycle lengths, so a length of zero has to be replaced. The tests are tables of
 * literal inputs and exact results.
 */
#include "view/phase_colours.h"

#include <gtest/gtest.h>

#include <limits>

namespace zet::view {
namespace {

TEST(PhaseColourIndex, ConsecutiveCyclesAfterT0TakeTheFiveColoursInTurn) {
  // T0 = 100, L = 2: k truncates towards zero, so cycle 0 reaches from 1.5 cycles before T0 to
  // half a cycle after it.
  const struct {
    Real SavedTime;
    // 122.3 lies 11.15 cycles after T0; half a cycle more is 11.65, so k = 11 and the index is 11
    // - 10 = 1. At 97 the sum is -1.5 + 0.5 = -1, which gets none of the five.
    int Index;
  } cases[] = {
      {100, 0},
      {101.9L, 1},
      {104.2L, 2},
      {106, 3},
      {108.5L, 4},
      {110, 0},
      {122.3L, 1},
      {97.1L, 0},
      {97, -1},
      {94, -1},
      {88, 0},  // k = -5 is index 0
      {std::numeric_limits<Real>::infinity(), -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PhaseColourIndex(c.SavedTime, 100, 2), c.Index) << static_cast<double>(c.SavedTime);
}

TEST(CycleLength, FollowsTheChoiceAndNeverIsZero) {
  PhaseColourSettings s;
  s.AnotherPeriod = 4;
  const struct {
    PhaseColourChoice Choice;
    Real Period;
    Real Length;
  } cases[] = {
      {PhaseColourChoice::OneColor, 0.7L, 0.7L},
      {PhaseColourChoice::SeparateCycles, 0.7L, 0.7L},
      {PhaseColourChoice::SeparateCycles, 0, 1},
      {PhaseColourChoice::SeparateDates, 0.7L, 1},
      {PhaseColourChoice::SeparateYears, 0.7L, 365.25L},
      {PhaseColourChoice::AnotherPeriod, 0.7L, 4},
  };
  for (const auto& c : cases) {
    s.Choice = c.Choice;
    EXPECT_EQ(CycleLength(s, c.Period), c.Length) << static_cast<int>(c.Choice);
  }
  // A zero other period falls back to 1, not to the 0.7 passed in.
  s.Choice = PhaseColourChoice::AnotherPeriod;
  s.AnotherPeriod = 0;
  EXPECT_EQ(CycleLength(s, 0.7L), 1);
}

TEST(ParseAnotherPeriod, ANegativeEntryIsAFrequency) {
  const struct {
    const char* Typed;
    bool Accepted;
    // The reciprocal of the typed amount when that is negative: -0.25 gives 1 / 0.25 = 4.
    Real Period;
    const char* Shown;
  } cases[] = {
      {"-0.25", true, 4, "4"},    {"-0,25", true, 4, "4"},
      {"2,5", true, 2.5L, "2.5"}, {"-3", true, 1 / 3.0L, "0.333333333333333"},
      {"abc", false, 0, ""},      {"", false, 0, ""},
      {"1.5x", false, 0, ""},
  };
  for (const auto& c : cases) {
    const std::optional<AnotherPeriodAccepted> accepted = ParseAnotherPeriod(c.Typed);
    ASSERT_EQ(accepted.has_value(), c.Accepted) << c.Typed;
    // A refused entry has no value to dereference.
    if (!accepted) continue;
    EXPECT_EQ(accepted->Period, c.Period) << c.Typed;
    EXPECT_EQ(accepted->Shown, c.Shown) << c.Typed;
  }
}

}  // namespace
}  // namespace zet::view
