#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/periodogram_summary.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "cli/commands.h"
#include "support/temp_dir.h"
#include "table/settings_file.h"

namespace zet::cli {
namespace {

namespace fs = std::filesystem;

class PeriodogramCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir_);
    // The three files hold the same signal. The two dots in "cep.obs.txt" matter: only the last
    // extension is removed, so the outputs start with "cep.obs".
    for (const char* name : {"cep.obs.txt", "n1.dat", "n2.dat"}) {
      std::ofstream data(dir_ / name);
      for (int i = 0; i < 400; ++i) {
        // 400 points over about five days. The shift of at most 0.003 makes the spacing uneven,
        // yet two neighbours can move together by 0.006 at most, less than the step of 0.0125, so
        // the times stay ascending.
        const long double t = 10 + i * 0.0125L + 0.003L * std::sin(i * 3.0L);
        // A wave of period 0.41 and amplitude 0.2 with a disturbance twenty times smaller.
        data << base::FixedText(t, 0, 6) << " "
             << base::FixedText(5 + 0.2L * std::cos(6.283185307179586477L / 0.41L * t) +
                                    0.01L * std::sin(t * t * 40),
                                0, 9)
             << "\n";
      }
    }
  }
  // The old directory is restored while temp_ still exists, as members are destroyed after
  // TearDown.
  void TearDown() override { fs::current_path(previous_); }
  std::string Read(const std::string& name) {
    return base::ReadFileText((dir_ / name).string(), 1 << 24);
  }
  zet::testing::TempDir temp_;
  // Initialised from temp_, so the order of these two declarations matters.
  const fs::path dir_ = temp_.Path();
  fs::path previous_;
};

TEST_F(PeriodogramCommandTest, WritesTheTwoFilesTheSameOnOneThreadOrMany) {
  std::string first;
  // The first pass stores its table and the second must reproduce it exactly, so splitting the
  // work over threads may not alter the numbers or their order.
  for (const char* threads : {"1", "5"}) {
    std::ostringstream out, err;
    ASSERT_EQ(RunBatch({"periodogram", "cep.obs.txt", "--pmin", "0.2", "--pmax", "1",
                        "--frequencies", "2000", "--threads", threads},
                       out, err),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "cep.obsp0t1.p\ncep.obsp0t1.dat\n");
    // The elapsed time goes to the error stream, which leaves standard output with the file names
    // only and the same on every run.
    EXPECT_NE(err.str().find(" seconds passed\n"), std::string::npos);
    const std::string dat = Read("cep.obsp0t1.dat");
    // One line more than the number of test frequencies, as in the batch summary below.
    EXPECT_EQ(std::count(dat.begin(), dat.end(), '\n'), 2001);
    if (first.empty())
      first = dat;
    else
      EXPECT_EQ(dat, first);
  }
  EXPECT_NE(Read("cep.obsp0t1.p").find(" 0 1 2000 "), std::string::npos);
}

TEST_F(PeriodogramCommandTest, RefusesWhatTheDialogRefuses) {
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {{"periodogram", "cep.obs.txt", "--pmin", "0.1", "--pmax", "1", "--frequencies", "100"},
       "Increase number of points or decrease period interval"},
      {{"periodogram", "cep.obs.txt", "--trend", "50", "--harmonics", "2"},
       "Decrease the number of parameters from 55 to <=52"},
      {{"periodogram", "cep.obs.txt", "--trend", "0", "--harmonics", "26"},
       "Decrease the number of parameters from 53 to <=52"},
      {{"periodogram", "cep.obs.txt", "--frequencies", "10000001"},
       "at most 10000000 test frequencies"},
      {{"periodogram", "cep.obs.txt", "--frequencies", "2147483648"}, "integers"},
      {{"periodogram", "cep.obs.txt", "--trend", "1", "--trend", "2"},
       "--trend is given more than once"},
      {{"periodogram", "cep.obs.txt", "--threads", "0"}, "--threads"},
      {{"periodogram"}, "one data file"},
      {{"periodogram", "cep.obs.txt", "--no-files", "--method", "pdm"},
       "--no-files is for the least-squares scan"},
      {{"periodogram", "--batch", "nights.lst", "--no-files"}, "--no-files is for data files"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(c.Args, out, err), 2);
    EXPECT_NE(err.str().find(c.Message), std::string::npos) << err.str();
  }
  EXPECT_FALSE(fs::exists(dir_ / "cep.obsp0t1.dat"));
}

