#pragma once
// The number type of all arithmetic on data, and the capacities of the table.
//
// Folder base/: what every layer shares (Real, capacities, number texts, decimal parsing, text
// files with safe replacement, errors, the thread pool). Includes only the C++ library and POSIX.

namespace zet::base {

using Real = long double;

constexpr int MaxRows = 1000001;
constexpr int MaxChannels = 52;

}  // namespace zet::base
