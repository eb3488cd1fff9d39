#include "base/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace zet::base {
namespace {

// The C library prints a long double through a multi-precision routine, which makes saving a big
// table ten times slower than reading it. Most numbers of files have a 64-bit significand times a
// moderate power of two, so their decimal digits come exactly out of 128-bit integer arithmetic;
// the rest (huge, tiny, non-finite) still goes through the library. Both round the exact binary
// value to nearest, ties to even, so they write the same digits.
using U128 = unsigned __int128;

constexpr bool ExtendedLayout =
    std::numeric_limits<Real>::digits == 64 && std::numeric_limits<Real>::max_exponent == 16384;

constexpr auto PowerOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();
constexpr int MaxFastDecimals = 19;

// |x| = Mantissa * 2^Exponent for x of the x87 extended format, when Finite.
struct Binary {
  std::uint64_t Mantissa = 0;
  int Exponent = 0;
  bool Negative = false;
  bool Finite = true;
};

// By reference: the bytes are read where they lie, without an x87 load and store.
Binary Decompose(const Real& x) {
  unsigned char bytes[sizeof(Real)];
  std::memcpy(bytes, &x, sizeof bytes);
  Binary b;
  std::memcpy(&b.Mantissa, bytes, 8);
  const unsigned signAndExponent = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
  const int biased = static_cast<int>(signAndExponent & 0x7fff);
  b.Exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
  b.Negative = (signAndExponent & 0x8000) != 0;
  b.Finite = biased != 0x7fff;
  return b;
}

// Rounds q + remainder/divisor to an integer, ties to even.
void RoundHalfEven(U128& q, U128 remainder, U128 divisor) {
  const U128 rest = divisor - remainder;
  if (remainder > rest || (remainder == rest && (q & 1))) ++q;
}

// round(m * 10^k * 2^e) for 0 <= k <= 19; false when it does not fit in 128 bits.
[[gnu::always_inline]] inline bool ScaledRound(std::uint64_t m, int k, int e, U128& result) {
  const U128 p = static_cast<U128>(m) * PowerOfTen[k];
  if (e >= 0) {
    if (p == 0 || e == 0) {
      result = p;
      return true;
    }
    if (e >= 128 || (p >> (128 - e)) != 0) return false;
    result = p << e;
    return true;
  }
  const int s = -e;
  if (s > 128) {  // the value is below one half
    result = 0;
    return true;
  }
  if (s == 128) {
    result = p > (static_cast<U128>(1) << 127) ? 1 : 0;
    return true;
  }
  U128 q = p >> s;
  RoundHalfEven(q, p & ((static_cast<U128>(1) << s) - 1), static_cast<U128>(1) << s);
  result = q;
  return true;
}

// round(m * 2^e / 10^j) for 1 <= j <= 19; false when an operand does not fit in 128 bits.
bool DividedRound(std::uint64_t m, int e, int j, U128& result) {
  U128 numerator = m, divisor = PowerOfTen[j];
  if (e >= 0) {
    if (e > 63) return false;
    numerator <<= e;
  } else {
    if (-e > 63) return false;
    divisor <<= -e;
  }
  U128 q = numerator / divisor;
  RoundHalfEven(q, numerator % divisor, divisor);
  result = q;
  return true;
}

constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of n so that they end just before `end`; returns their start.
[[gnu::always_inline]] inline char* DigitsBefore(char* end, std::uint64_t n) {
  while (n >= 100) {
    const unsigned pair = static_cast<unsigned>(n % 100) * 2;
    n /= 100;
    *--end = DigitPairs[pair + 1];
    *--end = DigitPairs[pair];
  }
  if (n >= 10) {
    *--end = DigitPairs[n * 2 + 1];
    *--end = DigitPairs[n * 2];
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

char* DigitsBefore(char* end, U128 n) {
  if (n <= std::numeric_limits<std::uint64_t>::max())
    return DigitsBefore(end, static_cast<std::uint64_t>(n));
  const std::uint64_t low = static_cast<std::uint64_t>(n % PowerOfTen[19]);
  char* start = DigitsBefore(end, low);
  while (start > end - 19) *--start = '0';
  return DigitsBefore(start, n / PowerOfTen[19]);
}

// The common case of the writers: the rounded value x * 10^decimals fits in 64 bits, so its
// length is known before any digit is written and the digits go straight to their place.
struct FixedDigits {
  std::uint64_t Scaled = 0;  // |x| * 10^decimals, rounded
  bool Negative = false;
};

[[gnu::always_inline]] inline int DecimalLength(std::uint64_t n) {
  const int estimate = ((64 - __builtin_clzll(n | 1)) * 1233) >> 12;
  return estimate + (n >= PowerOfTen[estimate] ? 1 : 0);
}

[[gnu::always_inline]] inline bool ScaleFixed(const Real& x, int decimals, FixedDigits& f) {
  if constexpr (!ExtendedLayout) return false;
  if (decimals < 0 || decimals > MaxFastDecimals) return false;
  const Binary b = Decompose(x);
  U128 scaled;
  if (!b.Finite || !ScaledRound(b.Mantissa, decimals, b.Exponent, scaled) ||
      scaled > std::numeric_limits<std::uint64_t>::max())
    return false;
  f.Scaled = static_cast<std::uint64_t>(scaled);
  f.Negative = b.Negative;
  return true;
}

[[gnu::always_inline]] inline std::size_t FixedLength(const FixedDigits& f, int decimals) {
  const int whole = std::max(DecimalLength(f.Scaled) - decimals, 1);
  return static_cast<std::size_t>(f.Negative + whole + (decimals > 0 ? decimals + 1 : 0));
}

// Writes the scaled number so that it ends just before `end`; returns its start.
[[gnu::always_inline]] inline char* WriteFixedBefore(const FixedDigits& f, int decimals,
                                                     char* end) {
  std::uint64_t n = f.Scaled;
  char* p = end;
  int k = decimals;
  for (; k >= 2; k -= 2) {
    const unsigned pair = static_cast<unsigned>(n % 100) * 2;
    n /= 100;
    p -= 2;
    p[0] = DigitPairs[pair];
    p[1] = DigitPairs[pair + 1];
  }
  if (k == 1) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  if (decimals > 0) *--p = '.';
  p = DigitsBefore(p, n);
  if (f.Negative) *--p = '-';
  return p;
}

// x fixed with `decimals` decimals into [buffer, ...) when its rounded digits fit in 128 bits (the
// way for what WriteFixedFast leaves: wide fields and digits beyond 64 bits); returns the
// length, 0 when it does not apply.
std::size_t WideFixed(Real x, int decimals, char* buffer) {
  if constexpr (!ExtendedLayout) return 0;
  if (decimals < 0 || decimals > MaxFastDecimals || !std::isfinite(x)) return 0;
  const Binary b = Decompose(x);
  U128 scaled;
  if (!ScaledRound(b.Mantissa, decimals, b.Exponent, scaled)) return 0;
  char digits[48];
  char* end = digits + sizeof digits;
  char* start = DigitsBefore(end, scaled);
  while (end - start < decimals + 1) *--start = '0';
  char* out = buffer;
  if (b.Negative) *out++ = '-';
  const std::size_t whole = static_cast<std::size_t>(end - start - decimals);
  std::memcpy(out, start, whole);
  out += whole;
  if (decimals > 0) {
    *out++ = '.';
    std::memcpy(out, start + whole, static_cast<std::size_t>(decimals));
    out += decimals;
  }
  return static_cast<std::size_t>(out - buffer);
}

std::size_t LibraryFixed(Real x, int decimals, char* buffer, std::size_t size) {
  auto result = std::to_chars(buffer, buffer + size, x, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - buffer) : 0;
}

// Digits of x rounded to 15 significant digits, and its decimal exponent after rounding.
struct Significand {
  bool Negative = false;
  char Digits[15] = {};
  int Exponent = 0;
};

// x rounded to 15 significant digits as n * 10^(exponent - 14), 10^14 <= n < 10^15, for normal
// numbers between about 1e-30 and 1e40 (x lies in [2^e2, 2^(e2 + 1))).
bool FastDigits15(const Binary& b, std::uint64_t& digits, int& exponent) {
  if (!b.Finite || (b.Mantissa >> 63) == 0) return false;
  const int e2 = b.Exponent + 63;
  if (e2 < -99 || e2 > 132) return false;
  exponent = (e2 * 1233) >> 12;  // floor(e2 * log10(2)), or one less
  // The estimate may be one off either way, and rounding may carry into a new digit.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int k = 14 - exponent;
    U128 n;
    if (k >= 0) {
      if (k > MaxFastDecimals || !ScaledRound(b.Mantissa, k, b.Exponent, n)) return false;
    } else if (-k > MaxFastDecimals || !DividedRound(b.Mantissa, b.Exponent, -k, n)) {
      return false;
    }
    if (n >= PowerOfTen[15]) {
      ++exponent;
      continue;
    }
    if (n < PowerOfTen[14]) {
      --exponent;
      continue;
    }
    digits = static_cast<std::uint64_t>(n);
    return true;
  }
  return false;
}

bool FastRound15(Real x, Significand& s) {
  if constexpr (!ExtendedLayout) return false;
  const Binary b = Decompose(x);
  std::uint64_t n;
  if (!FastDigits15(b, n, s.Exponent)) return false;
  DigitsBefore(s.Digits + 15, n);
  s.Negative = b.Negative;
  return true;
}

// The eight decimal digits of v < 10^8 as characters, the first in the lowest byte: the four
// halves, quarters and digits are split in parallel lanes of one register, without a chain of
// divisions.
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint32_t v) {
  const std::uint64_t x = (v / 10000) | (static_cast<std::uint64_t>(v % 10000) << 32);
  // n * 10486 >> 20 is n / 100 for n < 10^4, and n * 103 >> 10 is n / 10 for n < 100.
  const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
  const std::uint64_t y = hundreds | ((x - hundreds * 100) << 16);
  const std::uint64_t tens = ((y * 103) >> 10) & 0x000F000F000F000FULL;
  return (tens | ((y - tens * 10) << 8)) + 0x3030303030303030ULL;
}

// "d.ddddddddddddddE+eeee" after the sign of the fast cases; false for the others.
bool FastExponential(const Real& x, char* text) {
  // The digits are stored eight at a time, first byte first.
  if constexpr (!ExtendedLayout || std::endian::native != std::endian::little) return false;
  const Binary b = Decompose(x);
  std::uint64_t n;
  int exponent;
  if (!FastDigits15(b, n, exponent)) return false;
  text[0] = b.Negative ? '-' : ' ';
  // The first eight digits are "0d dddddd": d moves left and the point takes its place.
  const std::uint64_t head = EightDigits(static_cast<std::uint32_t>(n / PowerOfTen[8]));
  const std::uint64_t lead = (head & ~0xFFFFULL) | ('.' << 8) | ((head >> 8) & 0xFF);
  const std::uint64_t tail = EightDigits(static_cast<std::uint32_t>(n % PowerOfTen[8]));
  std::memcpy(text + 1, &lead, 8);
  std::memcpy(text + 9, &tail, 8);
  text[17] = 'E';
  text[18] = exponent < 0 ? '-' : '+';
  const int e = std::abs(exponent);  // at most 40 here
  text[19] = '0';
  text[20] = '0';
  text[21] = static_cast<char>('0' + e / 10);
  text[22] = static_cast<char>('0' + e % 10);
  return true;
}

Significand Round15(Real x) {
  Significand s;
  if (FastRound15(x, s)) return s;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
  const char* p = buffer;
  if (*p == '-') {
    s.Negative = true;
    ++p;
  }
  int count = 0;
  for (; p < result.ptr && *p != 'e'; ++p)
    if (*p != '.' && count < 15) s.Digits[count++] = *p;
  // The text is not terminated: read the exponent within it.
  if (p < result.ptr) {
    const char* e = p + 1;
    if (e < result.ptr && *e == '+') ++e;
    std::from_chars(e, result.ptr, s.Exponent);
  }
  return s;
}

std::string TrimFraction(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string Scientific(const Significand& s) {
  std::string mantissa = std::string(1, s.Digits[0]) + "." + std::string(s.Digits + 1, 14);
  std::string text = (s.Negative ? "-" : "") + TrimFraction(mantissa) + "E";
  text += std::to_string(s.Exponent);
  return text;
}

std::string FixedRaw(Real x, int decimals) {
  char fast[64];
  if (std::size_t n = WideFixed(x, decimals, fast)) return std::string(fast, n);
  char buffer[5000];
  std::size_t n = LibraryFixed(x, decimals, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, n) : "inf";
}

}  // namespace

namespace {

[[gnu::always_inline]] inline char* WriteFixedWith(char* at, const Real& x, int width,
                                                   int decimals) {
  FixedDigits f;
  if (width > MaxFastFixedLength || !ScaleFixed(x, decimals, f)) return nullptr;
  // Most numbers fit their field: then they are written from its right end, and the blanks fill
  // what is left, without counting digits first.
  const int whole = width - (decimals > 0 ? decimals + 1 : 0) - (f.Negative ? 1 : 0);
  if (whole >= 1 && whole + decimals <= MaxFastDecimals &&
      f.Scaled < PowerOfTen[whole + decimals]) {
    char* start = WriteFixedBefore(f, decimals, at + width);
    std::memset(at, ' ', static_cast<std::size_t>(start - at));
    return at + width;
  }
  const std::size_t length = FixedLength(f, decimals);
  const std::size_t pad = width > static_cast<int>(length) ? width - length : 0;
  std::memset(at, ' ', pad);
  WriteFixedBefore(f, decimals, at + pad + length);
  return at + pad + length;
}

}  // namespace

char* WriteFixedFast(char* at, const Real& x, int width, int decimals) {
  // The fields of the table files get code compiled for them.
  if (decimals == 4 && width == 7) return WriteFixedWith(at, x, 7, 4);
  if (decimals == 5 && width == 11) return WriteFixedWith(at, x, 11, 5);
  if (decimals == 5 && width == 8) return WriteFixedWith(at, x, 8, 5);
  return WriteFixedWith(at, x, width, decimals);
}

void AppendFixed(std::string& out, Real x, int width, int decimals) {
  char fast[MaxFastFixedLength];
  if (const char* end = WriteFixedFast(fast, x, width, decimals)) {
    out.append(fast, static_cast<std::size_t>(end - fast));
    return;
  }
  char buffer[5000];
  std::size_t length = WideFixed(x, decimals, buffer);
  if (length == 0) length = LibraryFixed(x, decimals, buffer, sizeof buffer);
  if (static_cast<int>(length) < width) out.append(width - length, ' ');
  out.append(buffer, length);
}

std::string FixedText(Real x, int width, int decimals) {
  std::string out;
  AppendFixed(out, x, width, decimals);
  return out;
}

char* WriteExponential(char* at, const Real& x) {
  if (FastExponential(x, at)) return at + 23;
  if (!std::isfinite(x)) {
    const std::string text = FixedText(x, 23, 0);
    std::memcpy(at, text.data(), 23);
    return at + 23;
  }
  Significand s = Round15(x);
  if (x == 0) s.Exponent = 0;
  at[0] = s.Negative ? '-' : ' ';
  at[1] = s.Digits[0];
  at[2] = '.';
  std::memcpy(at + 3, s.Digits + 1, 14);
  at[17] = 'E';
  at[18] = s.Exponent < 0 ? '-' : '+';
  const int e = std::abs(s.Exponent);  // at most 4951 for an extended value
  at[19] = static_cast<char>('0' + e / 1000);
  at[20] = static_cast<char>('0' + e / 100 % 10);
  at[21] = static_cast<char>('0' + e / 10 % 10);
  at[22] = static_cast<char>('0' + e % 10);
  return at + 23;
}

void AppendExponential(std::string& out, Real x) {
  char text[ExponentialLength];
  out.append(text, static_cast<std::size_t>(WriteExponential(text, x) - text));
}

std::string ExponentialText(Real x) {
  std::string out;
  AppendExponential(out, x);
  return out;
}

std::string ExactText(Real x) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, x);
  return std::string(text, result.ptr);
}

std::string ExactText(double x) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, x);
  return std::string(text, result.ptr);
}

std::string GeneralText(Real x) {
  if (!std::isfinite(x)) return FixedRaw(x, 0);
  if (x == 0) return "0";
  Significand s = Round15(x);
  if (s.Exponent < -5 || s.Exponent >= 15) return Scientific(s);
  std::string text = TrimFraction(FixedRaw(x, 14 - s.Exponent));
  return text == "-0" ? "0" : text;
}

std::string FixedPrecisionText(Real x, int precision, int decimals) {
  if (std::isfinite(x) && x != 0) {
    Significand s = Round15(x);
    if (s.Exponent >= precision) return Scientific(s);
  }
  return FixedRaw(x, decimals);
}

std::string WithDecimalSeparator(std::string text, char separator) {
  for (char& ch : text)
    if (ch == '.' || ch == ',') ch = separator;
  return text;
}

}  // namespace zet::base
