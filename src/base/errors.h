#pragma once
// The two failures that cross a layer: the app catches them at the command boundary, with
// every other std::exception.
#include <new>
#include <stdexcept>
#include <string>

namespace zet::base {

// A file could not be opened, read or written; the message names the file and the reason.
class IoError : public std::runtime_error {
 public:
  IoError(const std::string& fileName, const std::string& reason)
      : std::runtime_error(fileName + ": " + reason), FileName(fileName) {}
  std::string FileName;
};

// A text that must be a number is not one.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(const std::string& message) : std::runtime_error(message) {}
};

// The IoError for the current errno.
[[noreturn]] void ThrowIoError(const std::string& fileName);

// The message a command boundary gives for a failure that is none of the above (memory, a
// thread that cannot start, a length past a container's limit): it stops the command only.
inline std::string UnexpectedFailureText(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error))
    return "not enough memory for this command; nothing after the failure was done";
  return std::string("the command stopped: ") + error.what();
}

}  // namespace zet::base
