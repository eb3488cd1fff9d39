#include "base/number_text.h"

#include <gtest/gtest.h>

#include <clocale>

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