TEST_F(PeriodogramCommandTest, BatchWritesEveryNightAndTheSummary) {
  std::ofstream(dir_ / "table.obs") << "n1 5\nn2 5\n";
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"periodogram", "--batch", "table.obs", "--pmin", "0.2", "--pmax", "1",
                      "--frequencies", "500"},
                     out, err),
            0)
      << err.str();
  EXPECT_EQ(out.str(), "2 nights\nn1p0t1.p\nn1p0t1.dat\nn2p0t1.p\nn2p0t1.dat\nperiod.dat\n");
  EXPECT_TRUE(fs::exists(dir_ / "n1p0t1.dat"));
  EXPECT_TRUE(fs::exists(dir_ / "n2p0t1.p"));
  const std::string summary = Read("period.dat");
  EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 501);
}

// Light curves of stars with periods 0.3, 0.35, ... over 5 days, and one ("long.dat") that spans
// 500 days, too long for the grid.
void WriteStars(const fs::path& dir, int count) {
  for (int s = 1; s <= count; ++s) {
    std::ofstream data(dir / ("s" + std::to_string(s) + ".dat"));
    // Star 1 has period 0.30 and star 5 has 0.50, all inside the searched range of 0.2 to 1.
    const long double period = 0.25L + 0.05L * s;
    for (int i = 0; i < 120; ++i) {
      // Neighbours can approach by 0.02 at most against a step of 0.041, so the times stay
      // ascending.
      const long double t = 10 + i * 0.041L + 0.01L * std::sin(i * 2.3L + s);
      data << base::FixedText(t, 0, 6) << " "
           << base::FixedText(5 + 0.2L * std::cos(6.283185307179586477L / period * t) +
                                  0.02L * std::sin(i * 7.7L * s),
                              0, 9)
           << "\n";
    }
  }
  std::ofstream(dir / "long.dat") << "10 1\n200 2\n510 1.5\n";
}

TEST_F(PeriodogramCommandTest, ManyFilesGiveOneSummaryInFileOrder) {
  WriteStars(dir_, 5);
  const std::vector<std::string> grid = {"--pmin", "0.2", "--pmax", "1", "--frequencies", "1000"};
  auto run = [&](std::vector<std::string> args, std::string& errText) {
    args.insert(args.end(), grid.begin(), grid.end());
    std::ostringstream out, err;
    const int code = RunBatch(args, out, err);
    errText = err.str();
    return code;
  };
  std::string err;
  ASSERT_EQ(run({"periodogram", "s1.dat", "--threads", "1"}, err), 0) << err;
  const std::string alone = Read("s1p0t1.dat");
  EXPECT_NE(err.find("highest peak: period 0.3"), std::string::npos) << err;

  // Five files on two threads: one thread per file, and every file as it is alone.
  ASSERT_EQ(run({"periodogram", "s1.dat", "s2.dat", "s3.dat", "s4.dat", "s5.dat", "--summary",
                 "all.txt", "--threads", "2", "--progress", "0"},
                err),
            0)
      << err;
  EXPECT_EQ(Read("s1p0t1.dat"), alone);
  EXPECT_NE(err.find("5/5 files, "), std::string::npos) << err;
  EXPECT_NE(err.find("5 of 5 files scanned, 5 computed"), std::string::npos) << err;
  std::istringstream lines(Read("all.txt"));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "# index best_period theta next_period next_theta points false_alarm file\r");
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("# list 5 files, names ", 0), 0u) << line;
  for (int s = 1; s <= 5; ++s) {
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream fields(line);
    int index = 0, points = 0;
    long double period = 0, theta = 0;
    std::string nextPeriod, nextTheta, falseAlarm, file;
    fields >> index >> period >> theta >> nextPeriod >> nextTheta >> points >> falseAlarm >> file;
    EXPECT_EQ(index, s);
    EXPECT_EQ(file, "s" + std::to_string(s) + ".dat");
    EXPECT_NEAR(static_cast<double>(period), 0.25 + 0.05 * s, 0.01) << line;
    EXPECT_GT(theta, 0.9L) << line;
    EXPECT_EQ(points, 120);
    EXPECT_LT(std::stod(falseAlarm), 1e-20) << line;
  }
  EXPECT_FALSE(std::getline(lines, line));

  // Without the periodograms: the same summary and parameters, no ".dat".
  const std::string parameters = Read("s2p0t1.p");
  for (int s = 1; s <= 5; ++s) fs::remove(dir_ / ("s" + std::to_string(s) + "p0t1.dat"));
  ASSERT_EQ(run({"periodogram", "s1.dat", "s2.dat", "s3.dat", "s4.dat", "s5.dat", "--summary",
                 "bare.txt", "--no-files"},
                err),
            0)
      << err;
  EXPECT_EQ(Read("bare.txt"), Read("all.txt"));
  EXPECT_EQ(Read("s2p0t1.p"), parameters);
  for (int s = 1; s <= 5; ++s)
    EXPECT_FALSE(fs::exists(dir_ / ("s" + std::to_string(s) + "p0t1.dat"))) << s;
}

