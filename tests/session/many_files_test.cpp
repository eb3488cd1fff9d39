// The periodogram of many files: shards, the summary, a clean stop, a failing file, and the
// joining of the shards' summaries.
#include "session/many_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "analysis/periodogram_summary.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "support/temp_dir.h"

namespace zet::session {
namespace {

namespace fs = std::filesystem;

class ManyFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stars of periods 0.3, 0.35, ... over 5 days.
    for (int s = 1; s <= 5; ++s) {
      std::ofstream data(In("s" + std::to_string(s) + ".dat"));
      const long double period = 0.25L + 0.05L * s;
      for (int i = 0; i < 120; ++i) {
        const long double t = 10 + i * 0.041L + 0.01L * std::sin(i * 2.3L + s);
        data << base::FixedText(t, 0, 6) << " "
             << base::FixedText(5 + 0.2L * std::cos(6.283185307179586477L / period * t) +
                                    0.02L * std::sin(i * 7.7L * s),
                                0, 9)
             << "\n";
      }
    }
  }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  std::string Text(const std::string& name) const { return base::ReadFileText(In(name), 1 << 24); }
  ManyFilesRequest Request(std::vector<std::string> names, const std::string& summary) const {
    ManyFilesRequest request;
    for (const std::string& name : names) request.Files.push_back(In(name));
    request.Fields.MinPeriod = "0.2";
    request.Fields.FrequencyCount = "1000";
    if (!summary.empty()) request.SummaryFile = In(summary);
    return request;
  }
  // The summary's rows by their index.
  std::map<int, std::string> Rows(const std::string& name) const {
    std::map<int, std::string> rows;
    const std::string text = Text(name);
    for (std::size_t begin = 0, end; (end = text.find("\r\n", begin)) != std::string::npos;
         begin = end + 2)
      if (text[begin] != '#') rows[std::stoi(text.substr(begin))] = text.substr(begin, end - begin);
    return rows;
  }

  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
};

TEST_F(ManyFilesTest, AShardScansEveryNthFileAsTheWholeRunDoes) {
  const std::vector<std::string> list = {"s1.dat", "s2.dat", "s3.dat", "s4.dat", "s5.dat"};
  ManyFilesRequest whole = Request(list, "whole.txt");
  whole.Threads = {1};
  const ManyFilesRun all = ScanManyFiles(whole, {});
  EXPECT_EQ(all.Computed, 5);
  const std::string third = Text("s3p0t1.dat");
  const std::map<int, std::string> wholeRows = Rows("whole.txt");
  ASSERT_EQ(wholeRows.size(), 5u);

  ManyFilesRequest shard = Request(list, "shard.txt");
  shard.Shard = 1;
  shard.Shards = 2;
  shard.Threads = {3};  // as many threads as files: the threads go to each file's scan
  int reported = 0;
  const ManyFilesRun run = ScanManyFiles(shard, {{}, [&](int finished, int count, double) {
                                                   EXPECT_EQ(finished, ++reported);
                                                   EXPECT_EQ(count, 3);
                                                 }});
  EXPECT_EQ(reported, 3);
  EXPECT_TRUE(run.Many);
  EXPECT_FALSE(run.Stopped);
  EXPECT_EQ(run.Count, 3);
  EXPECT_EQ(run.Done, 3);
  EXPECT_EQ(run.Failed, 0);
  EXPECT_EQ(
      run.Outcome.FilesWritten,
      (std::vector<std::string>{In("s1p0t1.p"), In("s1p0t1.dat"), In("s3p0t1.p"), In("s3p0t1.dat"),
                                In("s5p0t1.p"), In("s5p0t1.dat"), In("shard.txt")}));
  ASSERT_EQ(run.Outcome.Notes.size(), 4u);
  EXPECT_EQ(run.Outcome.Notes[1].rfind(In("s3.dat") + ": ", 0), 0u);
  EXPECT_NE(run.Outcome.Notes[1].find("\n" + In("s3.dat") + ": highest peak: period 0.4"),
            std::string::npos)
      << run.Outcome.Notes[1];
  EXPECT_EQ(run.Outcome.Notes[3].rfind("3 of 3 files scanned, 3 computed, ", 0), 0u);
  EXPECT_EQ(Text("s3p0t1.dat"), third);
  const std::map<int, std::string> rows = Rows("shard.txt");
  ASSERT_EQ(rows.size(), 3u);
  for (int index : {1, 3, 5}) EXPECT_EQ(rows.at(index), wholeRows.at(index)) << index;
}

