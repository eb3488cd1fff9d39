#include "analysis/method_scan.h"

#include <gtest/gtest.h>

#include "analysis/method_report.h"
#include "analysis/periodogram_summary.h"

namespace zet::analysis {
namespace {

TEST(MethodScan, ParsesTheMethodOptionsOrSaysWhyNot) {
  const struct {
    MethodFields Fields;
    const char* Refusal;  // "" when parsed
  } cases[] = {
      {{"pdm", "12", "3", "", false}, ""},
      {{"bls", "10", "1", "0.05,0.1, 0.2", true}, ""},
      {{"ls", "10", "1", "", false}, ""},
      {{"LS", "10", "1", "", false}, "--method: ls, pdm, bls or aov"},
      {{"pdm", "1.5", "1", "", false}, "--bins: \"1.5\" is not an integer"},
      {{"pdm", "10", "", "", false}, "--covers: \"\" is not an integer"},
      {{"bls", "10", "1", "0.05;0.1", false}, "--durations: \"0.05;0.1\" is not a number"},
      {{"bls", "10", "1", "0.05,", false}, "--durations: \"\" is not a number"},
  };
  for (const auto& c : cases) {
    std::string refusal;
    const std::optional<MethodSettings> parsed = ParseMethodFields(c.Fields, refusal);
    EXPECT_EQ(refusal, c.Refusal) << c.Fields.Method << " " << c.Fields.Durations;
    EXPECT_EQ(parsed.has_value(), std::string(c.Refusal).empty());
  }
  std::string refusal;
  const MethodSettings bls = *ParseMethodFields({"bls", "10", "1", "0.05,0.1, 0.2", true}, refusal);
  EXPECT_EQ(bls.Method, PeriodMethod::Bls);
  EXPECT_EQ(bls.Bls.Durations, (std::vector<Real>{0.05L, 0.1L, 0.2L}));
  EXPECT_FALSE(bls.Bls.Magnitudes);
  const MethodSettings pdm = *ParseMethodFields({"pdm", "12", "3", "", false}, refusal);
  EXPECT_EQ(pdm.Pdm.Bins, 12);
  EXPECT_EQ(pdm.Pdm.Covers, 3);
  EXPECT_TRUE(pdm.Bls.Magnitudes);
}

TEST(MethodScan, JoinedSummariesKeepTheirSharedHeader) {
  const std::string pdm = MethodSummaryHeader(PeriodMethod::Pdm);
  const std::string aov = MethodSummaryHeader(PeriodMethod::Aov);
  std::string error;
  EXPECT_EQ(MergedSummaryHeader({pdm, "1 a", pdm, "2 b"}, error), pdm);
  EXPECT_EQ(MergedSummaryHeader({"1 a", "2 b"}, error), std::string(SummaryHeader));
  EXPECT_EQ(MergedSummaryHeader({SummaryHeader, "1 a"}, error), std::string(SummaryHeader));
  EXPECT_FALSE(MergedSummaryHeader({pdm, "1 a", aov, "2 b"}, error));
  EXPECT_EQ(error.rfind("the summaries are of different methods: ", 0), 0u) << error;
  EXPECT_EQ(MethodSummaryHeader(PeriodMethod::LeastSquares), SummaryHeader);
}

}  // namespace
}  // namespace zet::analysis
