// The periodogram's files as the scans write them: the stem's ".p" and ".dat" files, the nights'
// summary, the channels not computed, and a file recorded byte for byte.
#include "session/periodogram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "analysis/fit_table.h"
#include "analysis/periodogram.h"
#include "analysis/periodogram_cases.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "support/temp_dir.h"
#include "table/night_file.h"

namespace zet::session {
namespace {

using namespace zet::analysis;
namespace fs = std::filesystem;

class PeriodogramFilesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> Lines(const std::string& name) const {
    const std::string text = base::ReadFileText(Path(name), 1 << 26);
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
      lines.push_back(text.substr(begin, end - begin));
    EXPECT_EQ(begin, text.size());
    return lines;
  }
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
};

TEST_F(PeriodogramFilesTest, TheStemsFilesAndTheirContents) {
  Workspace work;
  work.Table = MakeTable(ScatteredTimes(300, 10), {Signal, [](Real t) { return t - 2459000; }});
  auto& table = work.Table;
  table.Channels[1].Value[1] = 0;  // the first non-zero value of channel 1 is row 2
  work.Document.DocumentPath = Path("cep.obs.txt");
  work.FitShown.On = true;
  work.Threads = {2};
  const FitSettings fit;
  const PeriodogramSettings grid = Grid(0.2L, 1, 0, 1, 50);
  const PeriodogramScan scan = ScanPeriodogram(work, {grid, false, true});
  const PeriodogramResult& result = scan.Result;
  EXPECT_FALSE(work.FitShown.On);
  EXPECT_EQ(scan.Outcome.Changed, unsigned{View});
  EXPECT_EQ(scan.Outcome.FilesWritten,
            (std::vector<std::string>{Path("cep.obsp0t1.p"), Path("cep.obsp0t1.dat")}));
  EXPECT_EQ(work.LastPeriodogramFile, Path("cep.obsp0t1.dat"));
  // "Open periodogram" then reads it as the document.
  EXPECT_TRUE(TakeLastPeriodogram(work));
  EXPECT_EQ(work.Document.DocumentFiles, std::vector<std::string>{Path("cep.obsp0t1.dat")});
  ASSERT_EQ(scan.Outcome.Messages.size(), 1u);
  EXPECT_NE(scan.Outcome.Messages[0].find(" seconds passed"), std::string::npos);
  const auto parameters = Lines("cep.obsp0t1.p");
  ASSERT_EQ(parameters.size(), 1u);
  const Real n = 300, span = 5 - 1;
  const Real r = (table.Time[300] - table.Time[2]) * n / (n - 1) * span;
  using base::ExponentialText;
  EXPECT_EQ(parameters[0], ExponentialText(0.2L) + " " + ExponentialText(1) + " 0 1 50 " +
                               ExponentialText(result.S0[0]) + " 300 " +
                               ExponentialText(table.Time[2]) + " " +
                               ExponentialText(table.Time[300]) + " " + ExponentialText(r));
  const auto lines = Lines("cep.obsp0t1.dat");
  ASSERT_EQ(lines.size(), 51u);
  // The scan writes theta as it goes and keeps none; the same computation in memory gives it.
  const PeriodogramResult computed = ComputePeriodogram(table, {1, 300}, 2, fit, grid, {1});
  EXPECT_EQ(lines[0], ExponentialText(1) + " " + ExponentialText(computed.Theta[0][0]) + " " +
                          ExponentialText(computed.Theta[1][0]));
  EXPECT_EQ(lines[50].substr(0, 23), ExponentialText(5));
}

// The highest peak says when it lies on an end of the grid: the signal's period (0.3137) above
// the grid puts it on the first frequency, below on the last, inside on neither.
TEST_F(PeriodogramFilesTest, APeakOnAnEndOfTheGridIsSaid) {
  struct Case {
    Real MinPeriod, MaxPeriod;
    const char* Said;  // nullptr: nothing said
  };
  const Case cases[] = {
      {0.25L, 0.30L, "; on the first frequency of the grid (the longest period)"},
      {0.33L, 0.40L, "; on the last frequency of the grid (the shortest period)"},
      {0.29L, 0.34L, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.MinPeriod));
    Workspace work;
    work.Table = MakeTable(ScatteredTimes(300, 10), {Signal});
    work.Document.DocumentPath = Path("edge.txt");
    const PeriodogramScan scan =
        ScanPeriodogram(work, {Grid(c.MinPeriod, c.MaxPeriod, 0, 1, 40), false, false});
    ASSERT_TRUE(scan.Peaks);
    const std::string text = PeakText(*scan.Peaks);
    const std::string tail = ": the true peak may lie outside";
    if (!c.Said) {
      EXPECT_EQ(text.find(tail), std::string::npos) << text;
      continue;
    }
    EXPECT_NE(text.find(std::string(c.Said) + tail), std::string::npos) << text;
    const Real edge =
        std::string(c.Said).find("first") != std::string::npos ? c.MaxPeriod : c.MinPeriod;
    EXPECT_EQ(text.substr(0, 22 + base::GeneralText(edge).size()),
              "highest peak: period " + base::GeneralText(edge) + ",");
  }
}