TEST_F(ManyFilesTest, ParametersOnlyWritesTheSameParametersAndSummaryWithoutPeriodograms) {
  const std::vector<std::string> list = {"s1.dat", "s2.dat", "s3.dat"};
  const ManyFilesRun full = ScanManyFiles(Request(list, "full.txt"), {});
  ASSERT_EQ(full.Computed, 3);
  std::vector<std::string> parameters;
  for (const char* name : {"s1p0t1.p", "s2p0t1.p", "s3p0t1.p"}) {
    parameters.push_back(Text(name));
    fs::remove(In(name));
    fs::remove(In(std::string(name, 6) + ".dat"));
  }
  ManyFilesRequest request = Request(list, "bare.txt");
  request.ParametersOnly = true;
  const ManyFilesRun bare = ScanManyFiles(request, {});
  EXPECT_EQ(bare.Computed, 3);
  EXPECT_EQ(bare.Outcome.FilesWritten,
            (std::vector<std::string>{In("s1p0t1.p"), In("s2p0t1.p"), In("s3p0t1.p"),
                                      In("bare.txt")}));
  for (int s = 1; s <= 3; ++s) {
    const std::string stem = "s" + std::to_string(s) + "p0t1";
    EXPECT_EQ(Text(stem + ".p"), parameters[s - 1]) << s;
    EXPECT_FALSE(fs::exists(In(stem + ".dat"))) << s;
  }
  EXPECT_EQ(Rows("bare.txt"), Rows("full.txt"));
  // The peaks are named as with the periodograms written.
  ASSERT_EQ(bare.Outcome.Notes.size(), full.Outcome.Notes.size());
  for (std::size_t k = 0; k + 1 < bare.Outcome.Notes.size(); ++k) {
    const std::string& note = bare.Outcome.Notes[k];
    EXPECT_EQ(note.substr(note.find('\n')), full.Outcome.Notes[k].substr(
                                                 full.Outcome.Notes[k].find('\n')))
        << k;
  }
}

TEST_F(ManyFilesTest, AStopKeepsTheFilesFinishedAndSummarisesThem) {
  std::atomic<bool> stop{false};
  ManyFilesRequest request = Request({"s1.dat", "s2.dat", "s3.dat", "s4.dat"}, "stopped.txt");
  request.Threads = {1};  // one file after the other
  const ManyFilesRun run =
      ScanManyFiles(request, {[&] { return !stop; }, [&](int, int, double) { stop = true; }});
  EXPECT_TRUE(run.Stopped);
  EXPECT_EQ(run.Done, 1);
  EXPECT_EQ(run.Computed, 1);
  EXPECT_EQ(run.Failed, 0);
  EXPECT_EQ(run.Outcome.Notes.back().rfind("stopped: 1 of 4 files scanned, 1 computed, ", 0), 0u);
  EXPECT_EQ(Rows("stopped.txt").size(), 1u);
  EXPECT_TRUE(fs::exists(In("s1p0t1.dat")));
  for (const char* name : {"s2p0t1.dat", "s2p0t1.p", "s3p0t1.dat", "s4p0t1.dat"})
    EXPECT_FALSE(fs::exists(In(name))) << name;
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".zet-"), std::string::npos) << entry.path();
}

