#include "base/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zet::base {
namespace {

struct TextCase {
  Real Value;
  const char* Expected;
};

TEST(NumberText, GeneralForm) {
  const TextCase cases[] = {
      {0.5L, "0.5"},
      {2455000.12345L, "2455000.12345"},
      {100, "100"},
      {0.000001L, "1E-6"},
      {1e20L, "1E20"},
      {-2.5e-7L, "-2.5E-7"},
      {0, "0"},
      {0.00001L, "0.00001"},
      {-3, "-3"},
      {1.0L / 3, "0.333333333333333"},
      {123456789012345.0L, "123456789012345"},
      {1234567890123456.0L, "1.23456789012346E15"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralText(c.Value), c.Expected) << c.Expected;
}

TEST(NumberText, ExponentialForm) {
  const TextCase cases[] = {
      {0.3L, " 3.00000000000000E-0001"},
      {-2455000.5L, "-2.45500050000000E+0006"},
      {0, " 0.00000000000000E+0000"},
      {1e-300L, " 1.00000000000000E-0300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExponentialText(c.Value), c.Expected);
    EXPECT_EQ(ExponentialText(c.Value).size(), 23u);
  }
}

TEST(NumberText, FixedWidthNeverCuts) {
  EXPECT_EQ(FixedText(0.5L, 11, 5), "    0.50000");
  EXPECT_EQ(FixedText(2455000.12345L, 11, 5), "2455000.12345");
  EXPECT_EQ(FixedText(123.45678L, 7, 4), "123.4568");
  EXPECT_EQ(FixedText(-1.5L, 7, 4), "-1.5000");
  EXPECT_EQ(FixedText(12.345L, 7, 4), "12.3450");
}

// The fixed form agrees with the general conversion of the standard library everywhere: on
// random numbers of every size, on exact ties, just beside them, at zero and its sign.
TEST(NumberText, FixedAgreesWithTheStandardConversion) {
  auto reference = [](Real x, int width, int decimals) {
    char buffer[5000];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    return text.size() < static_cast<std::size_t>(width)
               ? std::string(width - text.size(), ' ') + text
               : text;
  };
  const Real cases[] = {0,         -0.0L,       0.5L,      1.5L,     2.5L,           -2.5L,
                        0.125L,    0.375L,      -0.00001L, 0.00005L, 1e-50L,         12.34565L,
                        99.99995L, 9.99999999L, 1e16L,     1e17L,    123456789.125L, -7.45e10L};
  for (Real x : cases)
    for (int decimals = 0; decimals <= 10; ++decimals)
      EXPECT_EQ(FixedText(x, 9, decimals), reference(x, 9, decimals))
          << static_cast<double>(x) << " with " << decimals;
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-12, 18), places(0, 9);
  for (int i = 0; i < 200000; ++i) {
    const Real x = static_cast<Real>(mantissa(random)) * std::pow(10.0L, exponent(random));
    const int decimals = places(random);
    ASSERT_EQ(FixedText(x, 8, decimals), reference(x, 8, decimals))
        << static_cast<double>(x) << " with " << decimals;
  }
  // Values on a grid of halves of the last place, where the rounding direction matters.
  for (int k = -2000; k <= 2000; ++k) {
    const Real x = k / 2000.0L;
    for (int decimals = 2; decimals <= 4; ++decimals)
      ASSERT_EQ(FixedText(x, 0, decimals), reference(x, 0, decimals)) << k;
  }
}

TEST(NumberText, FixedWithPrecision) {
  EXPECT_EQ(FixedPrecisionText(2455000.123456789L, 15, 7), "2455000.1234568");
  EXPECT_EQ(FixedPrecisionText(1e20L, 15, 7), "1E20");
  EXPECT_EQ(FixedPrecisionText(0.5L, 15, 2), "0.50");
}

TEST(NumberText, DecimalSeparatorReplacesEitherPoint) {
  struct SeparatorCase {
    const char* Text;
    char Separator;
    const char* Expected;
  };
  const SeparatorCase cases[] = {
      {"2455000.1234568", ',', "2455000,1234568"},
      {"0,5", '.', "0.5"},
      {"1.5 2,5", ';', "1;5 2;5"},
      {"1E-6", ',', "1E-6"},
      {"", ',', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithDecimalSeparator(c.Text, c.Separator), c.Expected);
}

// The forms as the C library's long-double printing gives them: the reference that the fast
// formatting must match digit for digit.
namespace reference {

std::string Fixed(Real x, int decimals) {
  char buffer[5000];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

std::string FixedWidth(Real x, int width, int decimals) {
  std::string text = Fixed(x, decimals);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Exponential(Real x) {
  if (!std::isfinite(x)) return FixedWidth(x, 23, 0);
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
  std::string text(buffer, result.ptr);
  const bool negative = text[0] == '-';
  std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  int exponent = x == 0 ? 0 : std::atoi(text.c_str() + e + 1);
  std::string out = negative ? "-" : " ";
  out += digits.substr(0, 1) + "." + digits.substr(1) + "E";
  out += exponent < 0 ? '-' : '+';
  std::string magnitude = std::to_string(std::abs(exponent));
  return out + std::string(4 - std::min<std::size_t>(4, magnitude.size()), '0') + magnitude;
}

}  // namespace reference

// Values of every kind the forms meet: decimal data, random significands over a wide range of
// binary exponents, exact ties at each number of decimals, signed zeros and the extremes.
std::vector<Real> ManyValues() {
  std::vector<Real> values = {
      0.0L, -0.0L, std::numeric_limits<Real>::min(), std::numeric_limits<Real>::denorm_min(),
      std::numeric_limits<Real>::max(), -std::numeric_limits<Real>::max(),
      std::numeric_limits<Real>::infinity(), -std::numeric_limits<Real>::infinity(),
      std::numeric_limits<Real>::quiet_NaN(), 9.9999999999999995L, 999999999999999.5L,
      0.99999999999999995L, 1e19L, 18446744073709551615.0L, 3.4028236692093846346e38L, 1e38L, 1e39L,
      1e-30L, -1e-31L,
      // Just filling, or just overflowing, a field of the table files.
      100, -10, 99.99995L, -9.99995L, 99999.999995L, 100000, -10000};
  std::mt19937_64 random(20231020);
  for (int e = -140; e <= 140; ++e) {
    for (int k = 0; k < 40; ++k) {
      const std::uint64_t m = random() | (1ull << 63);
      const Real x = std::ldexp(static_cast<Real>(m), e - 63);
      values.push_back(k % 2 ? -x : x);
    }
  }
  // Exact ties: odd / 2^(d+1) lies halfway between two numbers of d decimals.
  for (int d = 0; d <= 19; ++d)
    for (std::uint64_t odd : {1ull, 3ull, 5ull, 7ull, 12345ull, 999999ull, 123456789ull})
      for (std::uint64_t whole : {0ull, 1ull, 2455000ull}) {
        const Real x = static_cast<Real>(whole) + std::ldexp(static_cast<Real>(odd), -(d + 1));
        values.push_back(x);
        values.push_back(-x);
      }
  // Data as files hold it: Julian dates and magnitudes with a few decimals, and their neighbours.
  for (int k = 0; k < 4000; ++k) {
    const Real jd = 2455000 + static_cast<Real>(random() % 100000000) / 100000;
    const Real magnitude =
        static_cast<Real>(static_cast<long long>(random() % 400000) - 200000) / 10000;
    for (Real x : {jd, magnitude}) {
      values.push_back(x);
      values.push_back(std::nextafter(x, std::numeric_limits<Real>::infinity()));
      values.push_back(std::nextafter(x, -std::numeric_limits<Real>::infinity()));
    }
  }
  return values;
}

TEST(NumberText, FastFormsMatchTheLibraryDigitForDigit) {
  const std::vector<Real> values = ManyValues();
  // Widths and decimals: a small field for every number of decimals, and the fields of the
  // table files (7:4, 11:5, 8:5).
  const struct {
    int Width, Decimals;
  } fields[] = {{3, 0},   {4, 1},   {5, 2},   {7, 4},   {8, 5},   {10, 7}, {13, 10},
                {17, 14}, {18, 15}, {22, 19}, {23, 20}, {28, 25}, {11, 5}, {0, 4}};
  long long mismatches = 0;
  for (Real x : values) {
    for (const auto& field : fields) {
      const int width = field.Width, d = field.Decimals;
      const std::string expected = reference::FixedWidth(x, width, d);
      if (FixedText(x, width, d) != expected && ++mismatches <= 10)
        ADD_FAILURE() << "fixed " << width << ":" << d << " of " << reference::Exponential(x)
                      << ": " << FixedText(x, width, d) << " instead of " << expected;
    }
    const std::string expected = reference::Exponential(x);
    if (ExponentialText(x) != expected && ++mismatches <= 10)
      ADD_FAILURE() << ExponentialText(x) << " instead of " << expected;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, AppendingWritesTheSameAsTheTexts) {
  std::string line = "x";
  AppendFixed(line, -0.0L, 7, 4);
  AppendExponential(line, 0.3L);
  AppendExponential(line, -0.0L);
  EXPECT_EQ(line, "x-0.0000 3.00000000000000E-0001-0.00000000000000E+0000");
}

TEST(NumberText, IgnoresProcessLocale) {
  // The desktop program runs under the user's locale; files must still get a ".".
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "ru_RU.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(FixedText(1.5L, 0, 2), "1.50");
  EXPECT_EQ(GeneralText(0.25L), "0.25");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace zet::base
