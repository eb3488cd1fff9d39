#include "session/periodogram_view.h"

#include <gtest/gtest.h>

#include "loaded_workspace.h"
#include "support/near.h"

namespace zet::session {
namespace {

using zet::testing::Near;

// The scan's ".dat" lines: the frequency, then theta of each channel, "r" where not computed.
TEST_F(LoadedWorkspaceTest, ThePeriodogramCurveIsChannelOnesThetaByFrequency) {
  const std::string file = dir_.Write("starp0t1.dat",
                                      " 1.00000000000000E+0000  5.00000000000000E-0001\r\n"
                                      " 1.50000000000000E+0000  r\r\n"
                                      " 2.00000000000000E+0000  9.00000000000000E-0001  r\r\n"
                                      "a line of no numbers\r\n");
  const std::optional<analysis::PeriodogramCurve> curve = ReadPeriodogramCurve(file);
  ASSERT_TRUE(curve);
  ASSERT_EQ(curve->Frequency.size(), 2u);
  EXPECT_EQ(curve->Frequency[1], 2);
  EXPECT_EQ(curve->Theta[0], 0.5L);
  EXPECT_EQ(curve->Theta[1], 0.9L);
  EXPECT_FALSE(ReadPeriodogramCurve(Path("none.dat")));
}

TEST_F(LoadedWorkspaceTest, APeaksPeriodBecomesTheLightElementsPeriodWithT0Kept) {
  Load();
  work_.Settings.LightElements.InitialEpoch = 2455000.5L;
  const Outcome taken = TakePeakPeriod(work_, 1.25L);
  EXPECT_FALSE(taken.Refused());
  EXPECT_EQ(taken.Changed, static_cast<unsigned>(Settings));
  EXPECT_TRUE(Near(work_.Settings.LightElements.Period, 0.8L, 1e-15));
  EXPECT_EQ(work_.Settings.LightElements.InitialEpoch, 2455000.5L);
  for (const base::Real frequency : {0.0L, base::Real(NAN)}) {
    const Outcome refused = TakePeakPeriod(work_, frequency);
    EXPECT_TRUE(refused.Refused());
    EXPECT_TRUE(Near(work_.Settings.LightElements.Period, 0.8L, 1e-15));
  }
}

}  // namespace
}  // namespace zet::session