TEST_F(PeriodogramCommandTest, ShardsMergeToTheSummaryOfTheWholeList) {
  WriteStars(dir_, 5);
  auto run = [&](std::vector<std::string> args, std::string& errText) {
    for (const char* word : {"--pmin", "0.2", "--pmax", "1", "--frequencies", "1000"})
      args.push_back(word);
    std::ostringstream out, err;
    const int code = RunBatch(args, out, err);
    errText = err.str();
    return code;
  };
  const std::vector<std::string> list = {"periodogram", "s1.dat", "s2.dat", "long.dat",
                                         "s3.dat",      "s4.dat", "s5.dat"};
  std::string err;
  std::vector<std::string> whole = list;
  whole.insert(whole.end(), {"--summary", "whole.txt"});
  // The long file alone is refused, with the dialog's reason; the others are computed.
  EXPECT_EQ(run(whole, err), 1);
  EXPECT_NE(err.find("long.dat: Delta t=500 "), std::string::npos) << err;
  EXPECT_NE(err.find("5 of 6 files scanned, 5 computed"), std::string::npos) << err;
  std::vector<std::string> first = list, second = list;
  first.insert(first.end(), {"--shard", "1/2", "--summary", "a.txt"});    // s1, long, s4
  second.insert(second.end(), {"--shard", "2/2", "--summary", "b.txt"});  // s2, s3, s5
  EXPECT_EQ(run(first, err), 1);
  EXPECT_NE(err.find("2 of 3 files scanned, 2 computed"), std::string::npos) << err;
  EXPECT_EQ(run(second, err), 0) << err;
  std::ostringstream out, mergeErr;
  ASSERT_EQ(RunBatch({"summary-merge", "merged.txt", "b.txt", "a.txt"}, out, mergeErr), 0)
      << mergeErr.str();
  EXPECT_EQ(out.str(), "merged.txt\n5 files\n");
  const std::string merged = Read("merged.txt");
  EXPECT_EQ(merged, Read("whole.txt"));
  EXPECT_EQ(std::count(merged.begin(), merged.end(), '\n'), 7);  // the header, the list, 5 files

  // The same shard twice is refused, and nothing is written.
  std::ostringstream twiceOut, twiceErr;
  EXPECT_EQ(RunBatch({"summary-merge", "twice.txt", "a.txt", "a.txt"}, twiceOut, twiceErr), 1);
  EXPECT_NE(twiceErr.str().find("shard 1/2 is given twice: a.txt and a.txt"), std::string::npos)
      << twiceErr.str();
  EXPECT_FALSE(fs::exists(dir_ / "twice.txt"));

  for (const char* bad : {"0/2", "3/2", "2", "a/b"}) {
    std::ostringstream badOut, badErr;
    EXPECT_EQ(RunBatch({"periodogram", "s1.dat", "--shard", bad}, badOut, badErr), 2) << bad;
    EXPECT_NE(badErr.str().find("--shard"), std::string::npos) << bad;
  }
}

