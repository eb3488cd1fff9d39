#include "base/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "support/temp_dir.h"

namespace zet::base {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so no test sees the files of another.
class TextFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes) {
    // Binary mode keeps CR and LF as given. The stream is a temporary object, so the file is
    // flushed and closed by the end of the statement and can be read at once.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // Must stay above dir_, which is initialised from it: members are built in the order of their
  // declaration.
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
};

std::vector<std::string> Lines(const std::string& fileName) {
  LineReader reader(fileName);
  std::vector<std::string> lines;
  // A view does not own its text, so each line is copied into a string before Next is called
  // again.
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

TEST_F(TextFileTest, LinesEndWithLfOrCrLf) {
  // Both line ends in one file, and a last line with none, which still counts as a line.
  Put("a.txt", "one\r\ntwo\nthree");
  EXPECT_EQ(Lines(Path("a.txt")), (std::vector<std::string>{"one", "two", "three"}));
  Put("empty.txt", "");
  // An empty file has no lines at all, not one empty line.
  EXPECT_TRUE(Lines(Path("empty.txt")).empty());
}

TEST_F(TextFileTest, OverlongLineIsCutAndTheNextLineSurvives) {
  // Longer than three times the limit, so the part to be skipped is itself longer than one full
  // line.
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
  // The flag belongs to the line just read and must be cleared by the next one.
  EXPECT_FALSE(reader.Truncated());
  EXPECT_EQ(line, "last");
  // The cut line counts once, however long it was: "first" is 1, the sevens are 2, "last" is 3.
  EXPECT_EQ(reader.LineNumber(), 3);
  EXPECT_FALSE(reader.Next(line));
}

// Blocks, with the next bytes read ahead, give the lines that Next() gives, cut where it cuts
// them: for every kind of line end, with lines of every length around the reader's bound and
// its buffer.
TEST_F(TextFileTest, BlocksReadAheadHoldTheLinesOfNext) {
  const std::size_t bound = LineReader::MaxLineLength;
  const struct {
    const char* Name;
    const char* End;
  } ends[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.Name);
    std::string text;
    unsigned seed = 5;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    while (text.size() < (13u << 20)) {
      const unsigned kind = next() % 200;
      const std::size_t length = kind == 0   ? bound + next() % 100 - 50
                                 : kind == 1 ? 3 * bound + next() % 1000
                                             : next() % 120;
      text += std::string(length, static_cast<char>('a' + next() % 26));
      // A stray LF in a file of CR ends begins the next line.
      text += kind == 2 ? std::string(end.End) + "\n" : std::string(end.End);
    }
    text += "last";
    Put("blocks.txt", text);
    std::vector<std::pair<std::string, bool>> expected;
    {
      LineReader reader(Path("blocks.txt"));
      std::string_view line;
      while (reader.Next(line)) expected.emplace_back(std::string(line), reader.Truncated());
    }
    std::vector<std::pair<std::string, bool>> got;
    LineReader reader(Path("blocks.txt"));
    std::string_view block, line;
    bool truncated = false;
    int blocks = 0;
    while (reader.NextBlock(block)) {
      ++blocks;
      if (block.empty()) {
        ASSERT_TRUE(reader.Next(line));
        got.emplace_back(std::string(line), reader.Truncated());
        continue;
      }
      reader.ReadAhead();
      while (TakeLine(block, reader.LineEnd(), line, truncated))
        got.emplace_back(std::string(line), truncated);
    }
    EXPECT_GT(blocks, 3);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "line " << i;
  }
}

TEST_F(TextFileTest, DirectoryAndMissingFileAreIoErrors) {
  EXPECT_THROW(LineReader reader(dir_.string()), IoError);
  EXPECT_THROW(LineReader reader(Path("missing")), IoError);
  // The same directory that makes LineReader throw gives a plain false here.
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
  // Only data.dat is left, so the writer that ended without a commit took its temporary with it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  {
    ReplacingFile file(Path("data.dat"));
    file.WriteLine("new");
    file.Commit();
  }
  // The CR LF comes from WriteLine; the caller passed only "new".
  EXPECT_EQ(ReadFileText(Path("data.dat"), 100), "new\r\n");
}

