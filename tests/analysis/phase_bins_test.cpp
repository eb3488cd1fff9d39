#include "analysis/phase_bins.h"

#include <gtest/gtest.h>

#include "support/one_channel_table.h"

namespace zet::analysis {
namespace {

using base::Real;

TEST(PhaseBins, MeansAndErrorsOfEachBinFromItsPointsOnly) {
  // Phases as a fold leaves them: twins outside [0, 1) must not count twice.
  table::ObservationTable table = testing::OneChannel(
      {-0.3L, 0.05L, 0.10L, 0.20L, 0.60L, 0.70L, 1.05L}, {100, 1, 3, 5, 7, testing::Gap, 100});
  const std::vector<PhaseBin> bins = PhaseBinnedMeans(table, 1, 4);
  ASSERT_EQ(bins.size(), 2u);  // bins 1 and 3 hold points; 2 none, 0.70 absent
  EXPECT_NEAR(static_cast<double>(bins[0].Centre), 0.125, 1e-15);
  EXPECT_EQ(bins[0].Count, 3);
  EXPECT_NEAR(static_cast<double>(bins[0].Mean), 3.0, 1e-15);
  // Sample deviation 2 of (1, 3, 5), over sqrt(3).
  EXPECT_NEAR(static_cast<double>(bins[0].MeanError), 2 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(static_cast<double>(bins[1].Centre), 0.625, 1e-15);
  EXPECT_EQ(bins[1].Count, 1);
  EXPECT_EQ(bins[1].Mean, 7);
  EXPECT_EQ(bins[1].MeanError, 0);
  // The last point falls into the third bin of three and the large offset leaves no noise.
  table::ObservationTable offset = testing::OneChannel({0.70L, 0.90L}, {1e9L + 1, 1e9L + 3});
  const std::vector<PhaseBin> one = PhaseBinnedMeans(offset, 1, 3);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].Mean, 1e9L + 2);
  EXPECT_NEAR(static_cast<double>(one[0].MeanError), 1.0, 1e-12);
  EXPECT_TRUE(PhaseBinnedMeans(table, 1, 0).empty());
  EXPECT_TRUE(PhaseBinnedMeans(table, 2, 4).empty());
}

}  // namespace
}  // namespace zet::analysis
