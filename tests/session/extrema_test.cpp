#include "session/extrema.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/text_file.h"
#include "loaded_workspace.h"

namespace zet::session {
namespace {

class ExtremaOperationTest : public LoadedWorkspaceTest {
 protected:
  std::string Text(const std::string& name) const {
    return base::ReadFileText(Path(name), 1 << 24);
  }
};

TEST_F(ExtremaOperationTest, TheSearchWritesItsFourFilesInTheFolder) {
  Load("star.dat", Curve(90));
  work_.Threads = {2};
  const SearchRun run = SearchExtremum(work_, dir_.Path().string());
  ASSERT_TRUE(run.Found);
  const std::vector<std::string> names = {Path("max3.dat"), Path("min3.dat"), Path("max3cline.dat"),
                                          Path("min3cline.dat")};
  EXPECT_EQ(run.Result.FilesWritten, names);
  std::string cleaned;
  for (const analysis::ExtremumCandidate& c : run.Found->Kept[0])
    cleaned += analysis::CleanedLine(c) + "\r\n";
  EXPECT_GT(run.Found->CleanMaxima, 0);
  EXPECT_EQ(Text("max3cline.dat"), cleaned);
  const std::string maxima = Text("max3.dat");
  EXPECT_EQ(std::count(maxima.begin(), maxima.end(), '\n'), run.Found->Maxima);

  // Bands of a few windows on other threads: the same bytes.
  zet::testing::TempDir other;
  work_.Threads = {3};
  SearchExtremum(work_, other.Path().string(), {}, 40);
  for (const char* name : {"max3.dat", "min3.dat", "max3cline.dat", "min3cline.dat"})
    EXPECT_EQ(base::ReadFileText(other / name, 1 << 24), Text(name)) << name;
}

TEST_F(ExtremaOperationTest, ACancelledSearchWritesNothing) {
  Load("star.dat", Curve(90));
  const SearchRun run = SearchExtremum(work_, dir_.Path().string(), [](int, int) { return false; });
  EXPECT_FALSE(run.Found);
  EXPECT_TRUE(run.Result.FilesWritten.empty());
  for (const char* name : {"max3.dat", "min3.dat", "max3cline.dat", "min3cline.dat"})
    EXPECT_FALSE(base::FileCanBeRead(Path(name))) << name;
}

// "for all extrema": the header once, then one record per timed interval, after what the file
// held; the view shows the last interval.
TEST_F(ExtremaOperationTest, AllExtremaAppendTheHeaderAndARecordEach) {
  Load();
  dir_.Write("star.ext", "kept\r\n");
  dir_.Write("star.da!", "40 2455000.395 80 2455000.795\r\n100 2455000.995 140 2455001.395\r\n");
  const ExtremumIntervals read = ReadIntervals(work_, "");
  ASSERT_FALSE(read.Result.Refused());
  ASSERT_EQ(read.List.Intervals.size(), 2u);
  analysis::LocalFitRequest request;
  request.WriteToFile = true;
  request.Elements = analysis::MakePhaseElements(0.8L, 2455000, 0);
  request.ShowPhases = true;
  const LocalFitRun run = TimeAllExtrema(work_, read.List.Intervals, request);
  EXPECT_EQ(run.Timed, 2);
  EXPECT_EQ(run.Result.FilesWritten, std::vector<std::string>{Path("star.ext")});
  const std::string ext = Text("star.ext");
  const std::string header = std::string("kept\r\n") + analysis::ExtremumFileHeader + "\r\n";
  EXPECT_EQ(ext.rfind(header, 0), 0u) << ext;
  // A record is the extremum's line and its error line.
  EXPECT_EQ(std::count(ext.begin(), ext.end(), '\n'), 2 + 2 * 2);
  EXPECT_EQ(work_.View.FirstRow, 100);
  EXPECT_EQ(work_.View.LastRow, 140);
  EXPECT_TRUE(work_.ExtremumTimed);
  EXPECT_EQ(std::count(run.Lines.begin(), run.Lines.end(), std::string()), 2);

  request.WriteToFile = false;
  EXPECT_TRUE(TimeAllExtrema(work_, read.List.Intervals, request).Result.FilesWritten.empty());
  EXPECT_EQ(Text("star.ext"), ext);
}

TEST_F(ExtremaOperationTest, WithoutTheIntervalFileOrIntoTheLoadedFileNothingIsDone) {
  Load("star.ext", Curve());
  const ExtremumIntervals read = ReadIntervals(work_, "");
  EXPECT_EQ(read.Result.Refusal,
            "file with intervals for extrema " + Path("star.ex!") + " not found");
  // The records of "star.ext" would go into the table itself.
  analysis::LocalFitRequest request;
  request.WriteToFile = true;
  const std::string before = Text("star.ext");
  EXPECT_THROW(TimeAllExtrema(work_, {{40, 80}}, request), base::IoError);
  EXPECT_EQ(Text("star.ext"), before);
}

}  // namespace
}  // namespace zet::session