// Gives bare names in a set, since a directory is listed in no particular order.
std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Runs `body` in a child process, as an ordinary user when the tests run as root (root may
// write everything, so a permission check shows only without its privileges); returns the
// child's exit status, or -1 when it did not exit normally.
int RunAsOrdinaryUser(const std::function<int()>& body) {
  pid_t child = ::fork();
  // The child leaves through _exit on every path, so the exit handlers and the fixture's
  // destructor inherited from the parent do not run a second time.
  if (child == 0) {
    // The group is changed first, because after setuid the process may no longer change it. Status
    // 90 tells a failed drop of privileges apart from the results of the body.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(TextFileTest, ReadsOnlyRegularFilesWithoutBlocking) {
  const std::string fifo = Path("pipe.dat");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Without a writer, opening a FIFO for reading the ordinary way waits forever.
  for (const std::string& name : {fifo, std::string("/dev/null"), std::string("/dev/zero")}) {
    EXPECT_THROW(LineReader reader(name), IoError) << name;
    EXPECT_THROW(ReadFileText(name, 100), IoError) << name;
    // EXPECT_THROW cannot look at the message, so the call is made once more to check the reason
    // given. If nothing were thrown here, the expectation above would already have failed.
    try {
      ReadFileText(name, 100);
    } catch (const IoError& error) {
      EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos)
          << error.what();
    }
  }
  EXPECT_TRUE(FileCanBeRead(fifo));  // so that the reader says why it is refused
}

TEST_F(TextFileTest, ByteOrderMarkAndCrOnlyLineEnds) {
  // The literals are split after the mark because a hex escape swallows all hex digits that
  // follow: in "\xBF1" or "\xBFa" the text would become part of the escape.
  const struct {
    const char* Bytes;
    std::vector<std::string> Lines;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "1 2\r\n3 4\r\n",
       {"1 2", "3 4"}},
      {"\xEF\xBB\xBF"
       "5\n",
       {"5"}},
      {"6 7\r8 9\r10\r", {"6 7", "8 9", "10"}},
      {"\xEF\xBB\xBF"
       "a\rb",
       {"a", "b"}},
      {"x\r\ny\r", {"x", "y"}},          // CR LF from the first line on: a CR LF file
      {"p\rq\r\nr\r", {"p", "q", "r"}},  // a CR LF among CR ends
      {"\xEF\xBB", {"\xEF\xBB"}},        // not a whole mark: kept
  };
  // Gives each row its own file, so a failure names the row: case3.dat is the fourth.
  int k = 0;
  for (const auto& c : cases) {
    const std::string name = "case" + std::to_string(k++) + ".dat";
    Put(name, c.Bytes);
    EXPECT_EQ(Lines(Path(name)), c.Lines) << name;
  }
}

TEST_F(TextFileTest, ReplacingAWriteProtectedFileIsRefusedWithTheReason) {
  Put("kept.dat", "old\r\n");
  ::chmod(Path("kept.dat").c_str(), 0444);
  // The folder is open to everybody: only the file's own mode can refuse the write.
  ::chmod(dir_.c_str(), 0777);
  const std::string name = Path("kept.dat");
  // An expectation that failed in the child would not reach the parent, so the outcome travels as
  // an exit status: 0 for a refusal with the right reason, 1 when the commit went through, 2 for
  // another IoError.
  const int status = RunAsOrdinaryUser([&name] {
    try {
      ReplacingFile file(name);
      file.WriteLine("new");
      file.Commit();
      return 1;
    } catch (const IoError& error) {
      return std::string(error.what()).find("Permission denied") == std::string::npos ? 2 : 0;
    }
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFileText(Path("kept.dat"), 100), "old\r\n");
  // Leaving the try block destroyed the writer before the child exited, so no temporary may
  // remain.
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"kept.dat"}));
}

