#include "transforms/colour_channels.h"

#include <gtest/gtest.h>

#include "analysis/polynomial_fit.h"
#include "support/near.h"

namespace zet::transforms {
namespace {

using table::ObservationTable;
using zet::testing::Near;

ObservationTable Empty(std::vector<Real> times, int channels) {
  ObservationTable table;
  const int n = static_cast<int>(times.size());
  table.ReserveRows(n);
  table.RowCount = n;
  table.ChannelCount = table.ShownChannels = channels;
  for (int r = 1; r <= n; ++r) table.Time[r] = times[r - 1];
  for (int c = 1; c <= channels; ++c) table.UseChannel(c);
  return table;
}

void Put(ObservationTable& table, int r, int c, Real value) {
  table.Channels[c].Value[r] = value;
  table.Channels[c].PointFlag[r] = 1;
}

Real Line(Real t) {
  return 2 * t + 1;
}

TEST(ColourChannelsTest, GapsOnAStraightLineAreFilledExactlyWithinTheInterval) {
  // Rows 2 (one point left of it), 5 (two on each side) and 9 (the next point 91 away) absent.
  // Channel 2 is complete, so that no row is empty (the merge would remove it).
  ObservationTable table = Empty({1, 2, 3, 4, 5, 6, 7, 8, 9, 100}, 2);
  for (int r = 1; r <= 10; ++r) {
    Put(table, r, 2, 7);
    if (r != 2 && r != 5 && r != 9) Put(table, r, 1, Line(table.Time[r]));
  }
  const TransformOutcome outcome = InterpolateAllChannels(table, Real(3.5));
  ASSERT_FALSE(outcome.Refusal);
  EXPECT_EQ(outcome.Interval, Real(3.5));
  for (int r : {2, 5}) {
    EXPECT_TRUE(table.Present(r, 1)) << r;
    EXPECT_TRUE(Near(table.Channels[1].Value[r], Line(table.Time[r]), 1e-15L)) << r;
  }
  EXPECT_FALSE(table.Present(9, 1));  // no point on its right within the interval
  // The derived interval: (2 * 2 + 1) times the smallest step 1; row 4 lies beyond it.
  ObservationTable derived = Empty({1, 2, 3, 10}, 2);
  for (int r = 1; r <= 4; ++r) Put(derived, r, 2, 7);
  Put(derived, 1, 1, 3);
  Put(derived, 3, 1, 7);
  Put(derived, 4, 1, 21);
  EXPECT_EQ(InterpolateAllChannels(derived, std::nullopt).Interval, 5);
  EXPECT_TRUE(Near(derived.Channels[1].Value[2], 5, 1e-15L));  // linear: the cubic would need row 4
}

TEST(ColourChannelsTest, TheCubicGoesThroughFourPointsAndAZeroResultStaysAbsent) {
  ObservationTable table = Empty({-2, -1, 0, 1, 2}, 1);
  for (int r : {1, 2, 4, 5}) Put(table, r, 1, table.Time[r] * table.Time[r] * table.Time[r] + 1);
  InterpolateCell(table, 3, 1, 1, 10);
  EXPECT_TRUE(Near(table.Channels[1].Value[3], 1, 1e-15L));  // the cubic t^3 + 1 at 0
  ObservationTable zero = Empty({-1, 0, 1}, 1);
  Put(zero, 1, 1, -4);
  Put(zero, 3, 1, 4);
  InterpolateCell(zero, 2, 1, 1, 10);
  EXPECT_FALSE(zero.Present(2, 1));
}

TEST(ColourChannelsTest, TwoAlternatingColoursBecomeFiveChannels) {
  // V on odd rows, B on even rows, every 10 minutes.
  std::vector<Real> times;
  for (int r = 1; r <= 12; ++r) times.push_back(r * Real(10) / 1440);
  ObservationTable table = Empty(times, 2);
  for (int r = 1; r <= 12; ++r) Put(table, r, r % 2 ? 1 : 2, r % 2 ? 12 + r * Real(0.01) : 11);
  const TransformOutcome outcome = InterpolateTwoColours(table, std::nullopt);
  ASSERT_FALSE(outcome.Refusal);
  EXPECT_TRUE(Near(*outcome.Interval, 50 * Real(10) / 1440, 1e-15L));
  EXPECT_EQ(table.ChannelCount, 5);
  EXPECT_EQ(table.ShownChannels, 5);
  for (int r = 2; r <= 11; ++r) {
    ASSERT_TRUE(table.Present(r, 5)) << r;
    EXPECT_TRUE(Near(table.Channels[5].Value[r], 1 + r * Real(0.01), 1e-12L)) << r;
  }
  // The first B and the last V have no point on one side: no extrapolation.
  EXPECT_FALSE(table.Present(1, 4));
  EXPECT_FALSE(table.Present(12, 3));
  EXPECT_FALSE(table.Present(1, 5));
  EXPECT_FALSE(table.Present(1, 2));  // the originals stay as they were
}

TEST(ColourChannelsTest, ColourIndicesOfKnownChannels) {
  ObservationTable table = Empty({1, 2}, 3);
  for (int r = 1; r <= 2; ++r) {
    Put(table, r, 1, 12);  // V
    Put(table, r, 2, 11);  // B
    Put(table, r, 3, 10);  // R
  }
  table.Channels[3].PointFlag[2] = 0;
  ObservationTable added = Empty({1, 2}, 3);
  for (int c = 1; c <= 3; ++c) added.Channels[c] = table.Channels[c];
  ASSERT_FALSE(AddColours(added).Refusal);
  EXPECT_EQ(added.ShownChannels, 5);
  EXPECT_EQ(added.ChannelCount, 3);
  EXPECT_EQ(added.Channels[4].Value[1], 1);  // V - B
  EXPECT_EQ(added.Channels[5].Value[1], 1);  // B - R
  EXPECT_FALSE(added.Present(2, 5));
  EXPECT_EQ(added.Channels[3].Value[1], 10);

  ReplaceWithColours(table);
  EXPECT_EQ(table.Channels[1].Value[1], 12);
  EXPECT_EQ(table.Channels[2].Value[1], 1);
  EXPECT_EQ(table.Channels[3].Value[1], 1);
  EXPECT_FALSE(table.Present(2, 3));
}

TEST(ColourChannelsTest, TheIntervalBoxTakesANumberAboveZero) {
  const struct {
    const char* Text;
    std::optional<Real> Interval;
  } cases[] = {
      {"0.5", Real(0.5)},   {"0,25", Real(0.25)}, {"2", Real(2)},        {"0", std::nullopt},
      {"-1", std::nullopt}, {"", std::nullopt},   {"ten", std::nullopt}, {"1e99999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIntervalField(c.Text), c.Interval) << c.Text;
}

TEST(ColourChannelsTest, AFixedIntervalReplacesTheOneTheTimesGive) {
  // V and B alternate every 10 time units; the derived interval (50 x 10) fills the gaps, a fixed
  // one of 5 reaches no neighbour and one of 15 reaches one on each side.
  const auto alternating = [] {
    std::vector<Real> times;
    for (int r = 1; r <= 8; ++r) times.push_back(10 * Real(r));
    ObservationTable table = Empty(times, 2);
    for (int r = 1; r <= 8; ++r)
      Put(table, r, r % 2 ? 1 : 2, Line(table.Time[r]) - (r % 2 ? 0 : 1));
    return table;
  };
  ObservationTable derived = alternating();
  EXPECT_EQ(InterpolateTwoColours(derived, std::nullopt).Interval, 500);
  EXPECT_TRUE(derived.Present(4, 3));
  ObservationTable narrow = alternating();
  EXPECT_EQ(InterpolateTwoColours(narrow, Real(5)).Interval, 5);
  for (int r = 1; r <= 8; ++r) EXPECT_FALSE(narrow.Present(r, 5)) << r;
  ObservationTable linear = alternating();
  ASSERT_FALSE(InterpolateTwoColours(linear, Real(15)).Refusal);
  EXPECT_TRUE(Near(linear.Channels[3].Value[4], Line(40), 1e-15L));
  ASSERT_TRUE(linear.Present(4, 5));
  EXPECT_TRUE(Near(linear.Channels[5].Value[4], 1, 1e-15L));
  EXPECT_FALSE(linear.Present(1, 4));  // nothing before the first B
}

// Channels on known lines with gaps: the fitted colours are the lines' differences at every row.
TEST(ColourChannelsTest, ColoursFromTheFitsAreTheDifferencesOfTheFittedLines) {
  ObservationTable table = Empty({1, 2, 3, 4, 5, 6}, 3);
  for (int r = 1; r <= 6; ++r) {
    const Real t = table.Time[r];
    if (r != 2) Put(table, r, 1, 10 + t / 10);
    if (r != 5) Put(table, r, 2, 9 + 3 * t / 10);
    Put(table, r, 3, 5);
  }
  analysis::FitSettings settings;
  settings.PolynomialDegree = 1;
  settings.TrigDegree = {0, 0, 0};
  analysis::NormalSystem system;
  ASSERT_EQ(analysis::RunFit(table, {1, 6}, 3, settings, system).ChannelsFitted, 3);
  ASSERT_FALSE(AddFittedColours(table, settings, system, {1}).Refusal);
  EXPECT_EQ(table.ShownChannels, 5);
  EXPECT_EQ(table.ChannelCount, 3);
  for (int r = 1; r <= 6; ++r) {
    const Real t = table.Time[r];
    ASSERT_TRUE(table.Present(r, 4) && table.Present(r, 5)) << r;
    EXPECT_TRUE(Near(table.Channels[4].Value[r], 1 - 2 * t / 10, 1e-14L)) << r;
    EXPECT_TRUE(Near(table.Channels[5].Value[r], 4 + 3 * t / 10, 1e-14L)) << r;
  }
  EXPECT_FALSE(table.Present(2, 1));  // the channels themselves stay as they were

  // A channel without a fit: a message naming it, and nothing changes.
  ObservationTable gap = Empty({1, 2, 3}, 2);
  for (int r = 1; r <= 3; ++r) Put(gap, r, 1, r);
  analysis::NormalSystem gapSystem;
  analysis::RunFit(gap, {1, 3}, 2, settings, gapSystem);
  const TransformOutcome refused = AddFittedColours(gap, settings, gapSystem, {1});
  ASSERT_TRUE(refused.Refusal);
  EXPECT_NE(refused.Refusal->find("channel 2: no present point"), std::string::npos)
      << *refused.Refusal;
  EXPECT_EQ(gap.ShownChannels, 2);
  EXPECT_FALSE(gap.Present(1, 3));
}

// Colours go in until the table is full, and the message says how many.
TEST(ColourChannelsTest, ColoursFillTheTableAsFarAsItReaches) {
  struct Case {
    int Channels, Added;
    const char* Message;
  };
  const Case cases[] = {
      {2, 1, "1 colour added as channel 3"},
      {26, 25, "25 colours added as channels 27..51"},
      {27, 25, "25 of the 26 colours added as channels 28..52: the table is full"},
      {41, 11, "11 of the 40 colours added as channels 42..52: the table is full"},
      {51, 1, "1 of the 50 colours added as channel 52: the table is full"},
  };
  for (const Case& c : cases) {
    ObservationTable table = Empty({1, 2}, c.Channels);
    for (int k = 1; k <= c.Channels; ++k) Put(table, 2, k, k * k);
    const TransformOutcome outcome = AddColours(table);
    ASSERT_FALSE(outcome.Refusal) << c.Channels;
    EXPECT_EQ(outcome.ChannelsAdded, c.Added) << c.Channels;
    EXPECT_EQ(table.ShownChannels, c.Channels + c.Added) << c.Channels;
    EXPECT_EQ(outcome.Message, c.Message);
    for (int j = 2; j <= c.Added + 1; ++j) {
      EXPECT_TRUE(table.Present(2, c.Channels + j - 1)) << c.Channels << " " << j;
      EXPECT_EQ(table.Channels[c.Channels + j - 1].Value[2], (j - 1) * (j - 1) - j * j);
    }
  }
}

// A repeated time the merge keeps (both rows hold the channel) has no step: the interval comes
// from the smallest step that is not 0, and the gaps are filled.
TEST(ColourChannelsTest, ARepeatedTimeDoesNotMakeTheIntervalZero) {
  ObservationTable table = Empty({0, 2, 4, 4, 6, 8}, 2);
  for (int r = 1; r <= 6; ++r) Put(table, r, 2, 7);  // no row is empty: the merge keeps them
  for (int r : {1, 3, 4, 6}) Put(table, r, 1, Line(table.Time[r]));
  const TransformOutcome outcome = InterpolateAllChannels(table, std::nullopt);
  ASSERT_FALSE(outcome.Refusal);
  ASSERT_EQ(table.RowCount, 6);  // the merge could not join the two rows at 4
  EXPECT_EQ(outcome.Interval, (2 * 2 + 1) * 2);
  for (int r : {2, 5}) EXPECT_TRUE(table.Present(r, 1)) << r;
  // Only repeated times: no step at all, so no interval; refused with the reason.
  ObservationTable same = Empty({3, 3}, 1);
  Put(same, 1, 1, 1);
  Put(same, 2, 1, 2);
  const TransformOutcome refused = InterpolateAllChannels(same, std::nullopt);
  ASSERT_TRUE(refused.Refusal);
  EXPECT_NE(refused.Refusal->find("different times"), std::string::npos) << *refused.Refusal;
  EXPECT_EQ(SmallestTimeStep(same), std::nullopt);
}

TEST(ColourChannelsTest, RefusalsChangeNothing) {
  ObservationTable full = Empty({1, 2, 3}, base::MaxChannels);
  for (int c = 1; c <= base::MaxChannels; ++c) Put(full, 1, c, c);
  EXPECT_TRUE(InterpolateAllChannels(full, std::nullopt).Refusal);
  EXPECT_FALSE(full.Present(2, 1));
  ObservationTable wide = Empty({1, 2}, base::MaxChannels);  // no room for a single colour
  EXPECT_TRUE(AddColours(wide).Refusal);
  EXPECT_EQ(wide.ShownChannels, base::MaxChannels);
  analysis::FitSettings allFitted;  // the room is checked whatever the fits
  allFitted.Status.fill(analysis::ChannelFitStatus::Fitted);
  EXPECT_TRUE(AddFittedColours(wide, allFitted, analysis::NormalSystem(), {1}).Refusal);
  EXPECT_EQ(wide.ShownChannels, base::MaxChannels);
  ObservationTable single = Empty({1}, 2);
  Put(single, 1, 1, 5);
  EXPECT_TRUE(InterpolateAllChannels(single, std::nullopt).Refusal);
  EXPECT_TRUE(InterpolateTwoColours(single, std::nullopt).Refusal);
  EXPECT_EQ(single.ChannelCount, 2);
}

}  // namespace
}  // namespace zet::transforms
