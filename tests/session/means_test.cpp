#include "session/means.h"

#include <gtest/gtest.h>

#include <variant>

namespace zet::session {
namespace {

// The interval is taken as the dialog shows it, rounded to double precision: a cadence of
// exactly 0.1 then stays inside the groups on both front ends.
TEST(RunningMeansRequest, FieldsGoThroughTheDialogRule) {
  struct Case {
    const char* Points;
    const char* Interval;
    bool Accepted;
  };
  const Case cases[] = {{"10", "0.1", true}, {"10", "0,1", true}, {"1", "0.1", false},
                        {"10", "0", false},  {"x", "0.1", false}, {"10", "-1", false}};
  for (const Case& c : cases) {
    const auto request = RunningMeansRequestOf(c.Points, c.Interval, '.');
    EXPECT_EQ(std::holds_alternative<analysis::RunningMeanAccepted>(request), c.Accepted)
        << c.Points << " " << c.Interval;
  }
  const auto request =
      std::get<analysis::RunningMeanAccepted>(RunningMeansRequestOf("10", "0.1", '.'));
  EXPECT_EQ(request.Interval, static_cast<base::Real>(0.1));
}

}  // namespace
}  // namespace zet::session
