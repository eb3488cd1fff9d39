#pragma once
// The two failures that cross a layer: the app catches them at the command boundary.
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

}  // namespace zet::base
