#include "base/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "support/temp_dir.h"

namespace zet::base {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
};

std::vector<std::string> Lines(const std::string& fileName) {
  LineReader reader(fileName);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

TEST_F(TextFileTest, LinesEndWithLfOrCrLf) {
  Put("a.txt", "one\r\ntwo\nthree");
  EXPECT_EQ(Lines(Path("a.txt")), (std::vector<std::string>{"one", "two", "three"}));
  Put("empty.txt", "");
  EXPECT_TRUE(Lines(Path("empty.txt")).empty());
}

TEST_F(TextFileTest, OverlongLineIsCutAndTheNextLineSurvives) {
  std::string longLine(LineReader::MaxLineLength * 3 + 17, '7');
  Put("long.txt", "first\n" + longLine + "\nlast\n");
  LineReader reader(Path("long.txt"));
  std::string_view line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(reader.Next(line));
  EXPECT_TRUE(reader.Truncated());
  EXPECT_EQ(line.size(), LineReader::MaxLineLength);
  EXPECT_EQ(line.find_first_not_of('7'), std::string_view::npos);
  ASSERT_TRUE(reader.Next(line));
  EXPECT_FALSE(reader.Truncated());
  EXPECT_EQ(line, "last");
  EXPECT_EQ(reader.LineNumber(), 3);
  EXPECT_FALSE(reader.Next(line));
}

TEST_F(TextFileTest, DirectoryAndMissingFileAreIoErrors) {
  EXPECT_THROW(LineReader reader(dir_.string()), IoError);
  EXPECT_THROW(LineReader reader(Path("missing")), IoError);
  EXPECT_FALSE(FileCanBeRead(dir_.string()));
  EXPECT_FALSE(FileCanBeRead(""));
  Put("here", "x");
  EXPECT_TRUE(FileCanBeRead(Path("here")));
}

TEST_F(TextFileTest, ReplacingFileKeepsTheOldFileUntilCommit) {
  Put("data.dat", "old\r\n");
  {
    ReplacingFile file(Path("data.dat"));
    file.WriteLine("new");
    EXPECT_EQ(ReadFileText(Path("data.dat"), 100), "old\r\n");
    // No commit: an exception on the way out of a writer ends here.
  }
  EXPECT_EQ(ReadFileText(Path("data.dat"), 100), "old\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  {
    ReplacingFile file(Path("data.dat"));
    file.WriteLine("new");
    file.Commit();
  }
  EXPECT_EQ(ReadFileText(Path("data.dat"), 100), "new\r\n");
}

TEST_F(TextFileTest, UnwritableFolderIsAnIoError) {
  EXPECT_THROW(ReplacingFile file(Path("no/such/folder/x.dat")), IoError);
}

}  // namespace
}  // namespace zet::base
