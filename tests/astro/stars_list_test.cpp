#include "astro/stars_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/errors.h"
#include "support/temp_dir.h"

namespace zet::astro {
namespace {

using zet::testing::TempDir;

std::string FileText(const std::string& name) {
  // Binary mode, so that the CR LF line ends can be compared.
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StarsList, ItemsAreNameTabCoordinates) {
  EXPECT_EQ(StarsListItem("R Leo", "09 47 33.48 +11 25 43.6"), "R Leo\t09 47 33.48 +11 25 43.6");
  EXPECT_EQ(StoredCoordinateText("R Leo\t09 47 33.48 +11 25 43.6"), "09 47 33.48 +11 25 43.6");
  // Only the first TAB separates; later ones belong to the coordinates.
  EXPECT_EQ(StoredCoordinateText("a\tb\tc"), "b\tc");
  EXPECT_EQ(StoredCoordinateText("no tab here"), std::nullopt);
}

TEST(StarsList, WrittenSortedWithoutRegardToCaseAndReadBack) {
  TempDir dir;
  const std::string file = dir / StarsListFileName;
  // Plain byte order would put "Beta" and "R" before "alpha". The repeated item has to survive,
  // since duplicates are kept.
  const std::vector<std::string> items = {"zeta Cas\t1", "R Leo\t2", "alpha Lyr\t3", "R Leo\t2",
                                          "Beta Per\t4"};
  WriteStarsList(file, items);
  EXPECT_EQ(FileText(file),
            "alpha Lyr\t3\r\nBeta Per\t4\r\nR Leo\t2\r\nR Leo\t2\r\nzeta Cas\t1\r\n");
  const std::vector<std::string> expected = {"alpha Lyr\t3", "Beta Per\t4", "R Leo\t2", "R Leo\t2",
                                             "zeta Cas\t1"};
  EXPECT_EQ(ReadStarsList(file), expected);
}

TEST(StarsList, ReadingSortsAndSkipsEmptyLinesMissingFilesAreEmpty) {
  TempDir dir;
  // Mixes LF with CR LF, holds an empty line of each kind and ends without a line break, yet the
  // last item must still be read.
  const std::string file = dir.Write("list", "b\tx\n\r\nA\ty\r\n\na\tz");
  const std::vector<std::string> expected = {"A\ty", "a\tz", "b\tx"};
  EXPECT_EQ(ReadStarsList(file), expected);
  EXPECT_TRUE(ReadStarsList(dir / "missing").empty());
  EXPECT_TRUE(ReadStarsList("").empty());
  EXPECT_TRUE(ReadStarsList(dir.Path().string()).empty());  // a folder
}

// A long list is read whole, so that the next lookup writes all of it back; one too long to be
// read is left as it is.
TEST(StarsList, ALongListIsReadWholeAndOneTooLongIsNotReplaced) {
  TempDir temp;
  const std::string list = temp / "zet_stars.ini";
  std::string text;
  for (int i = 0; text.size() < (17u << 20); ++i)
    text += "Star " + std::to_string(1000000 + i) + "\t01 02 03.4+05 06 07.8\r\n";
  temp.Write("zet_stars.ini", text);
  std::vector<std::string> items = ReadStarsList(list);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back(),
            "Star " + std::to_string(1000000 + items.size() - 1) + "\t01 02 03.4+05 06 07.8");
  WriteStarsList(list, items);
  EXPECT_EQ(FileText(list), text);

  {
    std::ofstream huge(list, std::ios::binary | std::ios::trunc);
    huge << "Star\t1 2 3+4 5 6\r\n";
    huge.seekp((1LL << 30) + 1);
    huge << "\r\n";
  }
  EXPECT_TRUE(ReadStarsList(list).empty());
  EXPECT_THROW(WriteStarsList(list, {"New\t1 2 3+4 5 6"}), base::IoError);
  EXPECT_GT(std::filesystem::file_size(list), 1ull << 30);
}

TEST(LocateStarsList, TheProgramFolderWhenWritableElseTheUserFolder) {
  TempDir program, user;
  const std::string inProgram = program / StarsListFileName;
  const std::string inUser = user / StarsListFileName;

  StarsListPlace place = LocateStarsList(program.Path().string(), user.Path().string());
  EXPECT_EQ(place.WriteTo, inProgram);
  // An empty name means there is no list yet, and ReadStarsList turns that name into an empty
  // list.
  EXPECT_EQ(place.ReadFrom, "");

  user.Write(StarsListFileName, "u\t1\r\n");
  place = LocateStarsList(program.Path().string(), user.Path().string());
  // Reading and writing are decided separately: a list found only in the user's folder is read
  // from there.
  EXPECT_EQ(place.ReadFrom, inUser);

  program.Write(StarsListFileName, "p\t1\r\n");
  place = LocateStarsList(program.Path().string(), user.Path().string());
  // When both folders hold a list, the program's folder wins.
  EXPECT_EQ(place.ReadFrom, inProgram);

  // A folder that does not exist cannot be written: the user's folder takes the file, and
  // writing there makes the folder.
  const std::string nested = (user.Path() / "zet" / "deeper").string();
  place = LocateStarsList((program.Path() / "missing").string(), nested);
  EXPECT_EQ(place.WriteTo, nested + "/" + StarsListFileName);
  EXPECT_EQ(place.ReadFrom, "");
  // Two levels of folders are missing here, so both have to be created before the file.
  WriteStarsList(place.WriteTo, {"x\t1"});
  EXPECT_EQ(FileText(place.WriteTo), "x\t1\r\n");
}

}  // namespace
}  // namespace zet::astro
