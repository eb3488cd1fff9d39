#include "analysis/extended_trig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/near.h"

namespace zet::analysis {
namespace {

TEST(SinCos, AgreesWithTheLibraryToTheLastPlaces) {
  const long double scales[] = {1e-3L, 1, 10, 1e3L, 1e5L, 5e6L, 3e7L};
  for (long double scale : scales) {
    long double worst = 0;
    for (int i = -2000; i <= 2000; ++i) {
      const long double x = scale * (i / 2000.0L + 0.000123L * std::sin(i * 1.0L));
      long double s = 0, c = 0;
      SinCos(x, s, c);
      worst = std::fmax(worst, std::fmax(std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))));
    }
    // The argument itself carries |x| * 5e-20 of rounding; the reduction adds about as much.
    EXPECT_TRUE(testing::Near(worst, 0, 4e-19L + scale * 2e-20L)) << scale;
  }
}

}  // namespace
}  // namespace zet::analysis