TEST_F(TextFileTest, ASymlinkKeepsPointingAtTheReplacedFile) {
  fs::create_directory(dir_ / "real");
  Put("real/data.dat", "old\r\n");
  // A relative target is resolved from the folder of the link, not from the working directory.
  fs::create_symlink("real/data.dat", dir_ / "link.dat");
  ReplacingFile file(Path("link.dat"));
  file.WriteLine("new");
  file.Commit();
  // A rename onto the link's own name would have put a regular file in its place and left
  // real/data.dat old.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
  EXPECT_EQ(fs::read_symlink(dir_ / "link.dat"), "real/data.dat");
  EXPECT_EQ(ReadFileText(Path("real/data.dat"), 100), "new\r\n");
  EXPECT_EQ(Entries(dir_ / "real"), (std::set<std::string>{"data.dat"}));
}

TEST_F(TextFileTest, TheNewFileKeepsTheOldMode) {
  // With the usual umask of 022, a file created with mode 0664 ends up as 0644, so this row fails
  // unless the mode is set explicitly on the new file.
  for (mode_t mode : {0600, 0640, 0664}) {
    Put("m.dat", "old");
    ASSERT_EQ(::chmod(Path("m.dat").c_str(), mode), 0);
    ReplacingFile file(Path("m.dat"));
    file.Write("new");
    file.Commit();
    struct stat info {};
    ASSERT_EQ(::stat(Path("m.dat").c_str(), &info), 0);
    // The mask removes the file type, which st_mode holds in its higher bits.
    EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(ReadFileText(Path("m.dat"), 100), "new");
  }
}

TEST_F(TextFileTest, FoldersAndSpecialFilesAreNotReplaced) {
  fs::create_directory(dir_ / "folder.dat");
  ASSERT_EQ(::mkfifo(Path("fifo.dat").c_str(), 0600), 0);
  for (const char* name : {"folder.dat", "fifo.dat"}) {
    // The refusal comes from the constructor, before a caller has produced any text.
    EXPECT_THROW(ReplacingFile file(Path(name)), IoError) << name;
  }
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"folder.dat", "fifo.dat"}));
}

TEST_F(TextFileTest, AFailedRenamePutsBackWhatWasAlreadyPublished) {
  Put("s.dat.log", "old flags");
  {
    // Only the log has an old version. The three form one set, which must appear as a whole or not
    // at all.
    ReplacingFile log(Path("s.dat.log")), lov(Path("s.dat.lov")), data(Path("s.dat"));
    log.Write("new flags");
    lov.Write("new marks");
    data.WriteLine("new data");
    // Checked and written, but the data file's place is taken before the renames.
    fs::create_directory(dir_ / "s.dat");
    // A file cannot be renamed over a folder, so the data file fails after the two before it could
    // be put in place.
    EXPECT_THROW(CommitAll({&log, &lov, &data}), IoError);
  }
  EXPECT_EQ(ReadFileText(Path("s.dat.log"), 100), "old flags");
  // Here s.dat is the folder made above. The .lov file had no old version, so putting it back
  // means removing it.
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"s.dat", "s.dat.log"}));
}

TEST_F(TextFileTest, ASignalDuringAWriteRemovesTheTemporary) {
  for (int signalNumber : {SIGINT, SIGTERM}) {
    Put("big.dat", "old\r\n");
    // Through this pipe the child says that its text is written. Without it the signal could
    // arrive before there was a temporary to remove.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ReplacingFile file(Path("big.dat"));
      // 3 MiB with no commit after it, so the signal meets a write that is still open.
      file.Write(std::string(3u << 20, '7'));
      char byte = 1;
      // Exit status 3 or 4 means that the child ended by itself, which the WIFSIGNALED check below
      // reports.
      if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
      ::pause();
      ::_exit(4);
    }
    ASSERT_GT(child, 0);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(Entries(dir_).size(), 2u);  // the temporary exists while the write goes on
    ::kill(child, signalNumber);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);
    // The child must still die of the signal itself: cleaning up and then exiting normally would
    // hide the cause from whoever waits for it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"big.dat"})) << signalNumber;
    EXPECT_EQ(ReadFileText(Path("big.dat"), 100), "old\r\n");
  }
}

