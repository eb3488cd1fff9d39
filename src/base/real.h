#pragma once
// The number type of all arithmetic on data, and the capacities of the table.

namespace zet::base {

using Real = long double;

constexpr int MaxRows = 1000001;
constexpr int MaxChannels = 52;

}  // namespace zet::base
