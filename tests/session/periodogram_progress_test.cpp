// The scans that report their progress and can be stopped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "analysis/fit_table.h"
#include "analysis/periodogram.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "session/periodogram.h"
#include "support/temp_dir.h"

namespace zet::session {
namespace {

using namespace zet::analysis;
namespace fs = std::filesystem;

class ScanProgressTest : public ::testing::Test {
 protected:
  static table::ObservationTable Curve() {
    return MakeTable(EvenTimes(400, 0, 0.01L),
                     {[](Real t) { return 10 + 0.2L * std::sin(TwoPi * t / 0.37L); }});
  }
  void SetUp() override {
    settings_.MinPeriod = 0.1L;
    settings_.MaxPeriod = 2;
    settings_.FrequencyCount = 3000;
  }
  // A workspace holding the table as the document `name`, its fit shown.
  Workspace Document(const std::string& name) const {
    Workspace work;
    work.Table = Curve();
    work.Document.DocumentPath = Stem(name) + ".dat";
    work.FitShown.On = true;
    work.Threads = {4};
    return work;
  }
  std::string Stem(const std::string& name) const { return (dir_ / name).string(); }
  void WriteNight(const std::string& name, Real start) const {
    std::ofstream out(Stem(name) + ".dat");
    for (int i = 0; i < 200; ++i)
      out << double(start + 0.01L * i) << " " << double(10 + std::sin(TwoPi * i * 0.01L / 0.37L))
          << "\n";
  }

  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
  PeriodogramSettings settings_;
};

TEST_F(ScanProgressTest, GoingOnGivesThePlainScanAndCountsEveryPiece) {
  std::atomic<int> calls{0}, largest{0}, total{0};
  const ScanProgress progress = [&](int done, int all) {
    ++calls;
    int seen = largest;
    while (done > seen && !largest.compare_exchange_weak(seen, done)) {
    }
    total = all;
    return true;
  };
  Workspace a = Document("a");
  const PeriodogramScan reported = ScanPeriodogram(a, {settings_}, progress);
  ASSERT_FALSE(reported.Stopped);
  const std::string& reportedFile = reported.Outcome.FilesWritten.at(1);
  EXPECT_GT(total, 1);
  EXPECT_EQ(largest, total);  // the last report is the whole scan
  // Once before the first piece, after each, and once more before the file is written.
  EXPECT_EQ(calls, total + 2);
  Workspace b = Document("b");
  const PeriodogramScan plain = ScanPeriodogram(b, {settings_});
  // The scans keep no theta (they write it as they go): their files are the same, and they
  // hold the theta of the same computation in memory.
  EXPECT_EQ(base::ReadFileText(reportedFile, 1 << 24),
            base::ReadFileText(plain.Outcome.FilesWritten.at(1), 1 << 24));
  const PeriodogramResult computed =
      ComputePeriodogram(Curve(), {1, 400}, 1, FitSettings{}, settings_, {1});
  const std::string written = base::ReadFileText(reportedFile, 1 << 24);
  for (int k : {0, 1234, 3000}) {
    const std::string line = base::ExponentialText(computed.Frequency[k]) + " " +
                             base::ExponentialText(computed.Theta[0][k]) + "\r\n";
    EXPECT_NE(written.find(line), std::string::npos) << k;
  }
  EXPECT_FALSE(a.FitShown.On);
}

TEST_F(ScanProgressTest, StoppingWritesNoFileAndLeavesTheWorkspaceAsItWas) {
  for (int stopAt : {0, 1, 5}) {
    std::atomic<int> calls{0};
    const ScanProgress progress = [&](int, int) { return calls++ < stopAt; };
    Workspace work = Document("s");
    const PeriodogramSettings before = work.Periodogram;
    PeriodogramSettings other = settings_;
    other.HarmonicDegree = 2;
    const PeriodogramScan stopped = ScanPeriodogram(work, {other, false, true}, progress);
    EXPECT_TRUE(stopped.Stopped) << stopAt;
    EXPECT_TRUE(stopped.Outcome.FilesWritten.empty()) << stopAt;
    EXPECT_FALSE(fs::exists(Stem("sp0t2.dat"))) << stopAt;
    EXPECT_FALSE(fs::exists(Stem("sp0t2.p"))) << stopAt;
    EXPECT_TRUE(work.FitShown.On) << stopAt;
    EXPECT_EQ(work.Periodogram.HarmonicDegree, before.HarmonicDegree) << stopAt;
    EXPECT_FALSE(work.Fit.AllChannels) << stopAt;
    EXPECT_TRUE(work.LastPeriodogramFile.empty()) << stopAt;
  }
}

TEST_F(ScanProgressTest, StoppedWhileWritingLeavesThePreviousFiles) {
  settings_.FrequencyCount = 40000;
  Workspace first = Document("w");
  const std::string file = ScanPeriodogram(first, {settings_}).Outcome.FilesWritten.at(1);
  const std::string before = base::ReadFileText(file, 1 << 24);
  // Asked from the scan's threads.
  std::atomic<int> fullReports{0};
  const ScanProgress stopInTheFile = [&](int done, int all) {
    return done < all || ++fullReports < 3;  // the piece count, then twice more while writing
  };
  settings_.FrequencyCount = 40001;
  Workspace again = Document("w");
  EXPECT_TRUE(ScanPeriodogram(again, {settings_}, stopInTheFile).Stopped);
  EXPECT_EQ(fullReports, 3);
  EXPECT_EQ(base::ReadFileText(file, 1 << 24), before);
  EXPECT_TRUE(again.FitShown.On);
}

TEST_F(ScanProgressTest, ABatchStoppedInItsSecondNightWritesNoSummary) {
  WriteNight("n1", 0);
  WriteNight("n2", 5);
  const std::vector<std::string> list = {"n1 2", "", "n2 2"};
  std::atomic<int> lastDone{0}, lastTotal{0};
  const ScanProgress stopInSecond = [&](int done, int total) {
    lastDone = done;
    lastTotal = total;
    return done < total / 2 + 10;
  };
  Workspace work = Document("document");
  work.Threads = {2};
  const NightsRequest request{{settings_}, list, dir_.string()};
  const NightsScan stopped = ScanNights(work, request, stopInSecond);
  EXPECT_TRUE(stopped.Stopped);
  EXPECT_TRUE(work.FitShown.On);
  EXPECT_TRUE(work.LastPeriodogramFile.empty());
  EXPECT_GT(lastDone, lastTotal / 2);
  EXPECT_TRUE(fs::exists(Stem("n1p0t1.dat")));  // the first night was done
  EXPECT_FALSE(fs::exists(Stem("n2p0t1.dat")));
  EXPECT_FALSE(fs::exists(Stem("period.dat")));

  const NightsScan finished = ScanNights(work, request, [](int, int) { return true; });
  ASSERT_FALSE(finished.Stopped);
  EXPECT_EQ(finished.Nights, 2);
  EXPECT_TRUE(fs::exists(Stem("period.dat")));
  EXPECT_FALSE(work.FitShown.On);
  EXPECT_EQ(work.LastPeriodogramFile, Stem("n2p0t1.dat"));
}

}  // namespace
}  // namespace zet::session
