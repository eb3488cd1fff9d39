// The other period searches as the document's scan runs them: each method's own file beside the
// document, nothing written and the settings given back when stopped, a loaded file kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analysis/fit_table.h"
#include "analysis/method_report.h"
#include "analysis/periodogram_cases.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "session/periodogram.h"
#include "support/temp_dir.h"

namespace zet::session {
namespace {

using namespace zet::analysis;
namespace fs = std::filesystem;

class MethodSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_.Table = MakeTable(ScatteredTimes(300, 10), {Signal});
    work_.Document.DocumentPath = Path("cep.obs.txt");
    work_.FitShown.On = true;
    work_.Threads = {3};
  }
  std::string Path(const std::string& name) const { return (temp_.Path() / name).string(); }
  static MethodSettings Method(PeriodMethod kind) {
    MethodSettings method;
    method.Method = kind;
    method.Pdm = {8, 2};
    method.Bls.Durations = {0.02L, 0.05L};
    return method;
  }

  zet::testing::TempDir temp_;
  Workspace work_;
  const PeriodogramSettings grid_ = Grid(0.2L, 1, 0, 1, 2000);
};

TEST_F(MethodSearchTest, EachMethodWritesItsOwnFileWithTheBestPeriod) {
  const struct {
    PeriodMethod Kind;
    const char* File;
    const char* Statistic;
  } cases[] = {
      {PeriodMethod::Pdm, "cep.obspdm8c2.dat", "pdm theta"},
      {PeriodMethod::Bls, "cep.obsbls.dat", "bls log-likelihood"},
      {PeriodMethod::Aov, "cep.obsaov0t1.dat", "aov F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const MethodSettings method = Method(c.Kind);
    const PeriodogramScan scan = ScanPeriodogram(work_, {grid_, false, false, method});
    ASSERT_FALSE(scan.Stopped);
    EXPECT_EQ(scan.Outcome.FilesWritten, std::vector<std::string>{Path(c.File)});
    EXPECT_EQ(work_.LastPeriodogramFile, Path(c.File));
    EXPECT_TRUE(work_.FitShown.On);
    EXPECT_EQ(scan.Outcome.Changed, unsigned{Nothing});
    EXPECT_FALSE(scan.Peaks.has_value());
    ASSERT_TRUE(scan.Method.has_value());
    ASSERT_EQ(scan.Outcome.Messages.size(), 1u);
    const std::string& message = scan.Outcome.Messages[0];
    EXPECT_EQ(message.rfind("best period ", 0), 0u) << message;
    EXPECT_NE(message.find(std::string(", ") + c.Statistic + " "), std::string::npos) << message;
    const int best = PeaksOf(*scan.Method).Best;
    ASSERT_GE(best, 0);
    EXPECT_NEAR(1 / scan.Method->Grid.Frequency(best), 0.3137, 0.005);
    // The file holds what the search computes on its own.
    const MethodScanResult alone =
        RunMethodScan(work_.Table, {1, 300}, work_.Fit, grid_, method, {1});
    base::ReplacingFile expected(Path("expected.dat"));
    WriteMethodFile(alone, expected);
    expected.Commit();
    EXPECT_EQ(base::ReadFileText(Path(c.File), 1 << 24),
              base::ReadFileText(Path("expected.dat"), 1 << 24));
  }
}

TEST_F(MethodSearchTest, AStoppedSearchWritesNothingAndGivesTheSettingsBack) {
  const PeriodogramSettings before = work_.Periodogram;
  const PeriodogramScan scan =
      ScanPeriodogram(work_, {grid_, true, false, Method(PeriodMethod::Pdm)},
                      [](int done, int) { return done == 0; });
  EXPECT_TRUE(scan.Stopped);
  EXPECT_TRUE(scan.Outcome.FilesWritten.empty());
  EXPECT_FALSE(fs::exists(Path("cep.obspdm8c2.dat")));
  EXPECT_EQ(work_.Periodogram.FrequencyCount, before.FrequencyCount);
  EXPECT_EQ(work_.Periodogram.MinPeriod, before.MinPeriod);
  EXPECT_FALSE(work_.Fit.UseSigma);
  EXPECT_TRUE(work_.LastPeriodogramFile.empty());
}

TEST_F(MethodSearchTest, NotComputedWritesNothingAndALoadedFileIsNotReplaced) {
  MethodSettings noBox = Method(PeriodMethod::Bls);
  noBox.Bls.Durations = {0.5L};  // longer than the shortest period
  const PeriodogramScan refused = ScanPeriodogram(work_, {grid_, false, false, noBox});
  EXPECT_TRUE(refused.Outcome.FilesWritten.empty());
  EXPECT_EQ(refused.Outcome.Messages.at(0).rfind("channel 1: not computed: --durations", 0), 0u)
      << refused.Outcome.Messages.at(0);
  EXPECT_FALSE(fs::exists(Path("cep.obsbls.dat")));

  std::ofstream(Path("cep.obsbls.dat")) << "kept\n";
  work_.Document.LoadedFiles = {Path("cep.obsbls.dat")};
  EXPECT_THROW(ScanPeriodogram(work_, {grid_, false, false, Method(PeriodMethod::Bls)}),
               base::IoError);
  EXPECT_EQ(base::ReadFileText(Path("cep.obsbls.dat"), 100), "kept\n");
}

}  // namespace
}  // namespace zet::session
