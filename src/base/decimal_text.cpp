#include "base/decimal_text.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace zet::base {
namespace {

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Powers of ten that are exact in the 64-bit significand of Real.
constexpr int MaxExactPower = 27;

// `k` must lie in 0..MaxExactPower; it is not checked. 10^27 is still exact because its odd part
// 5^27 is below 2^63, while 5^28 needs more than 64 bits.
Real ExactPowerOfTen(int k) {
  static const auto table = [] {
    struct Table {
      Real Value[MaxExactPower + 1];
    } t{};
    Real p = 1;
    for (int i = 0; i <= MaxExactPower; ++i) {
      t.Value[i] = p;
      p *= 10;
    }
    return t;
  }();
  return table.Value[k];
}

locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

ScanResult ScanNumber(const char* p, const char* end, Real& value, const char*& next) {
  // The form of nearly every number in a data file: a sign, at most 19 digits with a point among
  // them, no exponent. Digits and power are exact, so one division rounds as below.
  {
    const char* s = p;
    const bool negative = s < end && *s == '-';
    if (s < end && (*s == '+' || *s == '-')) ++s;
    std::uint64_t mantissa = 0;
    const char* digits = s;
    while (s < end && IsDigit(*s)) mantissa = mantissa * 10 + static_cast<unsigned>(*s++ - '0');
    long count = s - digits;
    long fraction = 0;
    if (s < end && (*s == '.' || *s == ',')) {
      const char* first = ++s;
      while (s < end && IsDigit(*s)) mantissa = mantissa * 10 + static_cast<unsigned>(*s++ - '0');
      fraction = s - first;
      count += fraction;
    }
    if (count > 0 && count <= 19 && !(s < end && (*s == 'e' || *s == 'E'))) {
      const Real m = static_cast<Real>(mantissa);
      value = fraction > 0 ? m / ExactPowerOfTen(static_cast<int>(fraction)) : m;
      if (negative) value = -value;
      next = s;
      return ScanResult::Number;
    }
  }
  const char* s = p;
  bool negative = false;
  if (s < end && (*s == '+' || *s == '-')) {
    negative = *s == '-';
    ++s;
  }
  std::uint64_t mantissa = 0;
  int significant = 0;  // digits taken into mantissa, leading zeros excluded
  long dropped = 0;     // integer digits beyond the mantissa's capacity
  int fractionDigits = 0;
  bool anyDigit = false;
  bool exact = true;
  for (; s < end && IsDigit(*s); ++s) {
    anyDigit = true;
    if (significant < 19) {
      if (mantissa != 0 || *s != '0') ++significant;
      mantissa = mantissa * 10 + static_cast<unsigned>(*s - '0');
    } else {
      ++dropped;
      if (*s != '0') exact = false;
    }
  }
  const char* point = nullptr;
  if (s < end && (*s == '.' || *s == ',')) {
    point = s;
    ++s;
    for (; s < end && IsDigit(*s); ++s) {
      anyDigit = true;
      if (significant < 19) {
        if (mantissa != 0 || *s != '0') ++significant;
        mantissa = mantissa * 10 + static_cast<unsigned>(*s - '0');
        ++fractionDigits;
      } else if (*s != '0') {
        exact = false;
      }
    }
  }
  if (!anyDigit) {
    next = p;
    return ScanResult::None;
  }
  const char* numberEnd = s;
  long exponent = 0;
  if (s < end && (*s == 'e' || *s == 'E')) {
    const char* e = s + 1;
    bool expNegative = false;
    if (e < end && (*e == '+' || *e == '-')) {
      expNegative = *e == '-';
      ++e;
    }
    if (e < end && IsDigit(*e)) {
      for (; e < end && IsDigit(*e); ++e)
        if (exponent < 100000000) exponent = exponent * 10 + (*e - '0');
      if (expNegative) exponent = -exponent;
      numberEnd = e;
    }
  }
  next = numberEnd;

  long power = exponent + dropped - fractionDigits;
  if (exact && power >= -MaxExactPower && power <= MaxExactPower) {
    Real m = static_cast<Real>(mantissa);
    value = power >= 0 ? m * ExactPowerOfTen(static_cast<int>(power))
                       : m / ExactPowerOfTen(static_cast<int>(-power));
    if (negative) value = -value;
    return ScanResult::Number;
  }

  // Rare forms: let the C library round them, in the C locale, with "." as the point.
  std::string text(p, numberEnd);
  if (point) text[point - p] = '.';
  errno = 0;
  value = strtold_l(text.c_str(), nullptr, CLocale());
  if (errno == ERANGE && std::isinf(value)) return ScanResult::OutOfRange;
  return ScanResult::Number;
}

// `value` may be changed even on failure: "12abc" stores 12 and returns false.
bool ParseDecimal(std::string_view text, Real& value) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  while (end > p && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
  const char* next = nullptr;
  if (ScanNumber(p, end, value, next) != ScanResult::Number) return false;
  return next == end;
}

bool ParseInteger(std::string_view text, int& value) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return false;
  const std::size_t end = text.find_last_not_of(' ') + 1;
  const char* last = text.data() + end;
  int parsed = 0;
  // from_chars accepts no "+" and stops at the first foreign character, so "12.5" fails the test
  // on `ptr`. `value` keeps its old content on failure.
  const auto result = std::from_chars(text.data() + begin, last, parsed);
  if (result.ec != std::errc() || result.ptr != last) return false;
  value = parsed;
  return true;
}

}  // namespace zet::base