// Every file of a many-file run, the first one too, is named with its reason, and the others go
// on; the summary's target is checked before the first scan; a shard without files writes its
// empty summary and succeeds.
TEST_F(PeriodogramCommandTest, ManyFilesNameEachBadFileAndAnEmptyShardSucceeds) {
  WriteStars(dir_, 2);
  fs::create_directory(dir_ / "folder.dat");
  ASSERT_EQ(::mkfifo((dir_ / "fifo.dat").c_str(), 0600), 0);
  const std::vector<std::string> grid = {"--pmin", "0.2", "--pmax", "1", "--frequencies", "1000"};
  const struct {
    std::vector<std::string> Args;
    int Code;
    std::vector<std::string> Err;  // lines that must be on stderr
    std::vector<std::string> Written;
  } cases[] = {
      {{"missing.dat", "s1.dat"}, 1, {"missing.dat: missing.dat: No such file"}, {"s1p0t1.dat"}},
      {{"folder.dat", "s1.dat", "--summary", "f.txt"},
       1,
       {"folder.dat: "},
       {"s1p0t1.dat", "f.txt"}},
      {{"fifo.dat", "s2.dat", "--shard", "1/1"},
       1,
       {"fifo.dat: fifo.dat: not a regular file"},
       {"s2p0t1.dat"}},
      {{"s1.dat", "s2.dat", "--shard", "3/4", "--summary", "empty.txt"}, 0, {}, {"empty.txt"}},
  };
  for (const auto& c : cases) {
    for (const char* name : {"s1p0t1.dat", "s2p0t1.dat", "f.txt", "empty.txt"})
      fs::remove(dir_ / name);
    std::vector<std::string> args = {"periodogram"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    args.insert(args.end(), grid.begin(), grid.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(args, out, err), c.Code) << c.Args[0] << "\n" << err.str();
    for (const std::string& line : c.Err)
      EXPECT_NE(err.str().find(line), std::string::npos) << c.Args[0] << "\n" << err.str();
    for (const std::string& name : c.Written) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  }
  EXPECT_EQ(Read("empty.txt"), std::string(analysis::SummaryHeader) +
                                   "\r\n# list 2 files, names adb8b5716b351930, shard 3/4\r\n");

  // An unwritable summary stops the run before any scan.
  std::ostringstream out, err;
  EXPECT_NE(RunBatch({"periodogram", "s1.dat", "s2.dat", "--summary", "no/such/summary.txt",
                      "--pmin", "0.2", "--frequencies", "1000"},
                     out, err),
            0);
  EXPECT_NE(err.str().find("no/such/summary.txt"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(dir_ / "s1p0t1.dat"));
}

// A rerun over the same glob, or a later shard of a job array, never reads the run's outputs;
// --output-dir keeps them out of the stars' folder.
TEST_F(PeriodogramCommandTest, ManyFilesSkipTheirOwnOutputsAndWriteIntoTheOutputFolder) {
  WriteStars(dir_, 2);
  fs::remove(dir_ / "long.dat");
  const std::vector<std::string> grid = {"--pmin", "0.2", "--pmax", "1", "--frequencies", "1000"};
  auto run = [&](std::vector<std::string> args, std::string& errText) {
    args.insert(args.begin(), "periodogram");
    args.insert(args.end(), grid.begin(), grid.end());
    std::ostringstream out, err;
    const int code = RunBatch(args, out, err);
    errText = err.str();
    return code;
  };
  std::string err;
  ASSERT_EQ(run({"s1.dat", "s2.dat", "--summary", "first.txt"}, err), 0) << err;
  // What a rerun's glob "*.dat" gives now: the periodograms are skipped as inputs, and as listed
  // files (they may be data named like them) they are not replaced either: each star says why.
  const std::string before = Read("s1p0t1.dat");
  EXPECT_EQ(
      run({"s1.dat", "s1p0t1.dat", "s2.dat", "s2p0t1.dat", "s1.dat", "--summary", "again.txt"},
          err),
      1)
      << err;
  EXPECT_NE(err.find("s1p0t1.dat: skipped: an output of this run (of file 1)"), std::string::npos)
      << err;
  EXPECT_NE(err.find("s1.dat: skipped: listed before as file 1"), std::string::npos) << err;
  EXPECT_NE(err.find("s1.dat: s1p0t1.dat: the document was loaded from this file"),
            std::string::npos)
      << err;
  EXPECT_EQ(Read("s1p0t1.dat"), before);
  const std::string again = Read("again.txt");
  EXPECT_EQ(std::count(again.begin(), again.end(), '\n'), 2);  // header and list only

  fs::create_directory(dir_ / "out");
  ASSERT_EQ(run({"s1.dat", "s2.dat", "--output-dir", "out"}, err), 0) << err;
  EXPECT_TRUE(fs::exists(dir_ / "out/s1p0t1.dat"));
  EXPECT_TRUE(fs::exists(dir_ / "out/s2p0t1.p"));
  // Named as the run names its outputs, in the output folder.
  fs::copy_file(dir_ / "s1.dat", dir_ / "out/s9p0t1.dat");
  ASSERT_EQ(run({"s1.dat", "out/s9p0t1.dat", "--output-dir", "out"}, err), 0) << err;
  EXPECT_NE(err.find("out/s9p0t1.dat: skipped: named as this run names its outputs"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(dir_ / "out/s9p0t1p0t1.dat"));
  EXPECT_EQ(run({"s1.dat", "s2.dat", "--output-dir", "nowhere"}, err), 1);
  EXPECT_NE(err.find("the output folder nowhere is not a folder"), std::string::npos) << err;
}

TEST_F(PeriodogramCommandTest, NoChannelComputedIsNamedAndFails) {
  std::ostringstream out, err;
  // "use sigma" on a file without error columns: every error is the padding 0.
  EXPECT_EQ(RunBatch({"periodogram", "cep.obs.txt", "--use-sigma", "--pmin", "0.2", "--pmax", "1",
                      "--frequencies", "2000"},
                     out, err),
            1);
  EXPECT_NE(err.str().find("channel 1: periodogram not computed: the trend-only fit failed: use "
                           "sigma: no present point has an error above 0"),
            std::string::npos)
      << err.str();
  // A file name is printed only for a file that was written, so nothing is listed here.
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(fs::exists(dir_ / "cep.obsp0t1.dat"));
}

TEST_F(PeriodogramCommandTest, SettingsFileValuesOutOfRangeAreNotedAndTheDefaultsStay) {
  table::SessionSettings saved;
  // The 26 harmonics need 1 + 0 + 2 * 26 = 53 parameters. The file is found because it lies in the
  // current directory, and its bad values cause a note, not a failure.
  saved.Periodogram = {0.01L, 1, 0, 26, 10000};
  table::saveini((dir_ / "zet.ini").string(), saved);
  std::ostringstream out, err;
  ASSERT_EQ(
      RunBatch({"periodogram", "cep.obs.txt", "--frequencies", "2000", "--pmin", "0.2"}, out, err),
      0)
      << err.str();
  EXPECT_NE(err.str().find("zet.ini: the periodogram parameters were not taken (Decrease the "
                           "number of parameters from 53 to <=52)"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(out.str(), "cep.obsp0t1.p\ncep.obsp0t1.dat\n");  // the default m = 1
}

// Without --frequencies a span the kept count does not pass gets the fewest test frequencies
// that do, and says so; a count that passes stays; a given count that fails names the fewest.
TEST_F(PeriodogramCommandTest, TheCountComesFromTheSpanWhenNoneIsGiven) {
  // 25.37 days over 0.1 .. 1 d: D_phi = 228.33 / NF, at most 0.1 from 2284 on.
  {
    std::ofstream data(dir_ / "long.dat");
    for (int i = 0; i <= 400; ++i)
      data << base::FixedText(10 + i * 0.063425L, 0, 6) << " "
           << base::FixedText(5 + 0.2L * std::cos(i * 0.7L), 0, 6) << "\n";
  }
  const std::string chosen =
      "2284 test frequencies, the fewest for D_phi <= 0.1 over Delta t=25.37 (--frequencies "
      "gives another count)";
  const struct {
    std::vector<std::string> Args;
    int Status;
    const char* Count;  // in the ".p" file, "" when refused
    std::string Err;    // on stderr
    bool Noted;         // the chosen count is noted
  } cases[] = {
      {{"long.dat"}, 0, " 0 1 2284 ", chosen, true},
      {{"long.dat", "cep.obs.txt", "--summary", "s.txt"},
       0,
       " 0 1 2284 ",
       "long.dat: " + chosen,
       true},
      {{"cep.obs.txt"}, 0, " 0 1 1000 ", "highest peak", false},
      {{"long.dat", "--frequencies", "1000"},
       2,
       "",
       "Increase number of points or decrease period interval; --frequencies 2284 is the fewest "
       "for D_phi <= 0.1",
       false},
      {{"long.dat", "--pmin", "0.0001", "--harmonics", "20"},
       2,
       "",
       "not even --frequencies 10000000 gives D_phi <= 0.1: decrease the period interval",
       false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.Args;
    args.insert(args.begin(), "periodogram");
    fs::remove(dir_ / "longp0t1.p");
    fs::remove(dir_ / "cep.obsp0t1.p");
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(args, out, err), c.Status) << err.str();
    EXPECT_NE(err.str().find(c.Err), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("test frequencies, the fewest") != std::string::npos, c.Noted)
        << err.str();
    const std::string parameters = args[1] == "long.dat" ? "longp0t1.p" : "cep.obsp0t1.p";
    if (*c.Count == '\0')
      EXPECT_FALSE(fs::exists(dir_ / parameters));
    else
      EXPECT_NE(Read(parameters).find(c.Count), std::string::npos) << Read(parameters);
  }
}

// The settings file that "comparison" writes holds no periodogram grid: the note that its values
// were not taken is shown only where an option does not give a value that differs.
TEST_F(PeriodogramCommandTest, TheSettingsFileNoteOnlyWhereItChangesTheRun) {
  table::SessionSettings saved;  // periods 0 and 0, trend 0, one harmonic, no frequencies
  table::saveini((dir_ / "zet.ini").string(), saved);
  const struct {
    std::vector<std::string> Options;
    bool Noted;
  } cases[] = {
      {{"--pmin", "0.2", "--pmax", "1", "--trend", "0", "--harmonics", "1", "--frequencies", "900"},
       false},
      // Trend and harmonics kept are those of the file.
      {{"--pmin", "0.2", "--pmax", "1", "--frequencies", "900"}, false},
      {{"--pmin", "0.2", "--pmax", "1"}, true},
      {{"--pmin", "0.2", "--frequencies", "900"}, true},
      {{}, true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"periodogram", "cep.obs.txt"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(args, out, err), 0) << err.str();
    EXPECT_EQ(
        err.str().find("zet.ini: the periodogram parameters were not taken") != std::string::npos,
        c.Noted)
        << args.size() << ": " << err.str();
  }
}

// The other methods: each writes its own file, the same on one thread or many, and a summary
// that keeps the index, best period and statistic first; shards of one method join, of two not.
TEST_F(PeriodogramCommandTest, OtherMethodsWriteTheirOwnFilesAndSummaries) {
  const struct {
    std::vector<std::string> Options;
    const char* File;
    const char* Header;
    int Columns;  // of the periodogram file
  } methods[] = {
      {{"--method", "pdm", "--bins", "8", "--covers", "2"},
       "n1pdm8c2.dat",
       "# index best_period pdm_theta next_period next_pdm_theta points file",
       2},
      {{"--method", "aov", "--harmonics", "2"},
       "n1aov0t2.dat",
       "# index best_period aov_f next_period next_aov_f points false_alarm file",
       3},
      {{"--method", "bls", "--durations", "0.02,0.05"},
       "n1bls.dat",
       "# index best_period bls_power depth duration mid_time depth_snr points file",
       7},
  };
  for (const auto& m : methods) {
    SCOPED_TRACE(m.File);
    std::string first;
    for (const char* threads : {"1", "5"}) {
      std::vector<std::string> args = {
          "periodogram",   "n1.dat", "n2.dat",    "--pmin", "0.2",       "--pmax", "1",
          "--frequencies", "2000",   "--threads", threads,  "--summary", "sum.txt"};
      args.insert(args.end(), m.Options.begin(), m.Options.end());
      std::ostringstream out, err;
      ASSERT_EQ(RunBatch(args, out, err), 0) << err.str();
      EXPECT_NE(out.str().find(m.File), std::string::npos) << out.str();
      const std::string dat = Read(m.File);
      EXPECT_EQ(std::count(dat.begin(), dat.end(), '\n'), 2001);
      const std::string line = dat.substr(0, dat.find('\r'));
      EXPECT_EQ(std::count(line.begin(), line.end(), 'E'), m.Columns) << line;
      if (first.empty())
        first = dat;
      else
        EXPECT_EQ(dat, first);
      const std::string summary = Read("sum.txt");
      EXPECT_EQ(summary.substr(0, summary.find('\r')), m.Header);
      // Both light curves have the period 0.41 (a peak is 0.41^2 / 5 days = 0.034 wide).
      for (const char* row : {"\r\n1 ", "\r\n2 "}) {
        const std::size_t at = summary.find(row);
        ASSERT_NE(at, std::string::npos) << summary;
        EXPECT_NEAR(std::stod(summary.substr(at + 4, 24)), 0.41, 0.01) << summary;
      }
    }
    EXPECT_FALSE(fs::exists(dir_ / "n1p0t1.dat"));
  }
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch({"periodogram", "n1.dat", "n2.dat", "--pmin", "0.2", "--pmax", "1",
                      "--frequencies", "2000", "--method", "pdm", "--summary", "whole"},
                     out, err),
            0);
  for (const char* shard : {"1/2", "2/2"})
    ASSERT_EQ(RunBatch({"periodogram", "n1.dat", "n2.dat", "--pmin", "0.2", "--pmax", "1",
                        "--frequencies", "2000", "--method", "pdm", "--shard", shard, "--summary",
                        std::string("s") + shard[0]},
                       out, err),
              0);
  ASSERT_EQ(RunBatch({"summary-merge", "joined", "s1", "s2"}, out, err), 0) << err.str();
  EXPECT_EQ(Read("joined"), Read("whole"));
  // The first shard of the same list by another method.
  ASSERT_EQ(RunBatch({"periodogram", "n1.dat", "n2.dat", "--pmin", "0.2", "--pmax", "1",
                      "--frequencies", "2000", "--method", "aov", "--shard", "1/2", "--summary",
                      "s3"},
                     out, err),
            0);
  EXPECT_EQ(RunBatch({"summary-merge", "mixed", "s2", "s3"}, out, err), 1);
  EXPECT_NE(err.str().find("different methods"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(dir_ / "mixed"));
}

TEST_F(PeriodogramCommandTest, RefusesMethodOptionsThatDoNotFit) {
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {{"--method", "lomb"}, "--method: ls, pdm, bls or aov"},
      {{"--method", "pdm", "--bins", "1"}, "--bins: 2 to 1000"},
      {{"--method", "pdm", "--covers", "x"}, "--covers: \"x\" is not an integer"},
      {{"--method", "bls"}, "--durations: at least one"},
      {{"--method", "bls", "--durations", "0.05,0.5"}, "exceed the shortest period"},
      {{"--method", "bls", "--durations", "0.05,,0.1"}, "--durations: \"\" is not a number"},
      {{"--method", "aov", "--all-channels"}, "aov searches channel 1 only"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"periodogram", "cep.obs.txt", "--pmin",        "0.2",
                                     "--pmax",      "1",           "--frequencies", "2000"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(args, out, err), 2);
    EXPECT_NE(err.str().find(c.Message), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace zet::cli
