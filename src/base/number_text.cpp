#include "base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zet::base {
namespace {

// Digits of x rounded to 15 significant digits, and its decimal exponent after rounding.
struct Significand {
  bool Negative = false;
  std::string Digits;  // 15 digits
  int Exponent = 0;
};

Significand Round15(Real x) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
  std::string text(buffer, result.ptr);
  Significand s;
  std::size_t pos = 0;
  if (text[0] == '-') {
    s.Negative = true;
    pos = 1;
  }
  std::size_t e = text.find('e');
  for (std::size_t i = pos; i < e; ++i)
    if (text[i] != '.') s.Digits += text[i];
  s.Exponent = std::atoi(text.c_str() + e + 1);
  return s;
}

std::string TrimFraction(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string Scientific(const Significand& s) {
  std::string mantissa = s.Digits.substr(0, 1) + "." + s.Digits.substr(1);
  std::string text = (s.Negative ? "-" : "") + TrimFraction(mantissa) + "E";
  text += std::to_string(s.Exponent);
  return text;
}

std::string FixedRaw(Real x, int decimals) {
  char buffer[5000];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "inf";
  return std::string(buffer, result.ptr);
}

}  // namespace

void AppendFixed(std::string& out, Real x, int width, int decimals) {
  char buffer[5000];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  std::size_t length = result.ec == std::errc() ? result.ptr - buffer : 0;
  if (static_cast<int>(length) < width) out.append(width - length, ' ');
  out.append(buffer, length);
}

std::string FixedText(Real x, int width, int decimals) {
  std::string out;
  AppendFixed(out, x, width, decimals);
  return out;
}

std::string ExponentialText(Real x) {
  if (!std::isfinite(x)) return FixedText(x, 23, 0);
  Significand s = Round15(x);
  if (x == 0) s.Exponent = 0;
  std::string text = s.Negative ? "-" : " ";
  text += s.Digits.substr(0, 1) + "." + s.Digits.substr(1) + "E";
  text += s.Exponent < 0 ? '-' : '+';
  std::string exponent = std::to_string(std::abs(s.Exponent));
  text += std::string(4 - std::min<std::size_t>(4, exponent.size()), '0') + exponent;
  return text;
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
