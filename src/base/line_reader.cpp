#include "base/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/errors.h"

namespace zet::base {

namespace {

constexpr std::size_t ChunkSize = 1 << 22;

void CloseKeepingErrno(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

// Opens without blocking (a FIFO without a writer or a terminal would wait forever) and accepts
// regular files only, so every read ends at a known size.
int OpenForReading(const std::string& fileName, long long& size) {
  int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) ThrowIoError(fileName);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    CloseKeepingErrno(fd);
    ThrowIoError(fileName);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    if (S_ISDIR(info.st_mode)) {
      errno = EISDIR;
      ThrowIoError(fileName);
    }
    throw IoError(fileName, "not a regular file; only regular files are read");
  }
  size = static_cast<long long>(info.st_size);
  return fd;
}

// read() that retries on EINTR; returns the byte count, 0 at the end, throws on errors.
std::size_t ReadSome(int fd, char* into, std::size_t count, const std::string& fileName) {
  for (;;) {
    ssize_t n = ::read(fd, into, count);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) ThrowIoError(fileName);
  }
}

}  // namespace

LineReader::LineReader(const std::string& fileName) : fileName_(fileName) {
  fd_ = OpenForReading(fileName, fileSize_);
  unread_ = fileSize_;
  // A small file gets a small buffer; Fill() grows it when a line needs more.
  const std::size_t full = ChunkSize + MaxLineLength;
  buffer_.resize(fileSize_ > 0 ? std::min<std::size_t>(full, fileSize_ + 1) : 1);
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t LineReader::ReadChunk(char* into, std::size_t count) {
  if (unread_ <= 0) return 0;
  count = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(count), unread_));
  std::size_t n = ReadSome(fd_, into, count, fileName_);
  unread_ -= static_cast<long long>(n);
  if (n == 0) unread_ = 0;  // the file shrank
  return n;
}

bool LineReader::Fill() {
  if (eof_) return false;
  if (aheadError_) std::rethrow_exception(std::exchange(aheadError_, nullptr));
  if (aheadReady_) {
    aheadReady_ = false;
    buffer_.swap(ahead_);
    const std::size_t n = aheadEnd_ - (end_ - begin_);
    begin_ = 0;
    end_ = aheadEnd_;
    if (n == 0) eof_ = true;
    return n > 0;
  }
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) {
    if (buffer_.size() >= ChunkSize + MaxLineLength) return true;
    buffer_.resize(ChunkSize + MaxLineLength);
  }
  std::size_t n = ReadChunk(buffer_.data() + end_, buffer_.size() - end_);
  if (n == 0) eof_ = true;
  end_ += n;
  if (!started_) Start();
  return n > 0;
}

namespace {

// Drops the CR of a CR LF end, and the LF left at the start of a line of a CR-ended file.
void TrimLineEnd(char lineEnd, const char*& start, std::size_t& length) {
  if (length > 0 && start[length - 1] == '\r') --length;
  // A CR LF in a file of CR line ends: the LF is not part of the next line.
  if (lineEnd == '\r' && length > 0 && *start == '\n') {
    ++start;
    --length;
  }
}

}  // namespace

char LineEndOf(std::string_view text, bool complete) {
  // Old Mac files end their lines with CR alone; a CR directly before an LF is part of CR LF.
  const std::size_t lf = text.find('\n');
  const std::size_t cr = text.substr(0, lf).find('\r');
  if (cr == std::string_view::npos) return '\n';
  return (cr + 1 < text.size() ? text[cr + 1] != '\n' : complete) ? '\r' : '\n';
}

void LineReader::Start() {
  started_ = true;
  const char* data = buffer_.data() + begin_;
  std::size_t size = end_ - begin_;
  if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
    begin_ += 3;
    data += 3;
    size -= 3;
  }
  lineEnd_ = LineEndOf(std::string_view(data, size), eof_);
}

