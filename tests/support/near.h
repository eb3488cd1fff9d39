#pragma once
// The one near-equality helper of the tests: |a - b| <= tolerance, with the tolerance stated at
// the call.
#include <gtest/gtest.h>

#include <cmath>

namespace zet::testing {

inline ::testing::AssertionResult Near(long double actual, long double expected,
                                       long double tolerance) {
  if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << static_cast<double>(actual) << ", expected " << static_cast<double>(expected)
         << " within " << static_cast<double>(tolerance);
}

}  // namespace zet::testing
