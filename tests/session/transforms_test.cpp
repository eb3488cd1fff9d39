#include "session/transforms.h"

#include <gtest/gtest.h>

#include "session/files.h"
#include "support/temp_dir.h"

namespace zet::session {
namespace {

// Two channels with their header words; row 3 holds channel 2 alone, row 2 a zero.
constexpr const char* Pair =
    "JD V C\n"
    "1.0 4.0 r\n"
    "2.0 0 2.5\n"
    "3.0 r 3.5\n"
    "4.0 8.0 1.5\n";

class TransformOperation : public ::testing::Test {
 protected:
  void SetUp() override { Load(); }
  void Load() { Open(work_, {dir_.Write("pair.dat", Pair)}, LoadKind::Fresh); }

  static TransformRequest Request(TransformKind kind, int first = 1, int last = 1) {
    TransformRequest request;
    request.Kind = kind;
    request.FirstChannel = first;
    request.LastChannel = last;
    return request;
  }

  zet::testing::TempDir dir_;
  Workspace work_;
};

// What every transform tells: the change bits, the note, and the channel count the writers go by.
TEST_F(TransformOperation, OutcomeSaysWhatChanged) {
  struct Case {
    const char* Name;
    TransformRequest Request;
    bool ChannelsChange;
    const char* Note;  // empty: none
    int ChannelCount;
    int ShownChannels;
  };
  TransformRequest split = Request(TransformKind::Split);
  split.Threshold = 5;
  const Case cases[] = {
      {"split", split, true, "", 3, 3},
      {"lg all", Request(TransformKind::Lg, 1, 2), false, "1 cell has no result and became absent",
       2, 2},
      {"colours", Request(TransformKind::AddColours), true, "1 colour added as channel 3", 3, 3},
      {"first channel to time", Request(TransformKind::FirstChannelToTime), true, "", 1, 1},
      {"time to first channel", Request(TransformKind::TimeToFirstChannel), true, "", 3, 3},
      {"nsvs", Request(TransformKind::Nsvs), false, "", 2, 2},
      {"interpolation 2->5", Request(TransformKind::InterpolateTwoColours), true, "", 5, 5},
  };
  for (const Case& c : cases) {
    Load();
    const Outcome outcome = Transform(work_, c.Request);
    ASSERT_FALSE(outcome.Refused()) << c.Name << ": " << outcome.Refusal;
    EXPECT_TRUE(outcome.Changed & Data) << c.Name;
    EXPECT_EQ((outcome.Changed & Channels) != 0, c.ChannelsChange) << c.Name;
    EXPECT_EQ(outcome.Notes,
              c.Note[0] ? std::vector<std::string>{c.Note} : std::vector<std::string>{})
        << c.Name;
    EXPECT_EQ(work_.Table.ChannelCount, c.ChannelCount) << c.Name;
    EXPECT_EQ(work_.Table.ShownChannels, c.ShownChannels) << c.Name;
    EXPECT_EQ(work_.View.ShownChannelLimit, c.ShownChannels) << c.Name;
  }
}

// The labels travel with their columns: the split-off values keep their file and word.
TEST_F(TransformOperation, CaptionsFollowTheirChannels) {
  TransformRequest split = Request(TransformKind::Split);
  split.Threshold = 5;
  Transform(work_, split);
  const std::string file = work_.Table.Caption(1);
  EXPECT_EQ(work_.Table.Caption(2), file);
  EXPECT_EQ(work_.Table.HeaderWord, (std::vector<std::string>{"V", "V", "C"}));
  Transform(work_, Request(TransformKind::ReplaceWithColours));
  EXPECT_EQ(work_.Table.HeaderWord, (std::vector<std::string>{"V", "V-V", "V-C"}));
}

TEST_F(TransformOperation, RefusalChangesNothing) {
  // Fifty-two channels leave no room for a split-off one.
  std::string wide = "1";
  for (int c = 0; c < base::MaxChannels; ++c) wide += " 1";
  Open(work_, {dir_.Write("wide.dat", wide + "\n")}, LoadKind::Fresh);
  TransformRequest split = Request(TransformKind::Split);
  const Outcome outcome = Transform(work_, split);
  EXPECT_TRUE(outcome.Refused());
  EXPECT_EQ(outcome.Changed, Nothing);
  EXPECT_EQ(work_.Table.ChannelCount, base::MaxChannels);
  EXPECT_EQ(work_.Table.ShownChannels, base::MaxChannels);
}

// The time transforms that reverse the axis leave the window they turned.
TEST_F(TransformOperation, NegatedTimesTurnTheWindow) {
  Transform(work_, Request(TransformKind::NegateTime));
  EXPECT_EQ(work_.View.TimeStart, -4);
  EXPECT_EQ(work_.View.TimeEnd, -1);
  EXPECT_EQ(work_.Table.Time[1], -4);
}

// What the times are follows them: a shift moves the offset, any other change of the times
// leaves no scale, and undo and redo give each back with its times.
TEST_F(TransformOperation, TheTimeScaleFollowsTheTimesThroughUndoAndRedo) {
  const table::TimeScale hjd = *table::ParseTimeScale("HJD_UTC - 2400000");
  struct Case {
    TransformKind Kind;
    const char* After;
  };
  const Case cases[] = {{TransformKind::NegateTime, "unknown"},
                        {TransformKind::LgTime, "unknown"},
                        {TransformKind::Nsvs, "HJD_UTC - 2349999.5"},
                        {TransformKind::Lg, "HJD_UTC - 2400000"}};
  for (const Case& c : cases) {
    work_.Table.Times = hjd;
    Transform(work_, Request(c.Kind));
    EXPECT_EQ(table::TimeScaleText(work_.Table.Times), c.After);
    ASSERT_TRUE(UndoEdit(work_.Journal, work_.Table, work_.View));
    EXPECT_EQ(work_.Table.Times, hjd);
    ASSERT_TRUE(RedoEdit(work_.Journal, work_.Table, work_.View));
    EXPECT_EQ(table::TimeScaleText(work_.Table.Times), c.After);
    UndoEdit(work_.Journal, work_.Table, work_.View);
  }
}

TEST_F(TransformOperation, InterpolationKeepsTheIntervalItUsed) {
  TransformRequest request = Request(TransformKind::InterpolateAllChannels);
  request.Interval = 2.5L;
  ASSERT_FALSE(Transform(work_, request).Refused());
  EXPECT_EQ(work_.InterpolationInterval, 2.5L);
}

TEST(GenerateRandomOperation, WritesTheNamedFileAndTellsTheCounts) {
  zet::testing::TempDir dir;
  transforms::RandomRequest request;
  request.Points = 3;
  request.Channels = 2;
  transforms::RandomGenerator generator;
  const Outcome outcome = GenerateRandom(request, generator, dir / "r.dat");
  EXPECT_EQ(outcome.FilesWritten, std::vector<std::string>{dir / "r.dat"});
  EXPECT_EQ(outcome.Messages,
            std::vector<std::string>{"Random array generated:3 points in 2 channels"});
  EXPECT_TRUE(std::filesystem::exists(dir / "r.dat"));
}

}  // namespace
}  // namespace zet::session