// Every model's highest peak has a false-alarm probability: Baluev's for the floating-mean
// sinusoid, the F test of the model for the others, saying so; a signal is significant, noise not.
TEST_F(PeriodogramFilesTest, TheHighestPeakHasAFalseAlarmForEveryModel) {
  struct Case {
    int Trend, Harmonics;
    bool WithSignal, FTest;
  };
  const Case cases[] = {
      {0, 1, true, false}, {1, 2, true, true}, {2, 1, true, true},
      {0, 3, false, true}, {1, 1, false, true},
  };
  // Deterministic scatter with no period in the grid.
  const auto noise = [](Real t) {
    const Real x = std::sin(t * 12.9898L) * 43758.5453L;
    return x - std::floor(x) - 0.5L;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Trend) + " " + std::to_string(c.Harmonics));
    Workspace work;
    work.Table = c.WithSignal ? MakeTable(ScatteredTimes(300, 10), {Signal})
                              : MakeTable(ScatteredTimes(300, 10), {noise});
    work.Document.DocumentPath = Path("fap.txt");
    const PeriodogramScan scan =
        ScanPeriodogram(work, {Grid(0.2L, 1, c.Trend, c.Harmonics, 400), false, false});
    ASSERT_TRUE(scan.Peaks);
    ASSERT_TRUE(scan.Peaks->FalseAlarm);
    const Real p = *scan.Peaks->FalseAlarm;
    if (c.WithSignal) {
      EXPECT_LT(p, 1e-10L);
    } else {
      EXPECT_GT(p, 0.01L);
    }
    const std::string text = PeakText(*scan.Peaks);
    EXPECT_EQ(text.find(" (F test of the model, Schwarzenberg-Czerny 1996, over ") !=
                  std::string::npos,
              c.FTest)
        << text;
  }
}

TEST_F(PeriodogramFilesTest, BatchSummaryOverTheNights) {
  for (const char* name : {"n1", "n2"}) {
    std::ofstream out(Path(std::string(name) + ".dat"));
    for (Real t : ScatteredTimes(200, 3))
      out << base::FixedText(t, 0, 6) << " "
          << base::FixedText(Signal(t) * (name[1] == '1' ? 1 : 2), 0, 9) << "\n";
  }
  Workspace work;
  work.Threads = {3};
  const FitSettings fit;
  const PeriodogramSettings grid = Grid(0.2L, 1, 0, 1, 40);
  // The night stems are taken in the folder, and the summary is written there.
  const NightsScan batch = ScanNights(work, {{grid}, {"n1 3", "n2 3"}, dir_.string()});
  EXPECT_EQ(batch.Nights, 2);
  EXPECT_EQ(batch.Outcome.FilesWritten,
            (std::vector<std::string>{Path("n1p0t1.p"), Path("n1p0t1.dat"), Path("n2p0t1.p"),
                                      Path("n2p0t1.dat"), Path("period.dat")}));
  EXPECT_EQ(work.Table.RowCount, 0);  // the document stays as it was
  const auto lines = Lines("period.dat");
  ASSERT_EQ(lines.size(), 41u);
  // Night 2 is night 1 scaled by 2: the same theta, so sigma 0 and mean = minimum = maximum.
  table::ObservationTable table;
  table::LoadReport report;
  table::ReadNight(Path("n2.dat"), table, report);
  PeriodogramResult night = ComputePeriodogram(table, {1, 200}, 1, fit, grid, {1});
  const Real theta = night.Theta[0][7];
  // d = trunc(log10(d omega) + 1) is not positive here; the column gets 1 - floor(log10) decimals.
  const int decimals = 1 - static_cast<int>(std::floor(std::log10(night.DeltaOmega)));
  std::string expected = base::FixedText(night.Frequency[7], decimals + 2, decimals);
  for (auto [v, w] : std::initializer_list<std::pair<Real, int>>{
           {0, 9}, {theta, 10}, {theta, 9}, {theta, 9}, {theta, 9}, {theta, 9}})
    expected += base::FixedText(v, w, 6);
  EXPECT_EQ(lines[7], expected);
  EXPECT_TRUE(base::FileCanBeRead(Path("n2p0t1.dat")));

  EXPECT_THROW(ScanNights(work, {{grid}, {"missing"}, dir_.string()}), base::IoError);
}