TEST_F(TextFileTest, LeftoversOfEndedWritesAreRemovedByTheNextWrite) {
  // A leftover of x.dat is named x.dat.zet- and six characters, with or without a "~" at the end.
  // "short" has five and "AbC1234" seven, so both stay, and so does the one that belongs to y.dat.
  for (const char* name : {"x.dat.zet-AbC123", "x.dat.zet-Zz9y0q~", "x.dat.zet-short",
                           "x.dat.zet-held01", "y.dat.zet-AbC123", "x.dat.zet-AbC1234"})
    Put(name, "left over");
  // A write that is still going on holds its temporary locked.
  int held = ::open(Path("x.dat.zet-held01").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // A flock lock belongs to this one opening of the file, so another opening finds it locked even
  // within the same process.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ReplacingFile file(Path("x.dat"));
  file.Write("new");
  file.Commit();
  ::close(held);
  // held01 has the form of a leftover and is kept only for its lock, which is released after the
  // commit.
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"x.dat", "x.dat.zet-short", "x.dat.zet-held01",
                                                  "y.dat.zet-AbC123", "x.dat.zet-AbC1234"}));
}

// What a batch reports, set by set: the first file's name and the error text ("" when in place).
struct BatchLog {
  std::vector<std::pair<std::string, std::string>> Sets;
  // The callback keeps a pointer to this log, so the log must outlive the batch; the tests declare
  // it first.
  ReplacementBatch::Committed Record() {
    return [this](const std::vector<std::string>& names, const IoError* error) {
      Sets.emplace_back(names.front(), error ? error->what() : "");
    };
  }
};

TEST_F(TextFileTest, ABatchPutsItsSetsInPlaceAGroupAtATime) {
  for (const char* name : {"a.p", "a.dat", "b.p", "b.dat", "c.p", "c.dat"}) Put(name, "old");
  BatchLog log;
  // Both writers end with this call, though their files may be put in place much later, so Add has
  // to take over the temporaries.
  auto addSet = [&](ReplacementBatch& batch, const std::string& stem,
                    const std::string& text = "new ") {
    ReplacingFile parameters(Path(stem + ".p"), &batch), data(Path(stem + ".dat"), &batch);
    // Each text names its own file, so a mix-up between files or sets would show.
    parameters.Write(text + stem + ".p");
    data.Write(text + stem + ".dat");
    batch.Add({&parameters, &data});
  };
  {
    // Two sets make a group.
    ReplacementBatch batch(log.Record(), 2);
    addSet(batch, "a");
    // Written, not yet synced: the old files stay until the group is full.
    EXPECT_EQ(ReadFileText(Path("a.dat"), 100), "old");
    EXPECT_TRUE(log.Sets.empty());
    // The second set fills the group, so this very Add puts both sets in place and reports them,
    // with no call to Commit.
    addSet(batch, "b");
    ASSERT_EQ(log.Sets.size(), 2u);
    for (const char* stem : {"a", "b"}) {
      EXPECT_EQ(ReadFileText(Path(std::string(stem) + ".p"), 100),
                std::string("new ") + stem + ".p");
      EXPECT_EQ(ReadFileText(Path(std::string(stem) + ".dat"), 100),
                std::string("new ") + stem + ".dat");
    }
    addSet(batch, "c");
    EXPECT_EQ(ReadFileText(Path("c.dat"), 100), "old");
    // Also puts in place a group that is not full: c waits alone here.
    batch.Commit();
    EXPECT_EQ(ReadFileText(Path("c.dat"), 100), "new c.dat");
    addSet(batch, "a", "newer ");
    // Dropped without a commit: the set's temporaries go, its old files stay.
  }
  // Three reports for four sets: the dropped one is not reported, neither as done nor as failed.
  EXPECT_EQ(log.Sets, (std::vector<std::pair<std::string, std::string>>{
                          {Path("a.p"), ""}, {Path("b.p"), ""}, {Path("c.p"), ""}}));
  EXPECT_EQ(ReadFileText(Path("a.dat"), 100), "new a.dat");
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"a.p", "a.dat", "b.p", "b.dat", "c.p", "c.dat"}));
}

