#include "base/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace zet::base {
namespace {

struct ScanCase {
  const char* Text;
  ScanResult Result;
  int Length;  // characters taken
  // Compared only when Result is Number; the other rows just hold 0.
  Real Value;
};

TEST(ScanNumber, TakesTheLongestNumberPrefix) {
  // An exponent letter counts only with digits after it: "2e" gives 2 and takes 1 character,
  // "2e3x" gives 2000 and takes 3. A value too small to hold becomes 0 and is still a Number.
  const ScanCase cases[] = {
      {"12.345 r", ScanResult::Number, 6, 12.345L},
      {"1,5", ScanResult::Number, 3, 1.5L},
      {"1.5-2.5", ScanResult::Number, 3, 1.5L},
      {"-.5", ScanResult::Number, 3, -0.5L},
      {"+7.", ScanResult::Number, 3, 7},
      {"1.5.5", ScanResult::Number, 3, 1.5L},
      {"2e3x", ScanResult::Number, 3, 2000},
      {"2e", ScanResult::Number, 1, 2},
      {"2E-2", ScanResult::Number, 4, 0.02L},
      {"-", ScanResult::None, 0, 0},
      {".", ScanResult::None, 0, 0},
      {"r", ScanResult::None, 0, 0},
      {"1e99999", ScanResult::OutOfRange, 7, 0},
      {"1e-99999", ScanResult::Number, 8, 0},
  };
  for (const auto& c : cases) {
    // No row expects -1, so a Number result that left the value unwritten would fail.
    Real value = -1;
    const char* next = nullptr;
    const char* end = c.Text + std::strlen(c.Text);
    EXPECT_EQ(ScanNumber(c.Text, end, value, next), c.Result) << c.Text;
    // Checked for each result: None leaves next at the start, OutOfRange still steps over the
    // whole number.
    EXPECT_EQ(next - c.Text, c.Length) << c.Text;
    if (c.Result == ScanResult::Number) {
      EXPECT_EQ(value, c.Value) << c.Text;
    }
  }
}

TEST(ScanNumber, RoundsLikeTheCLibrary) {
  // The fast path must give the correctly rounded extended value, as strtold does.
  const char* texts[] = {"2455000.12345",
                         "0.1",
                         "12345678901234567890",
                         "3.14159265358979323846",
                         "0.000000000000000000000000000001",
                         "99.9999",
                         "1e-30",
                         "7e300",
                         "123456789012345678.5e-10"};
  for (const char* text : texts) {
    Real value = 0;
    const char* next = nullptr;
    ASSERT_EQ(ScanNumber(text, text + std::strlen(text), value, next), ScanResult::Number);
    EXPECT_EQ(value, std::strtold(text, nullptr)) << text;
  }
}

// Digit strings of every length around the 19 digits that fit in 64 bits, with the point
// anywhere, a sign and leading zeros, against the C library's rounding.
TEST(ScanNumber, PlainDecimalsOfEveryLengthRoundCorrectly) {
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 22);
    std::string text = random() % 3 == 0 ? "-" : random() % 5 == 0 ? "+" : "";
    const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 2)) - 1;
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += random() % 2 ? "." : ",";
      text += static_cast<char>('0' + (d == 0 && random() % 4 == 0 ? 0 : random() % 10));
    }
    if (point == digits) text += ".";
    const std::string tail = random() % 4 == 0 ? " 5" : "";
    const std::string whole = text + tail;
    Real value = 0;
    const char* next = nullptr;
    ASSERT_EQ(ScanNumber(whole.data(), whole.data() + whole.size(), value, next),
              ScanResult::Number)
        << whole;
    EXPECT_EQ(next - whole.data(), static_cast<long>(text.size())) << whole;
    std::string c = text;
    for (char& ch : c)
      if (ch == ',') ch = '.';
    const Real expected = std::strtold(c.c_str(), nullptr);
    EXPECT_EQ(value, expected) << whole;
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << whole;
  }
}

TEST(ParseDecimal, WholeFieldOnly) {
  Real value = 0;
  EXPECT_TRUE(ParseDecimal(" 0,45 ", value));
  EXPECT_EQ(value, 0.45L);
  EXPECT_FALSE(ParseDecimal("0.45x", value));
  EXPECT_FALSE(ParseDecimal("", value));
  EXPECT_FALSE(ParseDecimal("1e99999", value));
}

TEST(ParseInteger, WholeFieldWithinTheRangeOfInt) {
  struct Case {
    const char* Text;
    bool Accepted;
    int Value;
  };
  // The last accepted value is 2147483647; one more is refused, not wrapped.
  const Case cases[] = {
      {"0", true, 0},           {" 12 ", true, 12},
      {"-3", true, -3},         {"2147483647", true, 2147483647},
      {"2147483648", false, 0}, {"", false, 0},
      {"   ", false, 0},        {"1.0", false, 0},
      {"1e3", false, 0},        {"+4", false, 0},
      {"7x", false, 0},         {"1 2", false, 0},
  };
  for (const Case& c : cases) {
    // No row holds -99, so a refused text is also shown to leave the caller's value untouched.
    int value = -99;
    EXPECT_EQ(ParseInteger(c.Text, value), c.Accepted) << c.Text;
    EXPECT_EQ(value, c.Accepted ? c.Value : -99) << c.Text;
  }
}

}  // namespace
}  // namespace zet::base
