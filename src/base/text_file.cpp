#include "base/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/errors.h"

namespace zet::base {

void ThrowIoError(const std::string& fileName) { throw IoError(fileName, std::strerror(errno)); }

namespace {

constexpr std::size_t ChunkSize = 1 << 22;

int OpenForReading(const std::string& fileName, long long& size) {
  int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowIoError(fileName);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    ThrowIoError(fileName);
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    ThrowIoError(fileName);
  }
  size = S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : 0;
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
  // A small file gets a small buffer; Fill() grows it when a line needs more.
  const std::size_t full = ChunkSize + MaxLineLength;
  buffer_.resize(fileSize_ > 0 ? std::min<std::size_t>(full, fileSize_ + 1) : full);
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineReader::Fill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) {
    if (buffer_.size() >= ChunkSize + MaxLineLength) return true;
    buffer_.resize(ChunkSize + MaxLineLength);
  }
  std::size_t n = ReadSome(fd_, buffer_.data() + end_, buffer_.size() - end_, fileName_);
  if (n == 0) eof_ = true;
  end_ += n;
  return n > 0;
}

bool LineReader::Next(std::string_view& line) {
  truncated_ = false;
  for (;;) {
    const char* start = buffer_.data() + begin_;
    std::size_t available = end_ - begin_;
    const char* newline = static_cast<const char*>(std::memchr(start, '\n', available));
    if (newline) {
      std::size_t length = newline - start;
      begin_ += length + 1;
      if (length > 0 && start[length - 1] == '\r') --length;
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
      if (length > 0 && start[length - 1] == '\r') --length;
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
        static_cast<const char*>(std::memchr(buffer_.data() + scan, '\n', end_ - scan));
    if (newline) {
      begin_ = newline - buffer_.data() + 1;
      return true;
    }
    end_ = scan = MaxLineLength;
    std::size_t n = eof_ ? 0
                         : ReadSome(fd_, buffer_.data() + end_, buffer_.size() - end_, fileName_);
    if (n == 0) {
      eof_ = true;
      begin_ = end_;
      return true;
    }
    end_ += n;
  }
}

std::string ReadFileText(const std::string& fileName, std::size_t limit) {
  std::string bytes;
  long long size = 0;
  int fd = OpenForReading(fileName, size);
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

bool ReadFilePrefix(const std::string& fileName, std::size_t count, std::string& bytes,
                    long long& fileSize) {
  if (!FileCanBeRead(fileName)) return false;
  bytes = ReadFileText(fileName, count);
  struct stat info {};
  fileSize = ::stat(fileName.c_str(), &info) == 0 ? static_cast<long long>(info.st_size)
                                                  : static_cast<long long>(bytes.size());
  return true;
}

bool FileCanBeRead(const std::string& fileName) {
  if (fileName.empty()) return false;
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

ReplacingFile::ReplacingFile(std::string fileName) : fileName_(std::move(fileName)) {
  tempName_ = fileName_ + ".zet-XXXXXX";
  fd_ = ::mkstemp(tempName_.data());
  if (fd_ < 0) ThrowIoError(fileName_);
  // mkstemp creates the file private; give it the usual permissions under the umask.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (fd_ >= 0 || finished_) ::unlink(tempName_.c_str());
}

void ReplacingFile::Write(std::string_view text) {
  pending_.append(text);
  if (pending_.size() >= (1u << 20)) Flush();
}

void ReplacingFile::Flush() {
  const char* p = pending_.data();
  std::size_t left = pending_.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowIoError(fileName_);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  pending_.clear();
}

void ReplacingFile::Commit() {
  Finish();
  Publish();
}

void ReplacingFile::Finish() {
  if (fd_ < 0) return;
  Flush();
  if (::close(fd_) != 0) {
    fd_ = -1;
    int saved = errno;
    ::unlink(tempName_.c_str());
    errno = saved;
    ThrowIoError(fileName_);
  }
  fd_ = -1;
  finished_ = true;
}

void ReplacingFile::Publish() {
  if (!finished_) return;
  finished_ = false;
  if (::rename(tempName_.c_str(), fileName_.c_str()) != 0) {
    int saved = errno;
    ::unlink(tempName_.c_str());
    errno = saved;
    ThrowIoError(fileName_);
  }
}

void CommitAll(std::vector<ReplacingFile*> files) {
  for (ReplacingFile* file : files) file->Finish();
  for (ReplacingFile* file : files) file->Publish();
}

}  // namespace zet::base
