#pragma once
// Text files: reading bounded lines from regular files, and writing files that replace their
// predecessors only once the whole new content is on disk.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zet::base {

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
  void Flush();
  void WriteAll(std::string_view text);
  void Publish();  // the old file kept aside, the new one renamed over it
  void Restore();  // the kept old file (or none) back in place
  void Release();  // the kept old file dropped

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

// The suffix pattern of the temporaries beside a target: ".zet-" and six letters or digits (a
// kept old version adds "~").
bool IsTemporaryNameOf(std::string_view name, std::string_view targetName);

}  // namespace zet::base