TEST_F(PeriodogramFilesTest, BatchNotesTheBadLinesOfANightAndNamesTheLastPeriodogram) {
  std::string good, damaged;
  for (Real t : ScatteredTimes(120, 3)) {
    const std::string line = base::FixedText(t, 0, 6) + " " + base::FixedText(Signal(t), 0, 9);
    good += line + "\n";
    damaged += line + "\n";
  }
  damaged += "2459004.5 INDEF\n";
  std::ofstream(Path("good.dat")) << good;
  std::ofstream(Path("bad.dat")) << damaged;
  Workspace work;
  work.Threads = {2};
  const PeriodogramSettings grid = Grid(0.2L, 1, 0, 2, 40);
  const NightsScan batch =
      ScanNights(work, {{grid}, {Path("bad") + " 3", " ", Path("good") + " 3"}, dir_.string()});
  EXPECT_EQ(batch.Nights, 2);
  EXPECT_EQ(work.LastPeriodogramFile, Path("goodp0t2.dat"));
  // Stems that name their folder keep it.
  EXPECT_EQ(batch.SummaryFile, Path("period.dat"));
  EXPECT_EQ(batch.Report.LinesLeftOut, 1);
  ASSERT_EQ(batch.Report.Notes.size(), 1u);
  EXPECT_EQ(batch.Report.Notes[0], Path("bad.dat") +
                                       ", line 121: \"2459004.5 INDEF\" is not a "
                                       "time and a value; the line was left out.");
  // The damaged night is scanned from the lines it has.
  EXPECT_EQ(Lines("badp0t2.dat"), Lines("goodp0t2.dat"));
}

TEST_F(PeriodogramFilesTest, AChannelWhoseTrendFitFailsIsNamedAndWrittenAbsent) {
  Workspace work;
  work.Table = MakeTable(ScatteredTimes(300, 10), {Signal, Signal});
  auto& table = work.Table;
  for (int r = 1; r <= 300; ++r) table.SetPresent(r, 2, false);
  work.Document.DocumentPath = Path("two");
  work.Threads = {2};
  FitSettings fit;
  const PeriodogramSettings grid = Grid(0.2L, 1, 0, 1, 50);
  PeriodogramScan scan = ScanPeriodogram(work, {grid, false, true});
  const PeriodogramResult& result = scan.Result;
  EXPECT_EQ(result.ChannelsComputed, 1);
  ASSERT_EQ(result.NotComputed.size(), 1u);
  EXPECT_EQ(result.NotComputed[0],
            "channel 2: periodogram not computed: the trend-only fit "
            "failed: no present point");
  EXPECT_EQ(scan.Outcome.Messages[0].rfind(result.NotComputed[0] + "\n", 0), 0u);
  const auto lines = Lines("twop0t1.dat");
  ASSERT_EQ(lines.size(), 51u);
  const PeriodogramResult computed = ComputePeriodogram(table, {1, 300}, 2, fit, grid, {1});
  EXPECT_EQ(lines[3], base::ExponentialText(computed.Frequency[3]) + " " +
                          base::ExponentialText(computed.Theta[0][3]) + " r");

  // "use sigma" without usable errors: no channel, no file, the real reason.
  SetErrors(table, std::vector<double>(300, 0.0));
  work.Document.DocumentPath = Path("none");
  work.LastPeriodogramFile.clear();
  work.FitShown.On = true;
  scan = ScanPeriodogram(work, {grid, true, false});
  EXPECT_EQ(scan.Result.ChannelsComputed, 0);
  ASSERT_EQ(scan.Result.NotComputed.size(), 1u);
  EXPECT_EQ(scan.Result.NotComputed[0],
            "channel 1: periodogram not computed: the trend-only fit "
            "failed: use sigma: no present point has an error above 0");
  EXPECT_NE(scan.Outcome.Messages[0].find("no periodogram was written\n"), std::string::npos);
  EXPECT_TRUE(scan.Outcome.FilesWritten.empty());
  EXPECT_TRUE(work.LastPeriodogramFile.empty());
  EXPECT_FALSE(TakeLastPeriodogram(work));
  EXPECT_TRUE(work.Document.DocumentFiles.empty());
  EXPECT_TRUE(work.FitShown.On);  // nothing written: the fit stays shown
  EXPECT_FALSE(scan.Peaks.has_value());
  EXPECT_FALSE(fs::exists(Path("nonep0t1.dat")));
  EXPECT_FALSE(fs::exists(Path("nonep0t1.p")));
}

