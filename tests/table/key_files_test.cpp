#include "table/key_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/errors.h"
#include "support/temp_dir.h"

namespace zet::table {
namespace {

namespace fs = std::filesystem;

class KeyFiles : public ::testing::Test {
 protected:
  std::string Read(const std::string& name) const {
    // Binary mode keeps CR LF visible to the comparisons. A file that does not exist reads as an
    // empty string.
    std::ifstream in(FileInDirectory(dir, name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(FileInDirectory(dir, name), std::ios::binary) << text;
  }
  zet::testing::TempDir temp_;
  // Initialised from temp_, so it has to stay declared after it.
  const std::string dir = temp_.Path().string();
};

TEST_F(KeyFiles, NineThenZeroWriteOneLineAndTheListGrows) {
  const std::string list = FileInDirectory(dir, "stars.da!");
  // False leaves the line open and true ends it, so two calls make one line. Times are rounded to
  // five decimals: .123456 becomes .12346.
  AppendPointList(list, 12, 2455000.123456, false);
  AppendPointList(list, 40, 2455000.5, true);
  EXPECT_EQ(Read("stars.da!"), "12 2455000.12346 40 2455000.50000\r\n");
  // Appended, never replaced: a second session adds a line.
  AppendPointList(list, 3, 1.5, false);
  AppendPointList(list, 4, 2, true);
  EXPECT_EQ(Read("stars.da!"),
            "12 2455000.12346 40 2455000.50000\r\n3     1.50000 4     2.00000\r\n");
}

TEST_F(KeyFiles, AFailedAppendThrowsIoErrorNamingTheFile) {
  const std::string missing = FileInDirectory(dir, "no/such/folder/ext.dat");
  try {
    AppendToFile(missing, "x");
    FAIL() << "no error";
  } catch (const base::IoError& e) {
    EXPECT_EQ(e.FileName, missing);
  }
}

TEST_F(KeyFiles, AppendsNeverGoThroughALinkOrIntoAFifo) {
  Write("elsewhere.txt", "precious\r\n");
  const struct {
    const char* Planted;  // what the append file's name is made to be
    const char* Reason;
  } cases[] = {
      {"link", "symbolic link"},
      {"dangling link", "symbolic link"},
      {"fifo", "not a regular file"},
  };
  for (const auto& c : cases) {
    fs::remove(FileInDirectory(dir, "ext.dat"));
    fs::remove(FileInDirectory(dir, "ttt.dat"));
    const std::string planted = c.Planted;
    for (const char* name : {"ext.dat", "ttt.dat"}) {
      const fs::path path = FileInDirectory(dir, name);
      if (planted == "link") fs::create_symlink("elsewhere.txt", path);
      if (planted == "dangling link") fs::create_symlink("nothing-yet.txt", path);
      if (planted == "fifo") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      }
    }
    int counter = 0;
    const std::vector<std::function<void()>> appends = {
        [&] { AppendToFile(FileInDirectory(dir, "ext.dat"), "x\r\n"); },
        [&] {
          AppendSelectionMeasurement(dir, SelectionEntry{"c", "h,,,", 1, 2, 3, 4}, 1, 2, 3, 4);
        },
        [&] { AppendCatalogueMeasurement(dir, counter, "  Ha   6563 line", 1, 2, 0.5, 0.75); },
    };
    for (const auto& append : appends) {
      try {
        append();
        ADD_FAILURE() << c.Planted << ": appended";
      } catch (const base::IoError& e) {
        EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
      }
    }
    EXPECT_EQ(Read("elsewhere.txt"), "precious\r\n") << c.Planted;
    EXPECT_FALSE(fs::exists(FileInDirectory(dir, "nothing-yet.txt"))) << c.Planted;
  }
  const std::string list = FileInDirectory(dir, "star.da!");
  fs::create_symlink("elsewhere.txt", list);
  EXPECT_THROW(AppendPointList(list, 1, 2, true), base::IoError);
  EXPECT_EQ(Read("elsewhere.txt"), "precious\r\n");
}

TEST_F(KeyFiles, SelectionMeasurementSwapsAAndBAndCutsB) {
  SelectionEntry entry{"H alpha", "a,b,c,", 0, 0, 0, 0};
  // The last argument comes out first, as 3.4568, then the one before it twice, as 1.2 and 1.2500.
  // The four zeros of the entry are not written: the numbers come from the arguments.
  AppendSelectionMeasurement(dir, entry, 6562, 6564, 1.25, 3.45678);
  EXPECT_EQ(Read("ttt.dat"), "H alpha\r\na,b,c, 6562,  6564,  3.4568,  1.2,  1.2500\r\n");
}

TEST_F(KeyFiles, CatalogueMeasurementNumbersItsLines) {
  int counter = 8;
  const std::string line = "Fe I    6562.8 0.5  strong";
  // The counter is raised before it is used: 8 gives 09 and then 10. After the name, a comma
  // replaces the first blank of each gap, so "6562.8 0.5  strong" becomes "6562.8,0.5, strong".
  AppendCatalogueMeasurement(dir, counter, line, 1, 2, 0.5, 0.75);
  AppendCatalogueMeasurement(dir, counter, line, 1, 2, 0.5, 0.75);
  EXPECT_EQ(counter, 10);
  EXPECT_EQ(Read("ttt.dat"),
            "09) Fe I  ;\r\n6562.8,0.5, strong,     1,     2,  0.7500,  0.5,  0.5000\r\n"
            "10) Fe I  ;\r\n6562.8,0.5, strong,     1,     2,  0.7500,  0.5,  0.5000\r\n");
}

TEST(LineCatalogue, TypedTextIsFoundAfterABlank) {
  const std::vector<std::string> lines = {"Ha6562 x", "Fe I 5270", "Ca II 3933", "Fe II 5169"};
  EXPECT_EQ(FindCatalogueLine(lines, "II"), 2);
  // A blank typed first does not ask for two in the line.
  EXPECT_EQ(FindCatalogueLine(lines, " I"), 1);
  EXPECT_EQ(FindCatalogueLine(lines, "6562"), -1);  // not preceded by a blank
  EXPECT_EQ(FindCatalogueLine(lines, "5169"), 3);
}

TEST(SelectionList, PairsOfCaptionAndDataLines) {
  const std::string text =
      "first line\r\n"
      "x,y,z,6560,6566.5,1.5,9,0.25\r\n"
      "second\n"
      "p,,q,1e3, -2 ,3,4,5,rest\n";
  // The header runs through the third comma, so empty fields count. Blanks around a number and
  // text after the fifth are ignored.
  SelectionListRead read = ParseSelectionList(text, "list.txt");
  EXPECT_EQ(read.Message, "");
  ASSERT_EQ(read.Entries.size(), 2u);
  const SelectionEntry& a = read.Entries[0];
  EXPECT_EQ(a.Caption, "first line");
  EXPECT_EQ(a.Header, "x,y,z,");
  EXPECT_EQ(a.T1, 6560);
  EXPECT_EQ(a.T2, 6566.5);
  EXPECT_EQ(a.A, 1.5);
  EXPECT_EQ(a.B, 0.25);  // the fourth number is superseded
  const SelectionEntry& b = read.Entries[1];
  EXPECT_EQ(b.Header, "p,,q,");
  EXPECT_EQ(b.T1, 1000);
  EXPECT_EQ(b.T2, -2);
  EXPECT_EQ(b.B, 5);
}

TEST(SelectionList, ABadLineStopsTheLoadAndNamesIt) {
  struct Case {
    const char* Text;
    // Entries completed before the bad line; later good pairs are not read.
    std::size_t Kept;
    const char* Message;
  };
  const Case cases[] = {
      {"one\na,b,c,1,2,3,4,5\ntwo\na,b,c,1,2,x3,4,5\nthree\na,b,c,1,2,3,4,5\n", 1,
       "s.txt, line 4: \"x3\" is not a number"},
      {"one\na,b,c,1,2,3,4\n", 0, "s.txt, line 2: five numbers are needed after the header"},
      {"one\na,b\n", 0, "s.txt, line 2: the header needs three commas"},
      {"one\na,b,c,1,2,3,4,\n", 0, "s.txt, line 2: \"\" is not a number"},
      {"one\na,b,c,1,2,3,4,5\ntwo\n", 1, "s.txt, line 4: the data line of \"two\" is missing"},
      {"one\na,b,c,1,2,3,4,5\n\n", 1, ""},  // a last empty line is no entry
  };
  for (const Case& c : cases) {
    SelectionListRead read = ParseSelectionList(c.Text, "s.txt");
    EXPECT_EQ(read.Entries.size(), c.Kept) << c.Text;
    EXPECT_EQ(read.Message, c.Message) << c.Text;
  }
}

// The text parser and the file reader see the same lines: a byte-order mark, CR-only ends (with
// a stray LF after one), CR LF.
TEST_F(KeyFiles, TextAndFileGiveTheSameEntriesWhateverTheLineEnds) {
  const std::string texts[] = {
      "H alpha\rJHa,em,1,6560,6566.5,1.5,9,0.2\r\nHb,abs,2,4858,4864,0.8,0.9,0,0.1\r",
      "\xEF\xBB\xBFone\na,b,c,1,2,3,4,5\ntwo\na,b,c,6,7,8,9,10\n",
      "one\r\na,b,c,1,2,3,4,5\r\n",
      "one\ra,b,c,1,2,3,4,5\rtwo\ra,b,c,6,7,8,9,10",
  };
  for (const std::string& text : texts) {
    Write("sel.txt", text);
    const SelectionListRead parsed = ParseSelectionList(text, "sel.txt");
    const SelectionListRead read = ReadSelectionList(FileInDirectory(dir, "sel.txt"));
    // The loop below indexes both lists, so unequal sizes must end the test first; the next check
    // stops two empty lists from passing as equal.
    ASSERT_EQ(parsed.Entries.size(), read.Entries.size()) << text;
    EXPECT_GE(parsed.Entries.size(), 1u) << text;
    for (std::size_t i = 0; i < read.Entries.size(); ++i) {
      EXPECT_EQ(parsed.Entries[i].Caption, read.Entries[i].Caption) << text;
      EXPECT_EQ(parsed.Entries[i].T1, read.Entries[i].T1) << text;
      EXPECT_EQ(parsed.Entries[i].B, read.Entries[i].B) << text;
    }
  }
}

TEST_F(KeyFiles, SelectionListFromAFileAndAMissingFile) {
  Write("sel.txt", "one\r\na,b,c,1,2,3,4,5\r\ntwo\r\na,b,c,1,2,3,4,oops\r\n");
  SelectionListRead read = ReadSelectionList(FileInDirectory(dir, "sel.txt"));
  ASSERT_EQ(read.Entries.size(), 1u);
  EXPECT_EQ(read.Message, FileInDirectory(dir, "sel.txt") + ", line 4: \"oops\" is not a number");
  EXPECT_THROW(ReadSelectionList(FileInDirectory(dir, "none.txt")), base::IoError);
}

}  // namespace
}  // namespace zet::table
