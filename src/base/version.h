#pragma once
// The program's name and version as every window title, caption and help text begins with it. The
// number is the CMake project's version.

namespace zet::base {

inline constexpr const char* ProgramTitle = "ZET v" ZET_VERSION " ";

}  // namespace zet::base