TEST_F(ManyFilesTest, AFileThatFailsIsNamedAndTheOthersGoOn) {
  std::ofstream(In("long.dat")) << "10 1\n200 2\n510 1.5\n";
  // Every file that came to its end counts as finished, refused and failed ones too.
  int lastFinished = 0;
  const ManyFilesRun run =
      ScanManyFiles(Request({"s1.dat", "missing.dat", "long.dat", "s2.dat"}, ""),
                    {{}, [&](int finished, int, double) { lastFinished = finished; }});
  EXPECT_EQ(lastFinished, 4);
  EXPECT_TRUE(run.Many);
  EXPECT_EQ(run.Computed, 2);
  EXPECT_EQ(run.Failed, 2);
  ASSERT_EQ(run.Outcome.Notes.size(), 5u);
  EXPECT_EQ(run.Outcome.Notes[1].rfind(In("missing.dat") + ": ", 0), 0u);
  EXPECT_EQ(run.Outcome.Notes[2], In("long.dat") +
                                      ": Delta t=500 D_phi=2  must be <0.1: Increase number of "
                                      "points or decrease period interval; --frequencies 20000 "
                                      "is the fewest for D_phi <= 0.1");
  EXPECT_EQ(run.Outcome.FilesWritten.size(), 4u);  // no summary asked for
}

// A run given no count scans the file whose span refuses the fields' count with the fewest that
// pass, and says it; the files the count passes keep it.
TEST_F(ManyFilesTest, WithoutAGivenCountTheSpanChoosesIt) {
  std::ofstream(In("long.dat")) << "10 1\n200 2\n510 1.5\n350 1.2\n";
  ManyFilesRequest request = Request({"s1.dat", "long.dat"}, "");
  request.CountFromSpan = true;
  const ManyFilesRun run = ScanManyFiles(request, {});
  EXPECT_EQ(run.Computed, 2);
  EXPECT_EQ(run.Failed, 0);
  std::string notes;
  for (const std::string& note : run.Outcome.Notes) notes += note + "\n";
  EXPECT_NE(notes.find(In("long.dat") +
                       ": 20000 test frequencies, the fewest for D_phi <= 0.1 over Delta t=500 "
                       "(--frequencies gives another count)\n"),
            std::string::npos)
      << notes;
  EXPECT_EQ(notes.find("test frequencies, the fewest"),
            notes.rfind("test frequencies, the fewest"));
  const std::string kept = base::ReadFileText(In("s1p0t1.p"), 1 << 16);
  const std::string chosen = base::ReadFileText(In("longp0t1.p"), 1 << 16);
  EXPECT_NE(chosen.find(" 20000 "), std::string::npos) << chosen;
  EXPECT_EQ(chosen.find(" 20000 "), kept.find(" " + request.Fields.FrequencyCount + " ")) << kept;
}

TEST(ScanManyFiles, AShardOutsideTheListsCountIsRefused) {
  for (const auto& [shard, shards] : {std::pair{0, 2}, std::pair{3, 2}, std::pair{1, 0}}) {
    ManyFilesRequest request;
    request.Files = {"a.dat", "b.dat"};
    request.Shard = shard;
    request.Shards = shards;
    const ManyFilesRun run = ScanManyFiles(request, {});
    EXPECT_EQ(run.Outcome.Refusal, "the shard K/N needs 1 <= K <= N") << shard << "/" << shards;
    EXPECT_EQ(run.Count, 0);
  }
}

TEST(FilesProgressText, ElapsedAndLeft) {
  const struct {
    int Finished, Count;
    double Seconds;
    const char* Text;
  } cases[] = {
      {1, 4, 10, "1/4 files, 0:00:10 elapsed, about 0:00:30 left"},
      {3, 3, 3725.4, "3/3 files, 1:02:05 elapsed, about 0:00:00 left"},
      {2, 7, 59.6, "2/7 files, 0:01:00 elapsed, about 0:02:29 left"},
  };
  for (const auto& c : cases) EXPECT_EQ(FilesProgressText(c.Finished, c.Count, c.Seconds), c.Text);
}

