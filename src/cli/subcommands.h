#pragma once
// One Run function and one help text per sub-command; each is defined in its own file.
#include <iosfwd>
#include <string>
#include <vector>

namespace zet::cli {

}  // namespace zet::cli
