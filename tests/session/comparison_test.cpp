#include "session/comparison.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/errors.h"
#include "base/text_file.h"
#include "reduction/comparison_statistics.h"
#include "support/temp_dir.h"
#include "session/files.h"
#include "table/document.h"

namespace zet::session {
namespace {

namespace fs = std::filesystem;

// A variable and two comparison stars whose numbers are exact in binary.
constexpr const char* Night =
    "1 12.0 10.0 11.0\n"
    "2 12.5 10.5 11.0\n"
    "3 13.0 10.0 11.5\n"
    "4 12.5 10.5 11.5\n";

class ComparisonTest : public ::testing::Test {
 protected:
  // Loads the files as "&Open" does, channel 1 marked as the variable.
  void Load(const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names) files.push_back(dir_ / name);
    table::OpenDocument(work_.Table, work_.Document, work_.Settings, files, true, work_.Threads);
  }
  std::string Read(const std::string& name) const {
    return base::ReadFileText(dir_ / name, 1 << 20);
  }
  bool Exists(const std::string& name) const { return fs::exists(dir_ / name); }

  zet::testing::TempDir dir_;
  Workspace work_;
};

TEST_F(ComparisonTest, ReportsAreNamedAfterTheDocumentsFirstFile) {
  dir_.Write("star.dat", Night);
  Load({"star.dat"});
  work_.Threads.Threads = 3;
  ASSERT_FALSE(ChooseComparison(work_, {true, 2, 10, false}).Refused());

  const WeightsOutcome weights = DetermineWeights(work_);
  ASSERT_EQ(weights.Status, reduction::WeightStatus::Done) << weights.Result.Refusal;
  EXPECT_EQ(weights.Result.FilesWritten,
            (std::vector<std::string>{dir_ / "star_lc.dat", dir_ / "star_stat.dat"}));
  EXPECT_EQ(Read("star_stat.dat"),
            "1    12.25000    0.50000    0.25000\r\n"
            "2    10.00000    0.00000    0.00000\r\n"
            "3    11.00000    0.40825    0.20412\r\n");
  EXPECT_EQ(weights.Result.Caption, "") << "the reduction menu's boxes have no caption";

  const Outcome curve = LightCurve(work_);
  EXPECT_EQ(curve.FilesWritten, std::vector<std::string>{dir_ / "starfin.dat"});
  EXPECT_TRUE(curve.Changed & Data);
  EXPECT_EQ(Read("starfin.dat").substr(0, 29), " 0.00000 0.50000 0.50000  4\r\n");
}

TEST_F(ComparisonTest, RunWritesEveryReportAndSetsTheZeroPoint) {
  dir_.Write("star.dat", Night);
  Load({"star.dat"});
  ChooseComparison(work_, {true, 2, 10, false});
  const Outcome run = RunComparison(work_);
  ASSERT_FALSE(run.Refused()) << run.Refusal;
  EXPECT_EQ(run.FilesWritten,
            (std::vector<std::string>{dir_ / "star_lc.dat", dir_ / "star_stat.dat",
                                      dir_ / "starfin.dat"}));
  EXPECT_TRUE(run.Messages.empty());
  // Row 3's comparison value 10 deviates by 0 from the artificial star: 10 - 10.25 + 10.
  EXPECT_EQ(work_.Table.Channels[2].Value[3], 9.75L);
  EXPECT_TRUE(Read("zet.ini").rfind("2  1.00000000000000E+0001\r\n", 0) == 0) << Read("zet.ini");
}

// What stops the weights stops the report writing; RUN goes on with the light curve unless the
// comparison star itself is refused.
TEST_F(ComparisonTest, StopsOfTheWeightsWriteNoReport) {
  struct Case {
    const char* Name;
    int Comparison;
    int Marked;  // a second marked channel, 0 for none
    reduction::WeightStatus Status;
    bool RunGoesOn;
  };
  const Case cases[] = {
      {"one comparison star", 2, 3, reduction::WeightStatus::SingleComparison, true},
      {"comparison above the channels", 4, 0, reduction::WeightStatus::Refused, false},
  };
  for (const Case& c : cases) {
    dir_.Write("star.dat", Night);
    Load({"star.dat"});
    if (c.Marked) work_.Table.ChannelMark[c.Marked] = true;
    work_.Settings.Comparison.ComparisonChannel = c.Comparison;
    const WeightsOutcome weights = DetermineWeights(work_);
    EXPECT_EQ(weights.Status, c.Status) << c.Name;
    EXPECT_TRUE(weights.Result.Refused()) << c.Name;
    EXPECT_TRUE(weights.Result.FilesWritten.empty()) << c.Name;
    EXPECT_FALSE(Exists("star_lc.dat") || Exists("star_stat.dat")) << c.Name;

    const Outcome run = RunComparison(work_);
    EXPECT_EQ(!run.Refused(), c.RunGoesOn) << c.Name;
    EXPECT_EQ(Exists("starfin.dat"), c.RunGoesOn) << c.Name;
    if (c.RunGoesOn) {
      EXPECT_EQ(run.Messages, std::vector<std::string>{weights.Result.Refusal}) << c.Name;
    }
    fs::remove(dir_ / "starfin.dat");
  }
}

TEST_F(ComparisonTest, AReportNeverReplacesALoadedFile) {
  dir_.Write("star.dat", Night);
  const std::string other = dir_.Write("star_stat.dat", "5 1 2 3\n");
  Load({"star.dat", "star_stat.dat"});
  work_.Comparison.Weight[2] = 0.125L;
  EXPECT_THROW(DetermineWeights(work_), base::IoError);
  EXPECT_EQ(Read("star_stat.dat"), "5 1 2 3\n");
  EXPECT_FALSE(Exists("star_lc.dat"));
  EXPECT_EQ(work_.Comparison.Weight[2], 0.125L) << "the solution stays";
}

TEST_F(ComparisonTest, StatisticsRunsNameTheirFiles) {
  dir_.Write("diff.dat",
             "1 2.0 1 3.0 1 1.0 1\n"
             "2 2.5 1 3.5 1 1.0 1\n"
             "3 2.0 1 3.0 1 1.5 1\n");
  Load({"diff.dat"});
  const Outcome two = RunTwoComparisons(work_);
  ASSERT_FALSE(two.Refused()) << two.Refusal;
  EXPECT_EQ(two.FilesWritten,
            (std::vector<std::string>{dir_ / "diff_Run2.txt", dir_ / "diff_.dat"}));
  EXPECT_EQ(two.Notes,
            std::vector<std::string>{reduction::TwoComparisonsDoneMessage(dir_ / "diff_.dat")});
  EXPECT_EQ(Read("diff_Run2.txt").substr(0, (dir_ / "diff_Run2.txt").size() + 2),
            dir_ / "diff_Run2.txt" + "\r\n");

  work_.Settings.Comparison.ComparisonChannel = 2;
  const Outcome stars = RunMultiStar(work_, false);
  ASSERT_FALSE(stars.Refused()) << stars.Refusal;
  EXPECT_EQ(stars.FilesWritten, std::vector<std::string>{dir_ / "diff_stat2.dat"});
  EXPECT_EQ(stars.Changed & (Data | Channels), Data | Channels);
  EXPECT_EQ(work_.Table.ShownChannels, 8);

  dir_.Write("three.dat", Night);
  Load({"three.dat"});
  const Outcome refused = RunTwoComparisons(work_);
  EXPECT_EQ(refused.Refusal, reduction::TooFewDifferencesMessage);
  EXPECT_FALSE(Exists("three_Run2.txt"));
}

TEST_F(ComparisonTest, WeightsFileRoundTrip) {
  dir_.Write("star.dat", Night);
  Load({"star.dat"});
  ChooseComparison(work_, {true, 3, 11.5L, false});
  ASSERT_EQ(DetermineWeights(work_).Status, reduction::WeightStatus::Done);
  SaveWeights(work_, dir_ / "weights");
  ASSERT_TRUE(Exists("weights.ini"));

  Workspace other;
  const Outcome opened = OpenWeightsFile(other, dir_ / "weights.ini");
  EXPECT_TRUE(opened.Notes.empty());
  EXPECT_EQ(other.Settings.Comparison.ComparisonChannel, 3);
  EXPECT_EQ(other.Settings.Comparison.ComparisonMagnitude, 11.5L);
  EXPECT_NEAR(static_cast<double>(other.Comparison.Weight[2]),
              static_cast<double>(work_.Comparison.Weight[2]), 1e-12);
}

TEST_F(ComparisonTest, AReversedChoiceChangesTheData) {
  dir_.Write("star.dat", Night);
  Load({"star.dat"});
  EXPECT_EQ(ChooseComparison(work_, {true, 2, 10, false}).Changed, unsigned{Settings});
  EXPECT_EQ(ChooseComparison(work_, {false, 2, 0, true}).Changed, unsigned{Settings | Data});
  EXPECT_EQ(work_.Table.Channels[1].Value[1], -12);
  EXPECT_EQ(work_.Settings.Comparison.ComparisonMagnitude, 10)
      << "an invalid choice keeps the star";
}

}  // namespace
}  // namespace zet::session