TEST_F(TextFileTest, AFailedSetOfABatchIsPutBackAndTheOthersGoOn) {
  // b.dat is left out because a folder takes that name below.
  for (const char* name : {"a.p", "a.dat", "b.p", "c.p", "c.dat"}) Put(name, "old");
  BatchLog log;
  {
    // All three sets must wait for Commit. A group of three or fewer would put b in place before
    // the folder gets in its way.
    ReplacementBatch batch(log.Record());
    for (const char* stem : {"a", "b", "c"}) {
      ReplacingFile parameters(Path(std::string(stem) + ".p"), &batch),
          data(Path(std::string(stem) + ".dat"), &batch);
      parameters.Write("new");
      data.Write("new");
      batch.Add({&parameters, &data});
    }
    // b's data file cannot be renamed in place: its ".p", renamed first, must get its old
    // version back.
    fs::create_directory(dir_ / "b.dat");
    batch.Commit();
  }
  ASSERT_EQ(log.Sets.size(), 3u);
  EXPECT_EQ(log.Sets[0], std::make_pair(Path("a.p"), std::string()));
  EXPECT_EQ(log.Sets[1].first, Path("b.p"));
  // The set is reported under its first file, while the message names the file that failed.
  EXPECT_NE(log.Sets[1].second.find(Path("b.dat")), std::string::npos) << log.Sets[1].second;
  // The failure of b stops neither the set before it nor the one after it.
  EXPECT_EQ(log.Sets[2], std::make_pair(Path("c.p"), std::string()));
  EXPECT_EQ(ReadFileText(Path("b.p"), 100), "old");
  for (const char* name : {"a.p", "a.dat", "c.p", "c.dat"})
    EXPECT_EQ(ReadFileText(Path(name), 100), "new") << name;
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"a.p", "a.dat", "b.p", "b.dat", "c.p", "c.dat"}));
}

TEST_F(TextFileTest, ABatchListsEachFolderOnceForLeftovers) {
  for (const char* name : {"x.dat.zet-AbC123", "x.dat.zet-Zz9y0q~", "x.dat.zet-held01",
                           "y.dat.zet-AbC123", "x.dat.zet-short"})
    Put(name, "left over");
  int held = ::open(Path("x.dat.zet-held01").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ReplacementBatch batch([](const std::vector<std::string>&, const IoError*) {});
  {
    // Nothing is written or added: creating the writer is enough to make the batch list the folder
    // and clear the leftovers of x.dat.
    ReplacingFile x(Path("x.dat"), &batch);
    // The write removes the leftovers of its own target only.
    EXPECT_EQ(Entries(dir_).count("x.dat.zet-AbC123"), 0u);
    EXPECT_EQ(Entries(dir_).count("x.dat.zet-Zz9y0q~"), 0u);
    EXPECT_EQ(Entries(dir_).count("y.dat.zet-AbC123"), 1u);
  }
  ::close(held);
  // Left after the folder was listed: the batch does not look again.
  Put("y.dat.zet-later1", "left over");
  {
    // Its leftover y.dat.zet-AbC123 is known from the listing made for x.dat.
    ReplacingFile y(Path("y.dat"), &batch);
    y.Write("new");
    batch.Add({&y});
  }
  batch.Commit();
  // "later1" has the six characters of a leftover, so it stays only because the folder was not
  // listed again.
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"x.dat.zet-held01", "x.dat.zet-short", "y.dat",
                                                  "y.dat.zet-later1"}));
}

TEST_F(TextFileTest, AFileIsTheSameOneUnderEveryNameThroughLinks) {
  Put("a.dat", "1");
  Put("b.dat", "1");
  fs::create_symlink("a.dat", dir_ / "c.dat");
  const std::optional<FileIdentity> a = IdentityOf(Path("a.dat"));
  ASSERT_TRUE(a);
  EXPECT_EQ(IdentityOf(Path("c.dat")), a);
  EXPECT_EQ(IdentityOf(dir_.string() + "/./a.dat"), a);
  EXPECT_NE(IdentityOf(Path("b.dat")), a);
  EXPECT_FALSE(IdentityOf(Path("missing.dat")));
}

TEST_F(TextFileTest, UnwritableFolderIsAnIoError) {
  EXPECT_THROW(ReplacingFile file(Path("no/such/folder/x.dat")), IoError);
}

}  // namespace
}  // namespace zet::base