bool LineReader::Next(std::string_view& line) {
  truncated_ = false;
  if (!started_) Fill();
  for (;;) {
    const char* start = buffer_.data() + begin_;
    std::size_t available = end_ - begin_;
    const char* newline = static_cast<const char*>(std::memchr(start, lineEnd_, available));
    if (newline) {
      std::size_t length = newline - start;
      begin_ += length + 1;
      TrimLineEnd(lineEnd_, start, length);
      if (length > MaxLineLength) {
        truncated_ = true;
        length = MaxLineLength;
      }
      line = std::string_view(start, length);
      ++lineNumber_;
      return true;
    }
    if (available >= MaxLineLength) break;
    if (!Fill()) {
      if (end_ == begin_) return false;
      // The last line has no line end.
      std::size_t length = end_ - begin_;
      start = buffer_.data() + begin_;
      begin_ = end_;
      TrimLineEnd(lineEnd_, start, length);
      line = std::string_view(start, length);
      ++lineNumber_;
      return true;
    }
  }
  // Over-long line: hand out its first MaxLineLength bytes, then skip to its end. The bytes stay
  // valid because skipping reads into the part of the buffer behind them.
  truncated_ = true;
  ++lineNumber_;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  line = std::string_view(buffer_.data(), MaxLineLength);
  std::size_t scan = MaxLineLength;
  for (;;) {
    const char* newline =
        static_cast<const char*>(std::memchr(buffer_.data() + scan, lineEnd_, end_ - scan));
    if (newline) {
      begin_ = newline - buffer_.data() + 1;
      return true;
    }
    end_ = scan = MaxLineLength;
    std::size_t n = eof_ ? 0 : ReadChunk(buffer_.data() + end_, buffer_.size() - end_);
    if (n == 0) {
      eof_ = true;
      begin_ = end_;
      return true;
    }
    end_ += n;
  }
}

void LineReader::ReadAhead() {
  // Only a full buffer whose rest is a line's start is refilled the usual way.
  const std::size_t rest = end_ - begin_;
  if (!started_ || eof_ || aheadReady_ || aheadError_ ||
      buffer_.size() < ChunkSize + MaxLineLength || rest >= MaxLineLength)
    return;
  try {
    ahead_.resize(buffer_.size());
    std::memcpy(ahead_.data(), buffer_.data() + begin_, rest);
    aheadEnd_ = rest + ReadChunk(ahead_.data() + rest, ahead_.size() - rest);
    aheadReady_ = true;
  } catch (...) {
    aheadError_ = std::current_exception();
  }
}

bool LineReader::NextBlock(std::string_view& block) {
  if (!started_) Fill();
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    const void* last = available > 0 ? ::memrchr(start, lineEnd_, available) : nullptr;
    if (last) {
      const std::size_t length = static_cast<const char*>(last) - start + 1;
      begin_ += length;
      block = std::string_view(start, length);
      return true;
    }
    if (available >= MaxLineLength) {
      block = {};
      return true;
    }
    if (!Fill()) {
      if (end_ == begin_) return false;
      block = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
  }
}

bool TakeLine(std::string_view& block, char lineEnd, std::string_view& line, bool& truncated) {
  if (block.empty()) return false;
  const char* start = block.data();
  const void* found = std::memchr(start, lineEnd, block.size());
  std::size_t length = found ? static_cast<const char*>(found) - start : block.size();
  block.remove_prefix(found ? length + 1 : length);
  TrimLineEnd(lineEnd, start, length);
  truncated = length > LineReader::MaxLineLength;
  if (truncated) length = LineReader::MaxLineLength;
  line = std::string_view(start, length);
  return true;
}

namespace {

std::string ReadOpened(int fd, const std::string& fileName, std::size_t limit) {
  std::string bytes;
  try {
    char chunk[65536];
    while (bytes.size() < limit) {
      std::size_t n = ReadSome(fd, chunk, std::min(sizeof chunk, limit - bytes.size()), fileName);
      if (n == 0) break;
      bytes.append(chunk, n);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::string ReadFileText(const std::string& fileName, std::size_t limit) {
  long long size = 0;
  int fd = OpenForReading(fileName, size);
  return ReadOpened(fd, fileName, std::min<std::size_t>(limit, static_cast<std::size_t>(size)));
}

bool ReadFilePrefix(const std::string& fileName, std::size_t count, std::string& bytes,
                    long long& fileSize) {
  if (!FileCanBeRead(fileName)) return false;
  int fd = OpenForReading(fileName, fileSize);
  bytes =
      ReadOpened(fd, fileName, std::min<std::size_t>(count, static_cast<std::size_t>(fileSize)));
  return true;
}

bool FileCanBeRead(const std::string& fileName) {
  if (fileName.empty()) return false;
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<FileIdentity> IdentityOf(const std::string& fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(info.st_dev),
                      static_cast<unsigned long long>(info.st_ino)};
}

}  // namespace zet::base
