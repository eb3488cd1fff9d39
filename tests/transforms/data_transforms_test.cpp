#include "transforms/data_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "support/near.h"
#include "support/one_channel_table.h"
#include "transforms/colour_channels.h"
#include "transforms/linear_transform.h"

namespace zet::transforms {
namespace {

using table::ObservationTable;
using zet::testing::Gap;
using zet::testing::Near;
using zet::testing::OneChannel;

// A cell as the tests write it: value and presence.
struct Cell {
  Real Value;
  bool Present;
};

// Each inner vector must be as long as Time, since Build and ExpectTable index it without a bounds
// check.
struct Rows {
  std::vector<Real> Time;
  std::vector<std::vector<Cell>> Channels;  // Channels[c - 1][r - 1]
};

// Room for the rows is reserved before a cell is written, and each channel is put in use before
// its arrays are filled. Both channel counts start equal; a transform may move them apart, as
// SplitChannel does.
ObservationTable Build(const Rows& rows) {
  ObservationTable table;
  const int n = static_cast<int>(rows.Time.size());
  table.ReserveRows(n);
  table.RowCount = n;
  table.ChannelCount = static_cast<int>(rows.Channels.size());
  table.ShownChannels = table.ChannelCount;
  for (int r = 1; r <= n; ++r) table.Time[r] = rows.Time[r - 1];
  for (int c = 1; c <= table.ChannelCount; ++c) {
    table.UseChannel(c);
    for (int r = 1; r <= n; ++r) {
      table.Channels[c].Value[r] = rows.Channels[c - 1][r - 1].Value;
      table.Channels[c].PointFlag[r] = rows.Channels[c - 1][r - 1].Present ? 1 : 0;
    }
  }
  return table;
}

// The two ASSERT lines leave this function on a size mismatch, so the loops cannot run past the
// expected rows, and the calling test goes on with its next case. An absent cell is compared by
// its flag alone: the value written beside false in the expected rows is not checked.
void ExpectTable(const ObservationTable& table, const Rows& expected, const char* name) {
  SCOPED_TRACE(name);
  ASSERT_EQ(table.RowCount, static_cast<int>(expected.Time.size()));
  ASSERT_EQ(table.ChannelCount, static_cast<int>(expected.Channels.size()));
  for (int r = 1; r <= table.RowCount; ++r) {
    EXPECT_TRUE(Near(table.Time[r], expected.Time[r - 1], 1e-12L)) << "time of row " << r;
    for (int c = 1; c <= table.ChannelCount; ++c) {
      const Cell& cell = expected.Channels[c - 1][r - 1];
      EXPECT_EQ(table.Present(r, c), cell.Present) << "row " << r << " channel " << c;
      if (cell.Present) {
        EXPECT_TRUE(Near(table.Channels[c].Value[r], cell.Value, 1e-12L))
            << "row " << r << " channel " << c;
      }
    }
  }
}

struct TransformCase {
  const char* Name;
  std::function<TransformOutcome(ObservationTable&)> Run;
  Rows Input;
  Rows Output;
  int AbsentCells;
  bool Tells;  // the outcome carries a message
};

// Adapts a transform that does not return a TransformOutcome. The outcome is the default one,
// which is why these cases expect 0 absent cells and no message.
TransformOutcome Plain(const std::function<void(ObservationTable&)>& f, ObservationTable& t) {
  f(t);
  return {};
}

// Passed by reference to transforms that reorder rows. At namespace scope the lambdas in Cases()
// can use it without a capture.
int cursor = 1;

const std::vector<TransformCase>& Cases() {
  static const std::vector<TransformCase> cases = {
      {"x=-x",
       [](ObservationTable& t) { return NegateTimes(t, 1, 3, cursor, {1}); },
       {{1, 2, 4}, {{{5, true}, {6, false}, {7, true}}}},
       {{-4, -2, -1}, {{{7, true}, {6, false}, {5, true}}}},
       0,
       false},
      {"day2cycle leaves 0",
       [](ObservationTable& t) { return ReciprocalTimes(t, 1, 3, cursor, {1}); },
       {{0, 2, 4}, {{{5, true}, {6, true}, {7, true}}}},
       {{0, 0.25, 0.5}, {{{5, true}, {7, true}, {6, true}}}},
       0,
       false},
      {"lg t keeps times <= 0",
       [](ObservationTable& t) { return LgTimes(t); },
       {{0, 10, 100}, {{{1, true}, {1, true}, {1, true}}}},
       {{0, 1, 2}, {{{1, true}, {1, true}, {1, true}}}},
       0,
       true},
      {"lg channel, absent cells counted",
       [](ObservationTable& t) { return LgChannels(t, 1, 1, {1}); },
       {{1, 2, 3}, {{{100, true}, {0, true}, {-1, true}}, {{10, true}, {10, true}, {10, true}}}},
       {{1, 2, 3}, {{{2, true}, {0, false}, {0, false}}, {{10, true}, {10, true}, {10, true}}}},
       2,
       true},
      {"lg all channels leaves absent cells absent",
       [](ObservationTable& t) { return LgChannels(t, 1, 2, {1}); },
       {{1, 2, 3}, {{{100, true}, {5, false}, {1, true}}, {{10, true}, {1000, true}, {0, true}}}},
       {{1, 2, 3}, {{{2, true}, {0, false}, {0, true}}, {{1, true}, {3, true}, {0, false}}}},
       1,
       true},
      {"10^ overflow counted, absent kept",
       [](ObservationTable& t) { return Pow10Channels(t, 1, 1, {1}); },
       {{1, 2, 3}, {{{2, true}, {1e6L, true}, {3, false}}}},
       {{1, 2, 3}, {{{100, true}, {0, false}, {0, false}}}},
       1,
       true},
      {"mag -> intensity on every row",
       [](ObservationTable& t) { return MagToIntensity(t, 1, {1}); },
       {{1, 2, 3}, {{{0, true}, {2.5, true}, {5, false}}}},
       {{1, 2, 3}, {{{1, true}, {0.1L, true}, {0.01L, false}}}},
       0,
       false},
      {"intensity -> mag, <= 0 absent",
       [](ObservationTable& t) { return IntensityToMag(t, 1, {1}); },
       {{1, 2, 3}, {{{0.1L, true}, {0, true}, {-1, true}}}},
       {{1, 2, 3}, {{{2.5, true}, {0, false}, {0, false}}}},
       2,
       true},
      {"swap x, t sorts",
       [](ObservationTable& t) {
         return Plain([](ObservationTable& u) { SwapTimeAndFirstChannel(u, cursor, {1}); }, t);
       },
       {{1, 2, 3}, {{{30, true}, {10, true}, {20, true}}, {{4, true}, {5, false}, {6, true}}}},
       {{10, 20, 30}, {{{2, true}, {3, true}, {1, true}}, {{5, false}, {6, true}, {4, true}}}},
       0,
       false},
      {"time to first channel",
       [](ObservationTable& t) { return TimeToFirstChannel(t); },
       {{5, 6, 7}, {{{1, true}, {2, false}, {3, true}}}},
       {{1, 2, 3}, {{{5, true}, {6, true}, {7, true}}, {{1, true}, {2, false}, {3, true}}}},
       0,
       false},
      {"first channel to time",
       [](ObservationTable& t) { return FirstChannelToTime(t); },
       {{1, 2, 3}, {{{5, true}, {6, true}, {7, true}}, {{1, true}, {2, false}, {3, true}}}},
       {{5, 6, 7}, {{{1, true}, {2, false}, {3, true}}}},
       0,
       false},
      {"first channel to time, single channel",
       [](ObservationTable& t) { return FirstChannelToTime(t); },
       {{1, 2, 3}, {{{5, true}, {6, false}, {7, true}}}},
       {{5, 6, 7}, {{{5, true}, {6, false}, {7, true}}}},
       0,
       false},
      {"zero is bad point",
       [](ObservationTable& t) { return ZeroIsBadPoint(t, {1}); },
       {{1, 2, 3}, {{{0, true}, {1, true}, {0, false}}, {{2, true}, {0, true}, {0, true}}}},
       {{1, 2, 3}, {{{0, false}, {1, true}, {0, false}}, {{2, true}, {0, false}, {0, false}}}},
       3,
       false},
      {"NSVS",
       [](ObservationTable& t) { return Plain(AddNsvsOffset, t); },
       {{1, 2, 3}, {{{1, true}, {2, true}, {3, false}}}},
       {{50001.5, 50002.5, 50003.5}, {{{1, true}, {2, true}, {3, false}}}},
       0,
       false},
  };
  return cases;
}

TEST(DataTransformsTest, EachTransformOnThreeRows) {
  for (const TransformCase& c : Cases()) {
    ObservationTable table = Build(c.Input);
    // An earlier case may have moved the cursor along with its row.
    cursor = 1;
    const TransformOutcome outcome = c.Run(table);
    EXPECT_FALSE(outcome.Refusal) << c.Name;
    EXPECT_EQ(outcome.AbsentCells, c.AbsentCells) << c.Name;
    EXPECT_EQ(outcome.Message.empty(), !c.Tells) << c.Name;
    ExpectTable(table, c.Output, c.Name);
  }
}

// A result beyond the extended range never enters the table: a cell becomes absent, a time stays
// as it was, and the message counts them.
TEST(DataTransformsTest, EveryNonFiniteResultIsAbsentAndCounted) {
  constexpr Real Huge = 1e4932L;  // twice it overflows
  LinearTransformSettings grow;   // y = 1e4000 y
  grow.B = 1e4000L;
  LinearTransformSettings growTime = grow;
  growTime.CurrentChannel = false;
  struct Case {
    const char* Name;
    std::function<TransformOutcome(ObservationTable&)> Run;
    Rows Input, Output;
    int AbsentCells;
    const char* Message;  // a part of the message
  };
  const Case cases[] = {
      {"linear on a channel",
       [&](ObservationTable& t) { return LinearTransform(t, grow, 1, 1); },
       {{1, 2, 3}, {{{2, true}, {1e1000L, true}, {1e1000L, false}}}},
       {{1, 2, 3}, {{{2e4000L, true}, {0, false}, {0, false}}}},
       1,
       "1 cell has no result"},
      {"linear on the time",
       [&](ObservationTable& t) { return LinearTransform(t, growTime, 1, 1); },
       {{1e-3999L, 1e1000L, 1e1001L}, {{{1, true}, {2, true}, {3, true}}}},
       {{10, 1e1000L, 1e1001L}, {{{1, true}, {2, true}, {3, true}}}},
       0,
       "2 times are without a finite result and kept"},
      {"reciprocal of a tiny time",
       [](ObservationTable& t) { return ReciprocalTimes(t, 1, 2, cursor, {1}); },
       {{1e-4940L, 4}, {{{1, true}, {2, true}}}},
       {{1e-4940L, 0.25}, {{{1, true}, {2, true}}}},
       0,
       "1 time is too small for a finite reciprocal"},
      {"colours as channels",
       [](ObservationTable& t) { return AddColours(t); },
       {{1, 2}, {{{Huge, true}, {1, true}}, {{-Huge, true}, {0.5, true}}}},
       {{1, 2},
        {{{Huge, true}, {1, true}}, {{-Huge, true}, {0.5, true}}, {{0, false}, {0.5, true}}}},
       1,
       "1 difference is not a finite number"},
      {"channels replaced by colours",
       [](ObservationTable& t) { return ReplaceWithColours(t); },
       {{1, 2}, {{{Huge, true}, {1, true}}, {{-Huge, true}, {0.25, true}}}},
       {{1, 2}, {{{Huge, true}, {1, true}}, {{0, false}, {0.75, true}}}},
       1,
       "1 difference is not a finite number"},
  };
  for (const Case& c : cases) {
    ObservationTable table = Build(c.Input);
    cursor = 1;
    const TransformOutcome outcome = c.Run(table);
    EXPECT_FALSE(outcome.Refusal) << c.Name;
    EXPECT_EQ(outcome.AbsentCells, c.AbsentCells) << c.Name;
    EXPECT_NE(outcome.Message.find(c.Message), std::string::npos)
        << c.Name << ": " << outcome.Message;
    if (c.Output.Channels.size() > c.Input.Channels.size())
      table.ChannelCount = table.ShownChannels;
    ExpectTable(table, c.Output, c.Name);
  }
}

TEST(DataTransformsTest, SwapIsRefusedWhileChannelOneHasAnAbsentCell) {
  const Rows input{{1, 2, 3},
                   {{{30, true}, {10, false}, {20, true}}, {{4, true}, {5, true}, {6, true}}}};
  ObservationTable table = Build(input);
  cursor = 2;
  const TransformOutcome outcome = SwapTimeAndFirstChannel(table, cursor, {1});
  ASSERT_TRUE(outcome.Refusal);
  EXPECT_NE(outcome.Refusal->find("1 absent cell"), std::string::npos) << *outcome.Refusal;
  EXPECT_NE(outcome.Refusal->find("nothing was changed"), std::string::npos) << *outcome.Refusal;
  ExpectTable(table, input, "refused swap");
  EXPECT_EQ(table.Channels[1].Value[2], 10);
  EXPECT_EQ(cursor, 2);
}

TEST(DataTransformsTest, SplitMovesValuesAboveTheThresholdIntoANewChannel) {
  ObservationTable table =
      Build({{1, 2, 3}, {{{5, true}, {10, true}, {15, true}}, {{7, true}, {8, false}, {9, true}}}});
  // The comparison with the threshold is strict: 10 stays in channel 1, while 15 moves to the new
  // channel 2 in the same row. The former channel 2 becomes channel 3.
  const TransformOutcome outcome = SplitChannel(table, 1, 10);
  EXPECT_FALSE(outcome.Refusal);
  EXPECT_EQ(table.ShownChannels, 3);
  EXPECT_EQ(table.ChannelCount, 2);  // the shown channels grow, the loaded count does not
  // ExpectTable goes by ChannelCount, so it is raised by hand to bring the third channel into the
  // comparison.
  table.ChannelCount = 3;
  ExpectTable(table,
              {{1, 2, 3},
               {{{5, true}, {10, true}, {0, false}},
                {{0, false}, {0, false}, {15, true}},
                {{7, true}, {8, false}, {9, true}}}},
              "split");
}

TEST(DataTransformsTest, CommandsThatAddChannelsRefuseBeyondTheCapacity) {
  Rows full{{1, 2, 3}, {}};
  for (int c = 0; c < base::MaxChannels; ++c)
    full.Channels.push_back({{1, true}, {2, true}, {3, true}});
  struct Refusal {
    const char* Name;
    std::function<TransformOutcome(ObservationTable&)> Run;
  };
  // The threshold 1.5 has 1 below it and 2 and 3 above, so the split has cells to move and the
  // refusal comes from the full table.
  const Refusal refusals[] = {
      {"split", [](ObservationTable& t) { return SplitChannel(t, 1, 1.5); }},
      {"time to first channel", [](ObservationTable& t) { return TimeToFirstChannel(t); }},
  };
  for (const Refusal& r : refusals) {
    ObservationTable table = Build(full);
    const TransformOutcome outcome = r.Run(table);
    EXPECT_TRUE(outcome.Refusal) << r.Name;
    EXPECT_EQ(table.ShownChannels, base::MaxChannels) << r.Name;
    ExpectTable(table, full, r.Name);  // nothing changed
  }
}

TEST(DataTransformsTest, RoundTripsRestoreTheTable) {
  const Rows input{
      {1, 2, 4},
      {{{0.5L, true}, {1.5L, false}, {2.25L, true}}, {{3, true}, {4, true}, {5, false}}}};
  struct Trip {
    const char* Name;
    std::function<void(ObservationTable&)> Run;
  };
  const Trip trips[] = {
      {"mag -> intensity -> mag",
       [](ObservationTable& t) {
         MagToIntensity(t, 1, {1});
         IntensityToMag(t, 1, {1});
       }},
      {"x=-x twice",
       [](ObservationTable& t) {
         NegateTimes(t, 1, 3, cursor, {1});
         NegateTimes(t, 1, 3, cursor, {1});
       }},
      {"day2cycle twice",
       [](ObservationTable& t) {
         ReciprocalTimes(t, 1, 3, cursor, {1});
         ReciprocalTimes(t, 1, 3, cursor, {1});
       }},
      {"time to channel and back",
       [](ObservationTable& t) {
         TimeToFirstChannel(t);
         FirstChannelToTime(t);
       }},
  };
  for (const Trip& trip : trips) {
    ObservationTable table = Build(input);
    trip.Run(table);
    ExpectTable(table, input, trip.Name);
  }
}

// A long table is cut into pieces of rows for the cores; each of its rows must come out as the
// same row does in a short table, which one core converts in one piece.
TEST(DataTransformsTest, CellTransformsOnALongTableMatchAShortOne) {
  constexpr Real Values[] = {-3, Real(-0.0), 0, 1e-300L, 0.5L, 1, 2.5L, 7, 100, 6000};
  constexpr int Period = 10;  // row r holds the cells of row (r - 1) % Period + 1
  auto build = [&](int rows) {
    Rows input;
    for (int r = 1; r <= rows; ++r) input.Time.push_back(r);
    input.Channels.resize(3);
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= rows; ++r) {
        const int k = (r - 1) % Period;
        input.Channels[c - 1].push_back({Values[(k * 7 + c * 3) % 10], (k + c) % 5 != 0});
      }
    return Build(input);
  };
  struct CellCase {
    const char* Name;
    std::function<TransformOutcome(ObservationTable&)> Run;
  };
  const CellCase cases[] = {
      {"lg of channels 2..3", [](ObservationTable& t) { return LgChannels(t, 2, 3, {1}); }},
      {"10^ of channels 1..2", [](ObservationTable& t) { return Pow10Channels(t, 1, 2, {1}); }},
      {"mag -> intensity of channel 3",
       [](ObservationTable& t) { return MagToIntensity(t, 3, {1}); }},
      {"intensity -> mag of channel 2",
       [](ObservationTable& t) { return IntensityToMag(t, 2, {1}); }},
      {"zero is bad point", [](ObservationTable& t) { return ZeroIsBadPoint(t, {1}); }},
  };
  const int longRows = 13108 * Period;  // four pieces of 32768 rows and a short fifth one
  for (const CellCase& c : cases) {
    ObservationTable shortTable = build(Period);
    ObservationTable longTable = build(longRows);
    const int shortAbsent = c.Run(shortTable).AbsentCells;
    EXPECT_EQ(c.Run(longTable).AbsentCells, shortAbsent * (longRows / Period)) << c.Name;
    for (int r = 1; r <= longRows; ++r) {
      const int k = (r - 1) % Period + 1;
      for (int ch = 1; ch <= 3; ++ch) {
        ASSERT_EQ(longTable.Present(r, ch), shortTable.Present(k, ch))
            << c.Name << ", row " << r << ", channel " << ch;
        if (shortTable.Present(k, ch)) {
          ASSERT_EQ(longTable.Channels[ch].Value[r], shortTable.Channels[ch].Value[k])
              << c.Name << ", row " << r << ", channel " << ch;
        }
      }
    }
  }
}

TEST(DataTransformsTest, TimeTransformsReturnTheReversedWindow) {
  ObservationTable table = Build({{1, 2, 4}, {{{1, true}, {2, true}, {3, true}}}});
  int row = 1;
  const std::optional<TimeWindow> negated = NegateTimes(table, 2, 3, row, {1}).Window;
  ASSERT_TRUE(negated);
  EXPECT_TRUE(Near(negated->Start, -4, 0));
  EXPECT_TRUE(Near(negated->End, -2, 0));
  EXPECT_EQ(row, 3);  // the cursor follows its row
  const TimeWindow whole = WholeTable(table);
  EXPECT_TRUE(Near(whole.Start, -4, 0));
  EXPECT_TRUE(Near(whole.End, -1, 0));
}

TEST(MagnitudeKeyTest, MagnitudesToIntensitiesAndBack) {
  ObservationTable table = OneChannel({1, 2, 3}, {0, 2.5, Gap});
  table.Channels[1].Value[3] = 5;  // absent: not converted
  EXPECT_EQ(ConvertMagnitudesAndIntensities(table, true), 0);
  EXPECT_TRUE(Near(table.Channels[1].Value[1], 100, 1e-15));
  EXPECT_TRUE(Near(table.Channels[1].Value[2], 10, 1e-15));
  EXPECT_EQ(table.Channels[1].Value[3], 5);
  EXPECT_EQ(ConvertMagnitudesAndIntensities(table, false), 0);
  EXPECT_TRUE(Near(table.Channels[1].Value[1], 0, 1e-15));
  EXPECT_TRUE(Near(table.Channels[1].Value[2], 2.5, 1e-15));
  EXPECT_EQ(table.Channels[1].Value[3], 5);
}

TEST(MagnitudeKeyTest, ZeroOrNegativeIntensityBecomesAbsent) {
  ObservationTable table = OneChannel({1, 2, 3}, {0, -3, 1});
  EXPECT_EQ(ConvertMagnitudesAndIntensities(table, false), 2);
  EXPECT_FALSE(table.Present(1, 1));
  EXPECT_FALSE(table.Present(2, 1));
  EXPECT_TRUE(table.Present(3, 1));
  EXPECT_TRUE(Near(table.Channels[1].Value[3], 5, 1e-15));  // -2.5 lg(1/100)
  for (int r = 1; r <= 3; ++r) EXPECT_TRUE(std::isfinite(table.Channels[1].Value[r]));
}

// M and the menu's conversions are one: at the zero point 100, M's intensity is exactly 100 times
// the menu's, and M's magnitude of an intensity v exactly the menu's of v / 100.
TEST(MagnitudeKeyTest, AgreesWithTheMenuConversionsToTheLastBit) {
  for (Real m : {-3.25L, 0.0L, 0.1L, 2.5L, 7.123456789012345L, 12.5L, 19.75L}) {
    ObservationTable key = OneChannel({1}, {m});
    ObservationTable menu = OneChannel({1}, {m});
    ConvertMagnitudesAndIntensities(key, true);
    MagToIntensity(menu, 1, {1});
    EXPECT_EQ(key.Channels[1].Value[1], 100 * menu.Channels[1].Value[1]) << m;
  }
  for (Real v : {1e-30L, 0.37L, 1.0L, 100.0L, 12345.678L}) {
    ObservationTable key = OneChannel({1}, {v});
    ObservationTable menu = OneChannel({1}, {v / 100});
    ConvertMagnitudesAndIntensities(key, false);
    IntensityToMag(menu, 1, {1});
    EXPECT_EQ(key.Channels[1].Value[1], menu.Channels[1].Value[1]) << v;
  }
}

}  // namespace
}  // namespace zet::transforms
