#pragma once
// The number forms of files and messages, one function each. They ignore the process locale:
// the decimal point is always ".".
#include <string>

#include "base/real.h"

namespace zet::base {

// Fixed with `decimals` decimals, right-aligned in `width` characters, never cut (w:d).
std::string FixedText(Real x, int width, int decimals);
void AppendFixed(std::string& out, Real x, int width, int decimals);

// The same text written at `at`, for the hot loops of the writers: returns its end, or nullptr
// (having written nothing beyond MaxFastFixedLength bytes) when the number needs the long way.
inline constexpr int MaxFastFixedLength = 64;
char* WriteFixedFast(char* at, const Real& x, int width, int decimals);

// The 23-character exponential form: sign position, one digit, ".", 14 digits, "E", the
// exponent's sign and four exponent digits (" 3.00000000000000E-0001").
std::string ExponentialText(Real x);
void AppendExponential(std::string& out, Real x);
// The same text written at `at`, which has room for ExponentialLength characters; returns its end.
inline constexpr int ExponentialLength = 23;
char* WriteExponential(char* at, const Real& x);

// The shortest general form: at most 15 significant digits, no trailing zeros; scientific
// ("1E-6", "1E20") below 0.00001 or beyond 15 integer digits.
std::string GeneralText(Real x);
// The shortest text that reads back as exactly x ("2460320.123456", "12.8204"): for files whose
// readers keep every digit the table holds.
std::string ExactText(Real x);
std::string ExactText(double x);  // the digits a double holds: an error value 0.0051 is "0.0051"

// Fixed with `decimals` decimals unless the number has more than `precision` digits before the
// point, then the general scientific form.
std::string FixedPrecisionText(Real x, int precision, int decimals);

// The text with every decimal point, "." or ",", written as `separator`: the user's separator in
// what the window shows, "." where the system always shows a point.
std::string WithDecimalSeparator(std::string text, char separator);

}  // namespace zet::base
