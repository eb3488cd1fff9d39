#pragma once
// Text files: reading bounded lines from a byte buffer, and writing a file that replaces its
// predecessor only once its whole new content is written.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zet::base {

// Reads a file line by line; lines end with LF (a CR before it is dropped). A line longer than
// `MaxLineLength` is returned cut to that length with `Truncated()` set; the rest of it is skipped.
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

  std::string fileName_;
  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
  bool truncated_ = false;
  long long lineNumber_ = 0;
  long long fileSize_ = 0;
};

// Reads a whole small file (settings, flag files, lists) up to `limit` bytes.
std::string ReadFileText(const std::string& fileName, std::size_t limit);

// Reads up to `count` bytes of a file from its start; a missing file is not an error here
// (returns false), a file that exists but cannot be read throws IoError.
bool ReadFilePrefix(const std::string& fileName, std::size_t count, std::string& bytes,
                    long long& fileSize);

// True when the name is not empty and the file can be opened for reading.
bool FileCanBeRead(const std::string& fileName);

// Writes to a temporary file beside `fileName`; Commit() renames it over `fileName`. Without a
// Commit (an exception on the way) the temporary file is removed and the old file stays.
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
  void Commit();  // throws IoError
  const std::string& FileName() const { return fileName_; }

 private:
  friend void CommitAll(std::vector<ReplacingFile*> files);
  void Flush();
  void Finish();   // all bytes on disk, file closed
  void Publish();  // renamed over the old file

  std::string fileName_;
  std::string tempName_;
  int fd_ = -1;
  bool finished_ = false;
  std::string pending_;
};

// Commits several files together: all are written first, then all renamed, so a failure while
// writing leaves every old file in place.
void CommitAll(std::vector<ReplacingFile*> files);

}  // namespace zet::base
