#include "base/errors.h"

#include <cerrno>
#include <cstring>

namespace zet::base {

void ThrowIoError(const std::string& fileName) {
  throw IoError(fileName, std::strerror(errno));
}

}  // namespace zet::base
