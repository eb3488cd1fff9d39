#include "base/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <random>
#include <string>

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
