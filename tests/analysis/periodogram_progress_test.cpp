// The scans that report their progress and can be stopped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "analysis/periodogram.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "fit_table.h"
#include "support/temp_dir.h"

namespace zet::analysis {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh table, a sine of period 0.37 about 10, and settings for 3000 steps, so
// the test frequencies have indices 0 to 3000. shown_ starts On, which lets a test tell a finished
// scan, which clears it, from a stopped one.
class ScanProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = MakeTable(EvenTimes(400, 0, 0.01L),
                       {[](Real t) { return 10 + 0.2L * std::sin(TwoPi * t / 0.37L); }});
    settings_.MinPeriod = 0.1L;
    settings_.MaxPeriod = 2;
    settings_.FrequencyCount = 3000;
  }
  std::string Stem(const std::string& name) const { return (dir_ / name).string(); }
  // The phase counts from i and not from start, so nights written with different starts hold the
  // same values at shifted times.
  void WriteNight(const std::string& name, Real start) const {
    std::ofstream out(Stem(name) + ".dat");
    for (int i = 0; i < 200; ++i)
      out << double(start + 0.01L * i) << " " << double(10 + std::sin(TwoPi * i * 0.01L / 0.37L))
          << "\n";
  }

  zet::testing::TempDir temp_;
  // Initialised from temp_, so it must stay declared after it: members are built in declaration
  // order.
  const fs::path dir_ = temp_.Path();
  table::ObservationTable table_;
  PeriodogramSettings settings_;
  FitSettings fit_;
  FitShown shown_{true};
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
  const auto reported = ScanPeriodogram(table_, {1, table_.RowCount}, 1, fit_, settings_, shown_,
                                        Stem("a"), {4}, progress);
  ASSERT_TRUE(reported.has_value());
  EXPECT_GT(total, 1);
  EXPECT_EQ(largest, total);  // the last report is the whole scan
  // Once before the first piece, after each, and once more before the file is written.
  EXPECT_EQ(calls, total + 2);
  FitShown shown{true};
  const PeriodogramResult plain =
      ScanPeriodogram(table_, {1, table_.RowCount}, 1, fit_, settings_, shown, Stem("b"), {4});
  // The scans keep no theta (they write it as they go): their files are the same, and they
  // hold the theta of the same computation in memory.
  EXPECT_EQ(base::ReadFileText(reported->PeriodogramFile, 1 << 24),
            base::ReadFileText(plain.PeriodogramFile, 1 << 24));
  const PeriodogramResult computed =
      ComputePeriodogram(table_, {1, table_.RowCount}, 1, fit_, settings_, {1});
  const std::string written = base::ReadFileText(reported->PeriodogramFile, 1 << 24);
  for (int k : {0, 1234, 3000}) {
    const std::string line = base::ExponentialText(computed.Frequency[k]) + " " +
                             base::ExponentialText(computed.Theta[0][k]) + "\r\n";
    EXPECT_NE(written.find(line), std::string::npos) << k;
  }
  EXPECT_FALSE(shown_.On);
}

TEST_F(ScanProgressTest, StoppingWritesNoFileAndLeavesTheFitShown) {
  for (int stopAt : {0, 1, 5}) {
    std::atomic<int> calls{0};
    const ScanProgress progress = [&](int, int) { return calls++ < stopAt; };
    const auto stopped = ScanPeriodogram(table_, {1, table_.RowCount}, 1, fit_, settings_, shown_,
                                         Stem("s"), {4}, progress);
    EXPECT_FALSE(stopped.has_value()) << stopAt;
    EXPECT_FALSE(fs::exists(Stem("sp0t1.dat"))) << stopAt;
    EXPECT_FALSE(fs::exists(Stem("sp0t1.p"))) << stopAt;
    EXPECT_TRUE(shown_.On) << stopAt;
  }
}

TEST_F(ScanProgressTest, StoppedWhileWritingLeavesThePreviousFiles) {
  settings_.FrequencyCount = 40000;
  FitShown shown{true};
  const PeriodogramResult first =
      ScanPeriodogram(table_, {1, table_.RowCount}, 1, fit_, settings_, shown, Stem("w"), {4});
  const std::string before = base::ReadFileText(first.PeriodogramFile, 1 << 24);
  // Asked from the scan's threads, several at once.
  std::atomic<int> total{0}, fullReports{0};
  const ScanProgress stopInTheFile = [&](int done, int all) {
    total = all;
    return done < all || ++fullReports < 3;  // the piece count, then twice more while writing
  };
  settings_.FrequencyCount = 40001;
  EXPECT_FALSE(ScanPeriodogram(table_, {1, table_.RowCount}, 1, fit_, settings_, shown_, Stem("w"),
                               {4}, stopInTheFile));
  EXPECT_EQ(fullReports, 3);
  EXPECT_EQ(base::ReadFileText(first.PeriodogramFile, 1 << 24), before);
  EXPECT_TRUE(shown_.On);
}

TEST_F(ScanProgressTest, ABatchStoppedInItsSecondNightWritesNoSummary) {
  WriteNight("n1", 0);
  WriteNight("n2", 5);
  const std::vector<std::string> list = {Stem("n1") + " 2", "", Stem("n2") + " 2"};
  std::atomic<int> largestDone{0}, lastTotal{0};
  const ScanProgress stopInSecond = [&](int done, int total) {
    int seen = largestDone;
    while (done > seen && !largestDone.compare_exchange_weak(seen, done)) {
    }
    lastTotal = total;
    return done < total / 2 + 10;
  };
  table::ObservationTable nights;
  const auto stopped =
      ScanBatch(nights, list, fit_, settings_, shown_, Stem("period.dat"), {2}, stopInSecond);
  EXPECT_FALSE(stopped.has_value());
  EXPECT_GT(largestDone, lastTotal / 2);
  EXPECT_TRUE(fs::exists(Stem("n1p0t1.dat")));  // the first night was done
  EXPECT_FALSE(fs::exists(Stem("n2p0t1.dat")));
  EXPECT_FALSE(fs::exists(Stem("period.dat")));

  const auto finished = ScanBatch(nights, list, fit_, settings_, shown_, Stem("period.dat"), {2},
                                  [](int, int) { return true; });
  ASSERT_TRUE(finished.has_value());
  EXPECT_EQ(finished->Nights, 2);
  EXPECT_TRUE(fs::exists(Stem("period.dat")));
}

}  // namespace
}  // namespace zet::analysis