TEST(MergeSummaries, JoinsInListOrderOrRefusesAndWritesNothing) {
  zet::testing::TempDir temp;
  const std::string a = temp / "a.txt", b = temp / "b.txt", merged = temp / "merged.txt";
  const std::string list = "# list 3 files, names 0123456789abcdef, shard ";
  temp.Write("a.txt", "# header\r\n" + list + "1/2\r\n1 x\r\n3 z\r\n");
  temp.Write("b.txt", "# header\r\n" + list + "2/2\r\n2 y\r\n");
  const Outcome outcome = MergeSummaries(merged, {b, a});
  ASSERT_FALSE(outcome.Refused()) << outcome.Refusal;
  EXPECT_EQ(outcome.FilesWritten, std::vector<std::string>{merged});
  EXPECT_EQ(outcome.Messages, std::vector<std::string>{"3 files"});
  EXPECT_EQ(base::ReadFileText(merged, 4096).substr(0, 1), "#");
  EXPECT_NE(base::ReadFileText(merged, 4096).find(list + "1/1\r\n1 x\r\n2 y\r\n3 z\r\n"),
            std::string::npos);

  // Shards that are not the shards 1..N of one list, each once, are refused by name.
  const struct {
    const char* Second;  // the summary given after a.txt
    const char* Refusal;
  } refused[] = {
      {"# list 4 files, names 0123456789abcdef, shard 2/2\r\n2 y\r\n",
       "c.txt is a shard of another list than a.txt"},
      {"# list 3 files, names 0123456789abcdeg, shard 2/2\r\n", "c.txt does not say which list"},
      {"# list 3 files, names 1123456789abcdef, shard 2/2\r\n2 y\r\n",
       "c.txt is a shard of another list than a.txt"},
      {"# list 3 files, names 0123456789abcdef, shard 1/2\r\n",
       "shard 1/2 is given twice: a.txt and c.txt"},
      {"# list 3 files, names 0123456789abcdef, shard 2/2\r\n3 y\r\n",
       "c.txt: file 3 is not of shard 2/2 of 3 files"},
      {"# list 3 files, names 0123456789abcdef, shard 2/2\r\n4 y\r\n",
       "c.txt: file 4 is not of shard 2/2 of 3 files"},
      {"# index best_period theta next_period next_theta points false_alarm file\r\n"
       "# list 3 files, names 0123456789abcdef, shard 2/2\r\n2 a b c d e f x\r\n",
       "x is file 1 and file 2"},
      {"# header\r\n2 y\r\n", "c.txt does not say which list and shard it is of"},
      {nullptr, "shard 2/2 is missing"},
  };
  // A summary's own header: the file name after the seven fields it names before it.
  const std::string header = std::string(analysis::SummaryHeader) + "\r\n";
  temp.Write("a.txt", header + list + "1/2\r\n1 a b c d e f x\r\n3 z\r\n");
  for (const auto& c : refused) {
    std::vector<std::string> shards = {a};
    if (c.Second) shards.push_back(temp.Write("c.txt", c.Second));
    std::string refusal = MergeSummaries(temp / "refused.txt", shards).Refusal;
    const std::string folder = temp.Path().string() + "/";
    for (std::size_t at; (at = refusal.find(folder)) != std::string::npos;)
      refusal.erase(at, folder.size());
    EXPECT_EQ(refusal.rfind(c.Refusal, 0), 0u) << refusal;
    EXPECT_FALSE(fs::exists(temp / "refused.txt")) << c.Refusal;
  }
}

TEST_F(ManyFilesTest, TheSummaryIsCheckedBeforeTheFirstScanAndRecordsTheList) {
  ManyFilesRequest request = Request({"s1.dat", "s2.dat"}, "");
  request.SummaryFile = In("no/such/folder/summary.txt");
  EXPECT_THROW(ScanManyFiles(request, {}), base::IoError);
  EXPECT_FALSE(fs::exists(In("s1p0t1.dat")));

  // An empty shard still says which list and shard it is of.
  request = Request({"s1.dat", "s2.dat"}, "empty.txt");
  request.Shard = 3;
  request.Shards = 3;
  const ManyFilesRun run = ScanManyFiles(request, {});
  EXPECT_EQ(run.Count, 0);
  EXPECT_EQ(run.Outcome.FilesWritten, std::vector<std::string>{In("empty.txt")});
  EXPECT_EQ(Text("empty.txt"), std::string(analysis::SummaryHeader) + "\r\n" +
                                   analysis::SummaryListLine(analysis::SummaryListOf(
                                       {In("s1.dat"), In("s2.dat")}, 3, 3)) +
                                   "\r\n");
}

}  // namespace
}  // namespace zet::session