// A grid the dialog would refuse reaches the scan only by mistake: it names the reason for each
// channel and writes nothing.
TEST_F(PeriodogramFilesTest, ARefusedGridWritesNothing) {
  for (const PeriodogramSettings& grid : {Grid(0, 1, 0, 1, 50), Grid(0.2L, 1, 0, 1, 0)}) {
    Workspace work;
    work.Table = MakeTable(ScatteredTimes(100, 10), {Signal});
    work.Document.DocumentPath = Path("refused.dat");
    const PeriodogramScan scan = ScanPeriodogram(work, {grid});
    EXPECT_FALSE(scan.Stopped);
    EXPECT_EQ(scan.Result.ChannelsComputed, 0);
    ASSERT_EQ(scan.Outcome.Messages.size(), 1u);
    EXPECT_EQ(scan.Outcome.Messages[0].rfind(
                  "channel 1: periodogram not computed: " + PeriodogramRefusal(grid) +
                      "\nno periodogram was written\n",
                  0),
              0u)
        << scan.Outcome.Messages[0];
    EXPECT_TRUE(scan.Outcome.FilesWritten.empty());
    EXPECT_FALSE(scan.Peaks.has_value());
    EXPECT_FALSE(fs::exists(Path("refusedp0t1.dat")));
  }
}

// A sparse light curve (40 points over 3,000 days) whose files were recorded before the scan was
// reworked for speed: every byte must stay the same, theta to the last digit.
TEST_F(PeriodogramFilesTest, SparseCurveWritesTheRecordedFiles) {
  const char* const points =
      "2455000.000000 12.14809\n"
      "2455091.778367 11.80018\n"
      "2455127.641952 11.77250\n"
      "2455238.014895 11.77143\n"
      "2455305.015023 12.10587\n"
      "2455355.302326 12.17551\n"
      "2455471.233153 11.81286\n"
      "2455516.403393 11.94264\n"
      "2455590.222274 11.96780\n"
      "2455696.625936 12.15264\n"
      "2455730.960041 12.10726\n"
      "2455828.745800 11.83270\n"
      "2455914.048486 11.92935\n"
      "2455952.533862 12.15640\n"
      "2456065.888813 12.17125\n"
      "2456126.293468 11.85356\n"
      "2456182.387573 11.85492\n"
      "2456297.176007 11.84849\n"
      "2456338.061744 11.92291\n"
      "2456418.732341 11.95980\n"
      "2456520.290238 11.88045\n"
      "2456554.229861 12.19879\n"
      "2456657.387054 12.08848\n"
      "2456735.926506 11.82435\n"
      "2456778.052809 11.98351\n"
      "2456893.319269 12.14978\n"
      "2456947.535812 12.15306\n"
      "2457009.964390 11.80139\n"
      "2457122.499921 11.83180\n"
      "2457160.053295 12.10392\n"
      "2457247.417342 11.93847\n"
      "2457343.388232 11.86854\n"
      "2457378.079382 12.18695\n"
      "2457485.822132 11.79467\n"
      "2457557.499564 11.77589\n"
      "2457604.184309 11.82565\n"
      "2457720.238428 12.10317\n"
      "2457768.846933 11.85569\n"
      "2457837.960855 12.08785\n"
      "2457947.195855 11.86997\n";
  {
    std::ofstream out(Path("sparse.dat"), std::ios::binary);
    out << points;
  }
  Workspace work;
  table::LoadReport report;
  table::ReadNight(Path("sparse.dat"), work.Table, report);
  ASSERT_EQ(work.Table.RowCount, 40);
  work.Document.DocumentPath = Path("sparse.dat");
  work.Threads = {3};
  ScanPeriodogram(work, {Grid(0.5L, 50, 0, 1, 2000)});
  EXPECT_EQ(Lines("sparsep0t1.p"),
            std::vector<std::string>{
                " 5.00000000000000E-0001  5.00000000000000E+0001 0 1 2000  8.45452355710000E-0001"
                " 40  2.45500000000000E+0006  2.45794719585500E+0006  5.98507465938462E+0003"});
  const auto lines = Lines("sparsep0t1.dat");
  ASSERT_EQ(lines.size(), 2001u);
  EXPECT_EQ(lines[0], " 2.00000000000000E-0002  1.16177210375902E-0001");
  EXPECT_EQ(lines[262], " 2.79380000000000E-0001  3.64249002293406E-0001");  // the highest peak
  EXPECT_EQ(lines[2000], " 2.00000000000000E+0000  3.03802126656855E-0002");
  // Every other line through a 64-bit FNV-1a digest of the whole file.
  const std::string text = base::ReadFileText(Path("sparsep0t1.dat"), 1 << 20);
  std::uint64_t digest = 0xcbf29ce484222325u;
  for (unsigned char byte : text) digest = (digest ^ byte) * 0x100000001b3u;
  EXPECT_EQ(text.size(), 98049u);
  EXPECT_EQ(digest, 0x4a7c5dd5f7afdff1u);
}

}  // namespace
}  // namespace zet::session
