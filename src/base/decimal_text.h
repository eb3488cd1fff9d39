#pragma once
// Reading decimal numbers where "." and "," are both the decimal point, independent of the
// process locale.
#include <string_view>

#include "base/real.h"

namespace zet::base {

enum class ScanResult { None, Number, OutOfRange };

// Takes the longest prefix of [p, end) that is a decimal number: optional sign, digits, optional
// point and digits (at least one digit in all), optional exponent "E"/"e" with optional sign and
// digits. On Number, `value` is the correctly rounded extended value and `next` points past it.
// OutOfRange is a well-formed number whose magnitude exceeds the extended range; `next` then
// points past it too.
ScanResult ScanNumber(const char* p, const char* end, Real& value, const char*& next);

// A whole field (blanks around it allowed) that is one decimal number.
bool ParseDecimal(std::string_view text, Real& value);

// A whole field (blanks around it allowed) that is one decimal integer with an optional "-",
// within the range of int.
bool ParseInteger(std::string_view text, int& value);

}  // namespace zet::base
