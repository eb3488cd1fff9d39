#pragma once
// Reading text from regular files: bounded lines, whole small files, a file's first bytes, and
// the questions asked before reading (can it be read, is it the same file).
#include <compare>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zet::base {

// The line end of a text from its first bytes: CR when its first CR comes before any LF and is
// not the CR of a CR LF, else LF. `complete`: the bytes are the whole text, so a CR at their end
// ends a line.
char LineEndOf(std::string_view text, bool complete);

// Reads a regular file line by line, up to the size it had when opened. Lines end with LF (a CR
// before it is dropped), or with CR alone in a file whose first line ends so; a UTF-8 byte-order
// mark at the start is skipped. A line longer than `MaxLineLength` is returned cut to that
// length with `Truncated()` set; the rest of it is skipped.
class LineReader {
 public:
  static constexpr std::size_t MaxLineLength = 1 << 20;
  explicit LineReader(const std::string& fileName);  // throws IoError
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, valid until the next call; false at the end of the file.
  bool Next(std::string_view& line);
  // The lines from the reading position to the last line end in the buffer, as one block for
  // TakeLine (the last line of the file may lack its end), valid until the next call; false at
  // the end of the file. An empty block means that the next line is longer than MaxLineLength:
  // Next() hands it out cut. Blocks and Next() may be mixed; LineNumber() counts Next() only.
  bool NextBlock(std::string_view& block);
  // Reads the bytes that the next refill of the buffer would read into a second buffer, so
  // that another thread can read while the last block is still being worked on; the next call
  // that needs more bytes takes them from there. Only between a NextBlock and the next call.
  // An error is kept for that call.
  void ReadAhead();
  char LineEnd() const { return lineEnd_; }
  bool Truncated() const { return truncated_; }
  long long LineNumber() const { return lineNumber_; }
  long long FileSize() const { return fileSize_; }

 private:
  bool Fill();
  void Start();  // the byte-order mark and the kind of line end, from the first bytes
  std::size_t ReadChunk(char* into, std::size_t count);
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
  // The buffer as the next Fill() would make it, from ReadAhead().
  std::vector<char> ahead_;
  bool aheadReady_ = false;
  std::size_t aheadEnd_ = 0;
  std::exception_ptr aheadError_;
};

// Takes the first line off a block of LineReader::NextBlock whose lines end with `lineEnd`, as
// Next() would hand it out: the line end dropped, cut to MaxLineLength with `truncated` set.
// False when the block is empty.
bool TakeLine(std::string_view& block, char lineEnd, std::string_view& line, bool& truncated);

// Reads a whole small regular file (settings, flag files, lists) up to `limit` bytes.
std::string ReadFileText(const std::string& fileName, std::size_t limit);

// Reads up to `count` bytes of a file from its start; a missing file is not an error here
// (returns false), a file that exists but cannot be read throws IoError.
bool ReadFilePrefix(const std::string& fileName, std::size_t count, std::string& bytes,
                    long long& fileSize);

// True when the name is not empty and names something that is not a folder and can be opened
// for reading; a FIFO or device counts, so that reading it gives the reason it is refused.
bool FileCanBeRead(const std::string& fileName);

// What makes a file the same one under every name: its device and inode, links followed.
struct FileIdentity {
  unsigned long long Device = 0, Inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};
// nullopt when the name names nothing.
std::optional<FileIdentity> IdentityOf(const std::string& fileName);

}  // namespace zet::base
