#pragma once
// Text files: reading bounded lines from regular files, and writing files that replace their
// predecessors only once the whole new content is on disk.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zet::base {

class IoError;

// Reads a regular file line by line, up to the size it had when opened. Lines end with LF (a CR
// before it is dropped), or with CR alone in a file whose first line ends so; a UTF-8 byte-order
// mark at the start is skipped. A line longer than `MaxLineLength` is returned cut to that
// length with `Truncated()` set; the rest of it is skipped.
// The line end of a text from its first bytes: CR when its first CR comes before any LF and is
// not the CR of a CR LF, else LF. `complete`: the bytes are the whole text, so a CR at their end
// ends a line.
char LineEndOf(std::string_view text, bool complete);

class LineReader {
 public:
  static constexpr std::size_t MaxLineLength = 1 << 20;

  explicit LineReader(const std::string& fileName);  // throws IoError
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, valid until the next call; false at the end of the file.
  bool Next(std::string_view& line);
  bool Truncated() const { return truncated_; }
  long long LineNumber() const { return lineNumber_; }
  long long FileSize() const { return fileSize_; }

 private:
  bool Fill();
  void Start();  // the byte-order mark and the kind of line end, from the first bytes
  std::size_t ReadChunk(char* into, std::size_t count);
  // Drops the CR of a CR LF end, and the LF left at the start of a line of a CR-ended file.
  void TrimLineEnd(const char*& start, std::size_t& length) const;

  std::string fileName_;
  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
  bool started_ = false;
  char lineEnd_ = '\n';
  bool truncated_ = false;
  long long lineNumber_ = 0;
  long long fileSize_ = 0;
  long long unread_ = 0;
};

// Reads a whole small regular file (settings, flag files, lists) up to `limit` bytes.
std::string ReadFileText(const std::string& fileName, std::size_t limit);

// Reads up to `count` bytes of a file from its start; a missing file is not an error here
// (returns false), a file that exists but cannot be read throws IoError.
bool ReadFilePrefix(const std::string& fileName, std::size_t count, std::string& bytes,
                    long long& fileSize);

// True when the name is not empty and names something that is not a folder and can be opened
// for reading; a FIFO or device counts, so that reading it gives the reason it is refused.
bool FileCanBeRead(const std::string& fileName);

// True when both names exist and are the same file (through links too).
bool SameFile(const std::string& a, const std::string& b);

class ReplacementBatch;

// Writes to a temporary file beside the target; Commit() renames it over the target. The
// constructor checks the target before anything is written: a folder, something that is not a
// regular file, or a file the user may not write is refused with the reason. A symbolic link is
// followed, so its target is replaced and the link stays; the new file keeps the old one's mode.
// Without a Commit (an exception on the way) the temporary file is removed and the old file
// stays; a SIGINT, SIGTERM or SIGHUP removes it too. Temporaries that an ended process left
// beside the target are removed when the next write to it starts.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::string fileName);  // throws IoError
  // A file that `batch` will commit (nullptr: one on its own): the batch looks for leftovers
  // once per folder instead of once per file.
  ReplacingFile(std::string fileName, ReplacementBatch* batch);  // throws IoError
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Write(std::string_view text);
  void WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
  }
  // All bytes written and synced, the buffer freed; the file waits for its Commit. For sets of
  // many files; CommitAll does it for those not finished yet.
  void Finish();  // throws IoError
  void Commit();  // throws IoError
  const std::string& FileName() const { return fileName_; }
  // The file that is replaced: the name with its symbolic links followed.
  const std::string& TargetName() const { return targetName_; }

 private:
  friend void CommitAll(std::vector<ReplacingFile*> files);
  friend class ReplacementBatch;
  // A batch takes the file over; the one moved from is left with nothing to remove.
  ReplacingFile(ReplacingFile&& other) noexcept;
  void Flush();
  void WriteAll(std::string_view text);
  void Publish();  // the old file kept aside, the new one renamed over it
  void Restore();  // the kept old file (or none) back in place
  void Release();  // the kept old file dropped
  // Publishes the files in order, or none: on a failure the ones published are put back and the
  // error rethrown. Adds the folders of the set to `folders`, for one sync each.
  static void PublishSet(const std::vector<ReplacingFile*>& files,
                         std::vector<std::string>& folders);

  std::string fileName_;
  std::string targetName_;
  std::string tempName_;
  std::string keptName_;
  int fd_ = -1;
  int registration_ = -1;
  bool hadOld_ = false;
  bool finished_ = false;
  bool published_ = false;
  long long written_ = 0;  // bytes written so far
  long long synced_ = 0;   // of them, handed to the disk already
  std::string pending_;
};

// Commits several files together, in the order given (companions before the file they go
// with): all are written and synced first, then renamed one by one. If a rename fails, the files
// already renamed get their old versions back, so the set stays as it was.
void CommitAll(std::vector<ReplacingFile*> files);

// Sets of files committed as CommitAll commits one, for runs that write thousands of small
// files: the sets wait until `groupSize` are ready, then every file of the group is synced at
// once by several threads (the file system writes them out together), then each set is renamed
// in place as CommitAll does (a failed set is put back, the others go on), then each folder is
// synced once. No file replaces its target before every file of its group is on disk. Thread
// safe: the thread whose Add fills a group commits it while the others go on adding.
class ReplacementBatch {
 public:
  // Told of each set once it is in place (error nullptr) or has failed, with the file names of
  // the set; called from the committing thread, one set at a time.
  using Committed =
      std::function<void(const std::vector<std::string>& fileNames, const IoError* error)>;
  explicit ReplacementBatch(Committed committed, int groupSize = 64);
  // The sets not committed are dropped: their temporaries removed, the old files untouched.
  ~ReplacementBatch();
  ReplacementBatch(const ReplacementBatch&) = delete;
  ReplacementBatch& operator=(const ReplacementBatch&) = delete;

  // Takes over a set of written files (made with this batch), companions first; the objects
  // given are left empty. Their bytes are written out here; throws IoError as CommitAll does,
  // and then the set stays with the caller.
  void Add(std::vector<ReplacingFile*> files);
  // Commits every set added so far.
  void Commit();

 private:
  friend class ReplacingFile;
  using Set = std::vector<std::unique_ptr<ReplacingFile>>;
  // Removes the leftovers of ended writes to `targetName`, from one listing of its folder.
  void RemoveLeftoversOf(const std::string& targetName);
  void CommitReady(bool all);
  void CommitGroup(std::vector<Set>& group);

  Committed committed_;
  std::size_t groupSize_;
  std::mutex mutex_;  // the fields below
  std::vector<Set> ready_;
  // Per folder listed: the leftovers not removed yet, by the name of the target they were for.
  std::map<std::string, std::map<std::string, std::vector<std::string>>> leftovers_;
  std::mutex commitMutex_;  // one group at a time, in the order the sets came
};

// The suffix pattern of the temporaries beside a target: ".zet-" and six letters or digits (a
// kept old version adds "~").
bool IsTemporaryNameOf(std::string_view name, std::string_view targetName);

}  // namespace zet::base
